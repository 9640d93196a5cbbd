// Per-vertex services of object drawing over the rotated object points of the point records:
// the light colour of a vertex from the scene's light table, the sphere-map coordinates of a
// vertex of a shiny object, and the angle between two vectors found by a fixed search.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/core/scene/point_records.hpp"

namespace zelk::scene {

inline constexpr std::string_view outside_light_table = "a place outside the light table";

// The light work's fields these services use.
struct VertexLightWork {
    std::array<float, 3> vertex{};     // the vertex vector
    std::array<float, 3> direction{};  // the light direction in use
    float strength = 0;
    std::uint32_t colour = 0;
    std::array<float, 3> stored{};     // the stored light direction of the object
    std::int32_t minimum = 0, maximum = 255, base = 0;
};

// What the services read of the scene: its points flag and the point records.
struct VertexScene {
    bool points_flag = true;
    const PointTable& points;
};

// The rotated vector of object point k (its record 4,096 + (k & 0xFFF)).
std::array<float, 3> object_point_vector(const PointTable& points, std::uint32_t k);

// (L . V) x strength as an integer in the thread's mode; 0 for strength 0.
std::int32_t vertex_light_level(VertexLightWork& light, std::int32_t strength);
// The light table's entry at base + intensity held to minimum..maximum.
Result<std::uint32_t> vertex_light_colour(const VertexScene& scene, std::uint32_t k, VertexLightWork& light,
                                          std::int32_t strength, std::span<const std::uint32_t, 256> table);

// The square-root tables of the table-root normalising (`x87::normalise3`): entry i of the first
// 256 the root of the mantissa 1 + i / 256 (its top eight bits), entry e of the second the root
// of 2^(e - 127); exponents 0 and 255 (zeros, tiny and endless values) give a root of 0.
std::span<const float, 512> square_root_tables();

// The reflection work: its matrix, the normal and the view vector of the last vertex.
struct ReflectionWork {
    x87::Matrix4 matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    std::array<float, 3> normal{}, view{};
};
// The scene's reflection settings: the lift added to the reflected y, the offset k, the scales.
struct ReflectionSettings {
    float lift = 0, k = 0.5f, a = 1, b = 1;
};
// ((c k) + k) a b as an integer in the thread's mode.
std::int32_t reflection_coord(float c, float a, float b, float k);
// u and v of the vertex of object point -vertex_point with the normal of object point
// normal_point, reflected about the normal and turned by the reflection matrix.
Result<std::array<std::int32_t, 2>> reflection_coords(const VertexScene& scene, std::span<const float, 512> roots,
                                                      std::int32_t normal_point, std::int32_t vertex_point,
                                                      ReflectionWork& work, const ReflectionSettings& settings);

// The angle search's record: the last compare status, the start angle, the first step and the
// step factor.
struct AngleSearch {
    std::int32_t status = 0;
    float start = 0, step = 0, factor = 0.5f;
};
// The angle between a and b (both normalised in place): sixteen steps from the start angle
// toward the one whose cosine is a . b.
double vector3(x87::X87Extended& out, float a[3], float b[3], AngleSearch& search);

}  // namespace zelk::scene
