// A builder of synthetic object files (.ro3): points, faces with their vertices and normals, in
// the layout the object reader takes; counts can be made to lie.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zelk::test {

struct ObjectVertex {
    std::uint32_t point = 0;
    std::uint32_t normal = 0;
    std::uint32_t second = 0, third = 0;
};

// A vertex's texture coordinate as an object file holds it: fixed point with 24 fraction bits, 1
// the whole texture; here at a place in texels of a texture `side` texels across.
constexpr std::uint32_t texel_coordinate(double texel, std::uint32_t side) {
    return static_cast<std::uint32_t>(texel * (1u << 24) / side + 0.5);
}

struct ObjectFace {
    std::vector<ObjectVertex> vertices;
    std::uint16_t texture = 0;
    std::uint8_t group = 0;
    std::uint32_t normal = 0;
    std::uint32_t face_word = 0;
    std::uint8_t switch_number = 0;  // 0: always drawn; its value is the face word's top byte
};

class ObjectFileBuilder {
  public:
    std::uint32_t add_point(std::int32_t x, std::int32_t y, std::int32_t z);
    std::uint32_t add_normal(std::int32_t x, std::int32_t y, std::int32_t z);
    std::uint32_t add_face(const ObjectFace& face);
    // A triangle over three points, each vertex with normal 0.
    std::uint32_t add_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint8_t group = 0,
                               std::uint16_t texture = 0);

    std::optional<std::uint32_t> point_count, face_count, normal_count;

    std::vector<std::uint8_t> bytes() const;

  private:
    std::vector<std::array<std::int32_t, 3>> points_, normals_;
    std::vector<ObjectFace> faces_;
};

// Two upright cards crossed at the object's origin, one across x and one across z, each
// `half_width` to either side and `half_height` up and down, with two triangles facing each way: a
// model that shows at least 0.7 of its width, front or back, at any turn about its upright axis.
std::vector<std::uint8_t> crossed_cards_object(std::int32_t half_width, std::int32_t half_height);

}  // namespace zelk::test
