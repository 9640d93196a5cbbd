// The marks' swinging shapes: the shape block (the build values, the turn matrices, the 34 shape
// sets, the per-kind textures and values and the two pixel tables), the mask store (the mark
// areas, the corner tables, the ring records, the runs table and the two shape masks) and the
// constants the build reads. None of the game's data gives the constants; the values here are
// the project's own, chosen so that a swing of 128 steps covers the 256 x 128 mask grid.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/plain_run.hpp"

namespace zelk::marks {

inline constexpr std::size_t shape_points = 64;     // points a list holds
inline constexpr std::size_t shape_entries = 34;    // entry 0 is the working entry
inline constexpr std::size_t swing_steps = 129;     // swing steps 0 .. 128
inline constexpr std::size_t shape_kinds = 34;
inline constexpr std::size_t mask_columns = 256, mask_rows = 128;
inline constexpr std::size_t shape_mask_size = mask_columns * mask_rows;
inline constexpr std::size_t runs_table_size = 8192;  // bytes of 16-byte runs
inline constexpr std::uint32_t work_block_size = 0x80000;
inline constexpr std::int32_t corner_rise = 45735;

using Point3 = std::array<std::int32_t, 3>;
using PointList = std::array<std::int32_t, 3 * shape_points>;
// A point list's bytes, as the point transforms read and write them.
inline std::span<std::uint8_t> point_bytes(PointList& list) {
    return {reinterpret_cast<std::uint8_t*>(list.data()), sizeof(list)};
}
inline std::span<const std::uint8_t> point_bytes(const PointList& list) {
    return {reinterpret_cast<const std::uint8_t*>(list.data()), sizeof(list)};
}

struct ShapeEntry {
    std::array<std::uint32_t, shape_points> addresses_a{}, addresses_b{};
    std::array<std::uint32_t, shape_points> sources_a{}, sources_b{};
    PointList points_a{}, points_b{};
    std::array<float, 4> swing{};  // W0 .. W3
    std::array<std::uint32_t, 2> reserved{};
    std::array<float, 2> rest{};  // R0, R1
    std::array<std::uint32_t, 2> pair_a{}, pair_b{};
    std::uint32_t count_a = 0, count_b = 0;
    Point3 pivot_a{}, pivot_b{};
    x87::Matrix3 turn_a{}, turn_b{};
};

// Both pixel tables: 128 rows of 256 four-byte slots.
inline constexpr std::size_t pixel_table_size = mask_columns * mask_rows * 4;
using PixelTable = std::vector<std::uint8_t>;

struct ShapeBlock {
    float v0 = 0, v1 = 0, v2 = 0, v3 = 0, r0 = 0, r1 = 0;  // the build values of the shape being built
    x87::Matrix3 matrix_a{}, matrix_b{};
    std::vector<ShapeEntry> entries = std::vector<ShapeEntry>(shape_entries);
    x87::Matrix3 build_matrix{};
    std::uint32_t set_count = 0;
    std::array<float, 4> factors{1.0f, 1.0f, 1.0f, 1.0f};  // K0 .. K3
    std::uint32_t texture_a = 0, texture_b = 0;
    std::array<std::uint32_t, shape_kinds> textures_a = [] {
        std::array<std::uint32_t, shape_kinds> t{};
        t.fill(200);
        return t;
    }();
    std::array<std::uint32_t, shape_kinds> textures_b = [] {
        std::array<std::uint32_t, shape_kinds> t{};
        t.fill(201);
        return t;
    }();
    std::array<float, shape_kinds> second_values = [] {
        std::array<float, shape_kinds> v{};
        v.fill(-0.5f);
        return v;
    }();
    std::array<float, shape_kinds> first_values = [] {
        std::array<float, shape_kinds> v{};
        v.fill(0.5f);
        return v;
    }();
    float s0 = 0, s1 = 0;
    std::uint32_t mask_ring = 0;
    std::array<std::uint32_t, 2> ring_words{};
    std::array<PixelTable, 2> pixels{PixelTable(pixel_table_size), PixelTable(pixel_table_size)};
    // The swing's animation: the step table (0, 1, ..., 127, -127, ..., -1, 0) with its index,
    // the random switching's next time, mask words and flags.
    std::array<std::int32_t, 256> step_table = [] {
        std::array<std::int32_t, 256> t{};
        for (std::int32_t i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = i < 128 ? i : i - 255;
        return t;
    }();
    std::uint32_t step_index = 0;
    std::int32_t next_switch = 0;
    std::array<std::uint32_t, 9> mask_words{0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01, 0};
    std::uint8_t direction_1 = 0, direction_2 = 0, switch_flag = 1;
};

struct MarkArea {
    std::array<Point3, 4> corners{};  // P0 .. P3
};
inline constexpr MarkArea default_mark_area{{{{0, 4194304, 0}, {0, 0, 0}, {-8388608, -4194304, 0}, {8388608, 0, 0}}}};

using CornerPair = std::array<Point3, 2>;  // the inner corner, then the outer
using CornerTable = std::array<CornerPair, swing_steps>;

struct RingRecord {
    float centre_x = 128.0f, centre_y = 64.0f;
    float start_angle = 0.0f, end_angle = 1.0f;
    float inner = 0.0f, outer = 1.0f;
    std::int32_t step = 0;
    std::int32_t quads = 128;
    std::uint32_t first_run = 0;
};

struct AnglePair {
    float angle = 0, cosine = 0;
};

struct Vertex2 {
    float x = 0, y = 0;
};
struct Trapezoid {
    float top = 0, bottom = 0, left_top = 0, right_top = 0, left_bottom = 0, right_bottom = 0;
    friend bool operator==(const Trapezoid&, const Trapezoid&) = default;
};

struct MaskStore {
    std::array<MarkArea, shape_kinds> areas = [] {
        std::array<MarkArea, shape_kinds> a{};
        a.fill(default_mark_area);
        return a;
    }();
    float units_per_column = 0, units_per_row = 0;
    CornerTable corners_a{}, corners_b{};
    std::array<RingRecord, 2> rings{};
    std::array<std::array<AnglePair, swing_steps>, 2> ring_angles{};
    float a_scaled = 0, b_scaled = 0, sweep = 0, middle = 0, angle_step = 0, t = 0;
    std::array<float, 4> ring_sines{};  // sin t0, -cos t0, sin t1, -cos t1 of the last quad
    std::array<Vertex2, 4> quad{};
    std::array<Vertex2, 3> triangle{};
    Trapezoid trapezoid{};
    float left_slope = 0, right_slope = 0, row_height = 0, edge_left = 0, edge_right = 0, edge_y = 0;
    std::array<std::uint8_t, runs_table_size> runs{};
    std::uint32_t work_fill = 0, runs_fill = 0, rings_done = 0, total_spans = 0;
    std::uint32_t current_ring = 0, last_quad = 0;
    std::array<std::vector<std::uint8_t>, 2> masks{std::vector<std::uint8_t>(shape_mask_size, 0xFF),
                                                   std::vector<std::uint8_t>(shape_mask_size, 0xFF)};
    // The pixel step's working fields.
    std::array<Vertex2, 4> pixel_quad{};  // inner k, outer k, inner k+1, outer k+1
    float ring_centre_x = 0, ring_centre_y = 0;
    std::uint32_t pixel_quad_number = 0, pixel_table = 0;
    std::int32_t pixel_row = 0, pixel_column = 0;
    x87::Matrix3 edge_basis{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    // The swing's two step numbers and the animation position (16.16).
    std::int32_t step_1 = 0, step_2 = 0, position = 0;
};

// The build's constants beside the marks kind.
struct ShapeValues {
    std::array<float, 8> turn_parameters{};  // T0 .. T7
    std::int32_t turn_count_0 = 128, turn_count_1 = 128;  // N0, N1
    float turn_factor = 1.0f;
    float current_parameter = 0;
    std::uint32_t mask_width = mask_columns, mask_height = mask_rows;
    std::array<float, 4> grid{256.0f, 256.0f, 256.0f, 256.0f};  // G0 .. G3
    std::array<std::int32_t, 2> flips{128, 128};                 // F0, F1
    float sample_left = 0.5f, sample_right = 0.5f;               // SL, SR
    float row_step = 1.0f;
    std::array<float, 3> ring_scales{1.0f, 1.0f, 1.0f};  // X1 .. X3
    std::array<float, 6> pixel_constants{1.0f, 0.5f, 1.0f, 1.0f, 0.5f, 1.0f};  // D0 .. D5
    float noise_scale = 1.0f / 16384.0f;
    float frame_length = 1.0f;
    std::uint32_t status = 0;  // also the splines' last comparison of a row's turn with its limit
    std::array<std::uint32_t, 2> random{};               // the animation's random words 1 and 2
    float first_speed = 11553.0f, second_speed = 11553.0f;  // of the animation position a millisecond
};

// The marks work block of 0x20000 words, taken for the shape build and given back at its end.
using WorkBlock = plain_run::TableGuard<std::vector<std::uint32_t>>;

}  // namespace zelk::marks
