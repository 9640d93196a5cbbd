// The spline records' helpers: bounded access to the spline tables by a record's start and a
// field's offset, the bounds and centre of a row's points, the grades' order, the end of grade 0,
// the turn matrices from three angles and the checks of a record's angle fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/spline_block.hpp"

namespace zelk {
class SharedTable;
}
namespace zelk::x87 {
struct X87Extended;
}

namespace zelk::effects::splines {

inline constexpr std::string_view field_past = "a spline field past the tables";
inline constexpr std::string_view grade_past = "a spline's grade past its points";
inline constexpr std::string_view angle_refused = "an angle fsincos cannot take";
inline constexpr std::string_view too_many_points = "a spline of more than 0x80 points";
inline constexpr std::string_view negative_count = "a spline of a negative count: the moves would run away";
inline constexpr std::string_view turn_past = "points past the record's 0x80";
inline constexpr std::string_view ordered_past = "an ordered point past 0x80";
inline constexpr std::string_view write_outside = "a write outside the objects' points";
inline constexpr std::string_view negative_grade = "a negative grade count: the loop runs on";
inline constexpr std::string_view grade_points_past = "a grade's points past the record's 0x80";
inline constexpr std::string_view null_point = "a null point pointer";
inline constexpr std::string_view end_past = "a spline point number of 0x80 or more";
inline constexpr std::string_view bend_past = "more than 0x80 points to bend";

// The angle fields of grade 0 (turn X, Y0, Z) and of grade 1 (turn X, Y1, Z).
inline constexpr std::array<std::uint32_t, 3> grade_0_angles{marks::spline_field::turn_x, marks::spline_field::turn_y0,
                                                             marks::spline_field::turn_z};
inline constexpr std::array<std::uint32_t, 3> grade_1_angles{marks::spline_field::turn_x, marks::spline_field::turn_y1,
                                                             marks::spline_field::turn_z};

// Every access touches bytes base + offset .. + 4n - 1, which must lie below the tables' end
// without wrapping; a move of several values stops at the first one that would cross it.
Result<std::int32_t> word(const marks::SplineTables& tables, std::uint32_t base, std::uint32_t offset);
Status set_word(marks::SplineTables& tables, std::uint32_t base, std::uint32_t offset, std::int32_t value);
Result<std::vector<std::int32_t>> read_words(const marks::SplineTables& tables, std::uint32_t base,
                                             std::uint32_t offset, std::uint32_t n);
Status write_words(marks::SplineTables& tables, std::uint32_t base, std::uint32_t offset,
                   std::span<const std::int32_t> words);
// n points (3n words) from base + 1620 on.
Status write_points(marks::SplineTables& tables, std::uint32_t base, std::span<const std::int32_t> points);
// n 12-byte points from base + offset on, as a flat list of 3n words.
Result<std::vector<std::int32_t>> collect_points(const marks::SplineTables& tables, std::uint32_t base,
                                                 std::uint32_t offset, std::uint32_t n);
// n points from point `first` of base + 1620 on.
Result<std::vector<std::int32_t>> read_points(const marks::SplineTables& tables, std::uint32_t base,
                                              std::uint32_t first, std::uint32_t n);

struct Bounds {
    std::array<std::int32_t, 3> least{}, greatest{}, extent{}, middle{};
};
// From least 2,147,483,647 and greatest -2,147,483,647; extents and middles wrap on 32 bits.
Bounds bounds(std::span<const std::int32_t> points);

struct GradeOrder {
    std::vector<std::int32_t> addresses, points;
    std::array<std::int32_t, 3> starts{}, counts{};
    std::int32_t total = 0;
};
// Grade 0's points, then grade 1's, then grade 2's; each from the last collected to the first.
GradeOrder sort_by_grade(std::span<const std::int32_t> grades, std::span<const std::int32_t> addresses,
                         std::span<const std::int32_t> points);
// The grade of a turned-back point's y.
std::int32_t grade_of(std::int32_t y);

// The grade 0 point with the greatest z (ties to the later) written as the grade 0 end.
Status pick_grade_ends(marks::SplineTables& tables, std::uint32_t base);

// Rx(a) Ry(b) Rz(c), each from the unit's sine and cosine.
Result<x87::Matrix3> rotation_from_angles(const x87::X87Extended& a, const x87::X87Extended& b,
                                          const x87::X87Extended& c);

// Each field read in order: past the tables, or a finite angle of 2^63 or more, is refused.
Status check_angles(const marks::SplineTables& tables, std::uint32_t base, const std::array<std::uint32_t, 3>& fields);
// The work part's turn matrix from the three f32 fields; a refusal leaves it as it was.
Status grade_matrix(const marks::SplineTables& tables, marks::SplineWork& work, std::uint32_t base,
                    const std::array<std::uint32_t, 3>& fields);

// Points first .. first + n - 1 of the record turned by the work part's matrix into work points
// 0 .. n - 1.
Status turn_points(const marks::SplineTables& tables, marks::SplineWork& work, std::uint32_t base,
                   std::uint32_t first, std::uint32_t n);
// Work point i plus the record's centre written over the objects' point that address j names.
Status place_point(SharedTable& points, const marks::SplineTables& tables, const marks::SplineWork& work,
                   std::uint32_t base, std::uint32_t i, std::uint32_t j);

}  // namespace zelk::effects::splines

namespace zelk::effects {

// P.c w2 + (Q.c w1 + R.c w0) for each coordinate, with the blend entry at the index's low byte.
std::array<double, 3> blend_points(const marks::SplineBlend& blend, const std::array<std::int32_t, 3>& p,
                                   const std::array<std::int32_t, 3>& q, const std::array<std::int32_t, 3>& r,
                                   std::int32_t index);
// Grades 0 and 1 of the record turned by their angles and placed; grade 0 bent toward the bend
// target first while the row word differs from K0.
Status bend_points(SharedTable& points, marks::SplineBlock& splines, std::uint32_t base);

}  // namespace zelk::effects
