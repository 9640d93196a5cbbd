// The marks' moving course objects: the spline block (the kind values, the blend table with its
// loaded flag, the spline tables of four rows of eight records, the work points and the blend
// part with the bend values and the spline step's own values), the cars' base point lists and the
// lines record beside them. The start values are the session's initial values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/plain_run.hpp"

namespace zelk::marks {

inline constexpr std::size_t spline_rows = 4, spline_places = 8;
inline constexpr std::size_t spline_record_size = 3728;
inline constexpr std::size_t spline_row_size = spline_places * spline_record_size;
inline constexpr std::size_t spline_tables_size = spline_rows * spline_row_size;
static_assert(spline_row_size == 29824 && spline_tables_size == 119296);
inline constexpr std::size_t spline_points = 128;
inline constexpr std::size_t blend_entries = 256;
inline constexpr std::size_t blend_table_size = blend_entries * 3 * 4;
inline constexpr std::size_t blend_name_size = 19;

// Byte offsets of a spline record's fields.
namespace spline_field {
inline constexpr std::size_t grade_starts = 0, grade_counts = 12;
inline constexpr std::size_t turn_x = 32, turn_y0 = 36, turn_z = 40, turn_y1 = 44;
inline constexpr std::size_t grade0_end = 48, bend_target = 68, point_count = 80;
inline constexpr std::size_t addresses = 1108, points = 1620, centre = 3156, grades = 3216;
}  // namespace spline_field

constexpr std::size_t spline_record(std::size_t row, std::size_t place) {
    return row * spline_row_size + place * spline_record_size;
}

// The five kind values (K0, then the textures of rows 0..3) and their tables by marks kind.
inline constexpr std::size_t spline_kinds = 34;
using SplineKindRow = std::array<std::int32_t, 5>;
inline constexpr std::array<SplineKindRow, spline_kinds> spline_kind_rows{{
    {0, 19, 24, 25, 28}, {0, 19, 24, 25, 28}, {0, 12, 26, 27, 28}, {0, 18, 25, 26, 27}, {0, 19, 28, 27, 31},
    {0, 19, 24, 25, 28}, {0, 21, 27, 26, 28}, {0, 16, 28, 27, 31}, {0, 4, 24, 25, 27},  {0, 21, 26, 25, 27},
    {1, 16, 25, 24, 26}, {0, 14, 25, 26, 27}, {1, 19, 26, 25, 27}, {0, 28, 18, 17, 8},  {0, 19, 24, 25, 26},
    {0, 21, 24, 25, 27}, {0, 17, 26, 25, 28}, {0, 14, 18, 17, 28}, {0, 10, 13, 14, 27}, {0, 11, 14, 15, 26},
    {0, 17, 20, 21, 23}, {0, 22, 25, 26, 28}, {1, 16, 28, 27, 31}, {0, 14, 17, 18, 20}, {0, 21, 27, 26, 28},
    {0, -1, -1, -1, -1}, {0, -1, -1, -1, -1}, {0, -1, -1, -1, -1}, {0, -1, -1, -1, -1}, {0, -1, -1, -1, -1},
    {0, -1, -1, -1, -1}, {0, -1, -1, -1, -1}, {0, -1, -1, -1, -1}, {0, 19, 24, 25, 28},
}};
struct SplineKinds {
    SplineKindRow current{0, 19, 25, 24, 28};
    std::array<SplineKindRow, spline_kinds> tables = spline_kind_rows;
};

using SplineTables = Image<spline_tables_size>;
// As the session's initial spline tables: zeroed but every record's head words, among them the
// bend target (12000, -32768, 0).
SplineTables initial_spline_tables();

struct SplineWork {
    std::array<std::int32_t, 3 * spline_points> work_points{};
    std::int32_t count = 0;
    std::array<float, 3> axis{0.0f, 0.0f, 1.0f};  // the reference axis A
    std::array<float, 3> extent{};                // E
    x87::Matrix3 turn{};
};

// The spline step's own values, in order: the P factor, the P2 factor, the row-1 limit and its
// factors F1a, F1b, the row-2 limit and its factors F2a, F2b.
namespace spline_parameter {
inline constexpr std::size_t p = 0, p2 = 1, limit_1 = 2, f1a = 3, f1b = 4, limit_2 = 5, f2a = 6, f2b = 7;
}

inline constexpr std::size_t model_point_rows = 34;
inline constexpr std::size_t looks_entries = 66, looks_words = looks_entries + 3;
std::array<std::array<float, 3>, model_point_rows> initial_model_points();
std::array<std::uint32_t, looks_words> initial_looks();

struct SplineBlend {
    std::array<float, 3 * blend_entries> table{};  // w0, w1, w2 an entry
    std::array<std::int32_t, 3> bend_offset{16384, -32768, 0};
    std::uint32_t row_word = 0;
    std::int32_t phase = 0;
    std::array<std::array<float, 3>, spline_rows> row_angles{};  // angle Y0, angle Y1, angle Z
    std::array<char, blend_name_size> blend_name{"files\\m\\spline.dat"};
    float wobble_angle = 0, wobble_value = 0;
    std::uint32_t random = 0;
    std::array<float, 8> parameters{0.8f, 0.4f, 0.0f, 0.6f, 0.1f, 0.0f, 0.6f, 0.1f};
    float wobble_divisor = 128.0f, wobble_step = 0.2f, wobble_size = 1.0f;
    // The car models' mark points (x, y, z a model), then the looks table: 66 entries and three
    // named words, the first the matched-face counter, the last `wave`.
    std::array<std::array<float, 3>, model_point_rows> model_points = initial_model_points();
    std::array<std::uint32_t, looks_words> looks = initial_looks();
};

struct SplineBlock {
    InlineSection<SplineKinds> kinds;
    InlineSection<std::uint8_t> blend_loaded;
    InlineSection<SplineTables> tables{initial_spline_tables()};
    InlineSection<SplineWork> work;
    InlineSection<SplineBlend> blend;
};

// The marks' angle search (the angle between the reference axis and a row's extents): its last
// comparison, start angle, first step and step factor. The values are the project's own: sixteen
// halving steps from a right angle reach every angle between the two directions.
struct AngleSearchRecord {
    std::int32_t status = 0;
    float start = 1.5707964f, step = 0.7853982f, factor = 0.5f;
};

// The cars' base point lists, numbered 1..8, each behind a lock that records its holder.
using BasePoint = std::array<std::int32_t, 3>;
inline constexpr std::string_view base_list_never_built = "a base point list that was never built";
using BasePointList = plain_run::TableGuard<std::vector<BasePoint>>;
struct BasePointLists {
    std::array<BasePointList, 8> lists{BasePointList{base_list_never_built}, BasePointList{base_list_never_built},
                                       BasePointList{base_list_never_built}, BasePointList{base_list_never_built},
                                       BasePointList{base_list_never_built}, BasePointList{base_list_never_built},
                                       BasePointList{base_list_never_built}, BasePointList{base_list_never_built}};
};

struct LinesRecord {
    std::uint8_t collect_all = 0, normalise = 0, lines_changed = 0;
    std::uint32_t last_list = 0;
};

}  // namespace zelk::marks
