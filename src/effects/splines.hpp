// The spline objects of a level load: each of the first eight objects the marks settings list
// becomes a spline place of four rows. A row holds the distinct points of the object's faces of
// the row's texture (chosen by the marks kind), about their centre and turned back by the row's
// angles; rows 1 and 2 sort them into three grades by height and pick grade 0's far end, and row 2
// aims its bend target from there. The first set-up of the session reads the blend table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "effects/shapes/build_shapes.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

inline constexpr std::string_view too_many_spline_objects = "more than 19 spline objects";
inline constexpr std::string_view unended_text = "a text with no end in its allocation";
inline constexpr std::string_view negative_place = "a negative spline place";

// What the splines take of the scene drawing: the angle between two vectors by the angle search
// (as f32), and a game file read into a buffer (the bytes read; a missing file reads none).
struct SplineServices {
    std::function<float(const std::array<float, 3>&, const std::array<float, 3>&, marks::AngleSearchRecord&)> angle;
    std::function<Result<std::size_t>(std::string_view, std::span<std::uint8_t>)> read_file;
};

// The set-up of every listed object's spline place (`effects::splines` of the marks set-up).
Status build_splines(marks::MarksBlock& block, const ShapeTables& tables, const SplineServices& services);

namespace splines {
// The object number, its face range and the block's twelve row angles.
Status check_object(marks::SplineBlock& splines, std::uint32_t object, const shape_points::ObjectFaces& objects);
// The named game file read into the blend table (a missing file reads nothing and is no error).
Status load_blend_table(const SplineServices& services, std::string_view name,
                        std::span<std::uint8_t, marks::blend_table_size> table);
// Row r of place p built from the object's faces.
Status build_row(marks::MarksBlock& block, const ShapeTables& tables, const SplineServices& services,
                 std::uint32_t object, std::uint32_t row, std::int32_t place);
}  // namespace splines

}  // namespace zelk::effects
