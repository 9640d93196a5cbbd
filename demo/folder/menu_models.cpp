#include "zelk/demo/menu_models.hpp"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

#include "zelk/demo/menu_model_pictures.hpp"
#include "zelk/demo/files/object_file.hpp"

namespace zelk::test {
namespace menu_model_parts {

// Half a block's side in the object's units (65,536 a metre): the block as wide as it is high and
// deep, so that it shows about as much of its badge at any turn, and small enough that the
// carousel's middle model stays between the menu's title and its row of items.
constexpr std::int32_t half_side = 22938;  // 0.35 m

const demo::MenuModelLook& look_of(std::uint32_t model) {
    for (const demo::MenuModelLook& look : demo::menu_model_looks())
        if (look.model == model) return look;
    throw std::out_of_range(fmt::format("no menu model {}", model));
}

// A wall as seen from outside: its outward axis and the axis its badge reads along (left to
// right), each +1 or -1 along x or z. Each wall is the one before turned a quarter about the
// upright axis, so that the badge reads the same way round on all four.
struct Wall {
    std::array<std::int32_t, 2> out, right;  // (x, z)
};
constexpr std::array<Wall, 4> walls{{{{0, -1}, {1, 0}}, {{1, 0}, {0, 1}}, {{0, 1}, {-1, 0}}, {{-1, 0}, {0, -1}}}};

// The texel coordinates of a cell's corner, half a texel in from its edges.
std::array<std::uint32_t, 2> corner_uv(const demo::PlateCell& cell, bool right, bool up) {
    const auto at = [](double texel) { return texel_coordinate(texel, demo::menu_model_picture_side); };
    return {at(right ? cell.x1 - 0.5 : cell.x0 + 0.5), at(up ? cell.y0 + 0.5 : cell.y1 - 0.5)};
}

// A quad of four points (bottom left, bottom right, top right, top left as seen from outside) as
// two triangles over the cell, each wound as the car bodies' faces are to be seen from outside.
void add_quad(ObjectFileBuilder& object, const std::array<std::uint32_t, 4>& corners, const demo::PlateCell& cell,
              std::uint16_t picture) {
    const std::array<std::array<std::uint32_t, 2>, 4> uv{corner_uv(cell, false, false), corner_uv(cell, true, false),
                                                          corner_uv(cell, true, true), corner_uv(cell, false, true)};
    for (const auto& triangle : {std::array<std::size_t, 3>{0, 2, 1}, std::array<std::size_t, 3>{0, 3, 2}}) {
        ObjectFace face;
        face.texture = picture;
        for (const std::size_t k : triangle) face.vertices.push_back({corners[k], 0, uv[k][0], uv[k][1]});
        object.add_face(face);
    }
}

}  // namespace menu_model_parts

std::vector<std::uint8_t> menu_model_object(std::uint32_t model) {
    using namespace menu_model_parts;
    const demo::MenuModelLook& look = look_of(model);
    const demo::PlateCell badge = demo::menu_model_cell(look.quarter);
    // Top and bottom take a few texels of the badge's frame, its corner.
    const demo::PlateCell frame{badge.x0, badge.y0, static_cast<std::uint16_t>(badge.x0 + 4), static_cast<std::uint16_t>(badge.y0 + 4)};
    const auto picture = static_cast<std::uint16_t>(look.picture);
    const std::int32_t a = half_side;
    ObjectFileBuilder object;
    object.add_normal(0, 65536, 0);
    const auto point = [&](std::int32_t x, std::int32_t y, std::int32_t z) { return object.add_point(x, y, z); };
    std::array<std::array<std::uint32_t, 4>, 4> wall_corners{};
    for (std::size_t w = 0; w < walls.size(); ++w) {
        const Wall& wall = walls[w];
        const auto at = [&](std::int32_t side, std::int32_t y) {
            return point(a * (wall.out[0] + side * wall.right[0]), y, a * (wall.out[1] + side * wall.right[1]));
        };
        wall_corners[w] = {at(-1, -a), at(1, -a), at(1, a), at(-1, a)};
        add_quad(object, wall_corners[w], badge, picture);
    }
    // The top seen from above, the near wall's top edge at its bottom; the bottom seen from below.
    add_quad(object, {wall_corners[0][3], wall_corners[0][2], wall_corners[2][3], wall_corners[2][2]}, frame, picture);
    add_quad(object, {wall_corners[2][1], wall_corners[2][0], wall_corners[0][1], wall_corners[0][0]}, frame, picture);
    return object.bytes();
}

std::vector<FolderFile> menu_model_files() {
    std::vector<FolderFile> files;
    for (const demo::MenuModelLook& look : demo::menu_model_looks())
        files.push_back({fmt::format("files/g/frnt/obj{:04}.ro3", look.model), menu_model_object(look.model),
                         FolderReader::front_end_object});
    for (const std::uint32_t picture : demo::menu_model_pictures())
        files.push_back({fmt::format("files/g/frnt/tx{:04}.pcx", picture), demo::menu_model_picture(picture),
                         FolderReader::texture});
    return files;
}

}  // namespace zelk::test
