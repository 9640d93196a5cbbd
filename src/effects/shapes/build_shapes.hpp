// The shape build of a level load: every shape object the marks settings list becomes a shape
// set (the distinct points of its two textures' faces about their pivots, turned back to the
// rest angle, with each list's farthest pair); the farthest pairs' path over the 129 swing steps
// becomes the corner tables, the rings' masks and the pixel tables. The thread's rounding is the
// same after the build as before it, on every way out.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "effects/shapes/shape_points.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk {
class SharedTable;
}

namespace zelk::effects {

inline constexpr std::string_view shape_kind_past = "a marks' kind of 0x22 or more";
inline constexpr std::string_view too_many_shape_objects = "more than 19 shape objects";
inline constexpr std::string_view shape_set_past = "a shape set past the 33 held (the game makes at most 19)";
inline constexpr std::string_view farthest_pair_past = "a farthest pair past 0x3F";
inline constexpr std::string_view marks_table_past = "a read past a marks' table";

// The objects' tables the build reads and the points table it writes.
struct ShapeTables {
    const SharedTable& faces;
    SharedTable& points;
    std::function<std::uint32_t(std::uint32_t)> face_address;  // g_faces word n
    shape_points::ObjectFaces objects;
    std::uint32_t points_base = 1;
    shape_points::ObjectPoints object_points{};  // read by the lines
};

Status build_shapes(marks::MarksBlock& block, const ShapeTables& tables);

}  // namespace zelk::effects
