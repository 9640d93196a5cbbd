// The records of the cars' shadows and the windscreen, parts of the marks' block each behind a
// borrow flag of its own: the two marks quads (the plane decal and the shadow), the windscreen
// plane, the windscreen's drops words (the drop slots themselves are the `Drops` records), the
// flakes' words (their slots are the `Flakes` records), the windscreen game and the owner's words
// the passes share. Nothing of a level writes the quads' inputs, the plane's factors or the
// game's court yet: their values are the race's own start values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelk::marks {

using Point3f = std::array<float, 3>;

// The corner index of a quad that is not drawn.
inline constexpr std::uint32_t no_quad_corner = 0xFFFFFFFF;

struct MarksQuad {
    std::array<Point3f, 4> corners{};
    Point3f edge_a{1.0f, 0.0f, 0.0f}, edge_b{0.0f, 0.0f, 1.0f}, centre{}, turned_up{};
    std::array<float, 9> work{};  // row-major
    std::array<Point3f, 3> frame{};  // A width, B length, C normal
    std::uint32_t corner_index = no_quad_corner;
    float width_scale = 0, length_scale = 0, offset_below = 0, rate_below = 0, threshold = 0;
    std::uint32_t word_a = 0;
    float offset_above = 0, rate_above = 0, shift = 0;
    Point3f shift_vector{};
    std::uint32_t word_b = 0;
};

// The 21 read-only constants of a kind of quad: entries 0 to 3 the vertices' depth pull, 18 to 20
// the up vector read backwards.
using MarksConstants = std::array<float, 21>;
constexpr MarksConstants marks_constants(float pull) {
    return {pull,    pull,   pull,   pull,   0.5f,       -65.536f,   0.5f,       65.536f,    0.5f,       65.536f, 65.536f,
            0.0174532924f, 0.0174532924f, 0.0174532924f, 0.0174532924f, 65.536f, 65.536f, 45735.2f, 0.0f, 1.0f, 0.0f};
}
inline constexpr MarksConstants shadow_constants = marks_constants(2655.36f);
inline constexpr MarksConstants plane_constants = marks_constants(3655.36f);

// The windscreen plane: its scale, extents, scaled axes, origin, unit axes and normal, the factor
// triples the scaled copies are multiplied by, and the flakes amount word as f32. The flakes'
// record keeps one of its own (with the flakes set-up's reciprocal far value).
struct PlaneFrame {
    float scale = 1.0f;
    float extent_u = 0, extent_v = 0;
    Point3f su{}, sv{};
    Point3f su_second{}, sv_second{};
    Point3f eu{}, ev{};
    float far_reciprocal = 0;
    Point3f origin{}, u{}, v{}, n{};
    std::array<Point3f, 2> first_factors{{{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}};
    std::array<Point3f, 2> second_factors{{{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}};
    float flakes_amount = 0;
};

inline constexpr std::size_t windscreen_slots = 2048;
inline constexpr std::size_t top_point_count = 48;

// The windscreen's own words beside the drop slots and their tables (the slope table, kind
// weights and kind shapes are the `Drops` profile, ring radii and ring points; the texture
// factors k0..k3 its four scaled values; the two frame flags its link bytes).
struct Windscreen {
    // Head.
    std::array<std::int32_t, 2> last_cell{};
    std::uint32_t live_count = 0, last_swept = 0;
    float facing = 0, drops_amount = 0, spawn_amount = 0, drop_depth = 0;
    float phase = 0, wind_x = 0, wind_y = 0, forward = 0;
    // Drops.
    float rate_factor = 1.0f, amount_factor = 1.0f, spawn_factor = 1.0f, spawn_threshold = 0.5f;
    Point3f origin_direction{};
    Point3f previous_position{}, previous_motion{}, motion{}, motion_change{}, relative_motion{};
    float drift_rate = 0;
    std::uint32_t sweep_steps = 0, pending = 0, pending_divisor = 192;
    float texture_extent = 1.0f, height = 1024.0f, fraction_scale = 65536.0f;
    std::uint32_t generator = 0;
    std::array<float, 9> work{};
    Point3f blend{0.5f, 0.5f, 0.5f};
    float tilt = 0;
    Point3f wind_factors{1.0f, 1.0f, 1.0f};
    std::array<float, 2> extent_divisors{2048.0f, 1024.0f};
    float top_extent_u = 0, top_extent_v = 0;
    Point3f top_origin{}, u2{}, v2{}, n2{};
    std::array<std::array<float, 2>, top_point_count> template_points{};
    std::array<Point3f, top_point_count> top_points{};
    // The plane the drops are drawn on, as the pass leaves it, and the reciprocal far value.
    float sx = 1.0f, sy = 1.0f;
    Point3f o{}, a{}, b{};
    float far_reciprocal = 0;
    std::uint32_t drop_cursor = 0;
    // The low byte of each sweep position's value.
    std::array<std::uint32_t, 256> sweep_values = [] {
        std::array<std::uint32_t, 256> v{};
        for (std::uint32_t i = 0; i < 256; ++i) v[i] = i;
        return v;
    }();
    std::uint32_t flakes_sweep = 0;
};

// The flakes' words beside their slots.
struct FlakesState {
    std::array<Point3f, 4> corners{};
    PlaneFrame plane;
    std::uint32_t cursor = 0;  // a multiple of 60 below 0x1E000; slot = cursor / 60
    std::array<float, 4> base_box{0.0f, 0.0f, 0.125f, 0.125f}, setup_box{0.0f, 0.0f, 1.0f, 1.0f},
        quad_box{0.0f, 0.0f, 0.125f, 0.125f};
    std::array<float, 2> extent_divisors{2048.0f, 1024.0f};
    float spawn_factor = 1.0f, spawn_threshold = 0.5f;
    float amount_factor = 1.0f, gate_factor = 1.0f, fade_divisor = 16.0f, height = 1024.0f;
    float picture_step = 0.125f, picture_base = 0.0f, second_offset = 0.0f;
    float fraction_scale = 65536.0f;
    std::uint32_t fraction_generator = 0, place_generator = 0;
    float amount = 0, last_spawn_amount = 0;
};

// The windscreen game: the ball, the bat, the score and the court.
struct PongState {
    Point3f edge_b{}, edge_a{};
    std::array<Point3f, 2> scaled_edges{};
    std::array<float, 2> ball{}, ball_step{4.0f, 3.0f}, ball_size{}, previous_bat{}, bat{}, bat_size{};
    std::array<float, 2> ball_centre{}, bat_centre{}, direction{};
    std::array<std::array<std::uint8_t, 20>, 10> digits = [] {
        // Rows of four cells, five rows: the ten figures as lit cells.
        constexpr const char* rows[10] = {"####" "#..#" "#..#" "#..#" "####", "..#." ".##." "..#." "..#." ".###",
                                          "####" "...#" "####" "#..." "####", "####" "...#" ".###" "...#" "####",
                                          "#..#" "#..#" "####" "...#" "...#", "####" "#..." "####" "...#" "####",
                                          "####" "#..." "####" "#..#" "####", "####" "...#" "..#." ".#.." ".#..",
                                          "####" "#..#" "####" "#..#" "####", "####" "#..#" "####" "...#" "####"};
        std::array<std::array<std::uint8_t, 20>, 10> d{};
        for (std::size_t n = 0; n < 10; ++n)
            for (std::size_t i = 0; i < 20; ++i) d[n][i] = rows[n][i] == '#' ? 1 : 0;
        return d;
    }();
    std::array<std::int32_t, 2> pen{};
    std::int32_t steps_per_frame = 5, best = 0, returns = 0;
    // Ball, ball size, bat, bat size.
    std::array<std::array<float, 2>, 4> start{{{1024.0f, 512.0f}, {16.0f, 16.0f}, {1800.0f, 448.0f}, {16.0f, 128.0f}}};
    // Left limit, left reset x, right edge, right margin, top limit, top reset y, bottom edge,
    // bottom reset y.
    std::array<float, 8> court{64.0f, 64.0f, 2048.0f, 64.0f, 64.0f, 64.0f, 960.0f, 960.0f};
    std::array<float, 4> centre_factors{0.5f, 0.5f, 0.5f, 0.5f};
    std::array<float, 4> texture_box{0.0f, 0.0f, 0.0625f, 0.0625f}, setup_box{0.0f, 0.0f, 1.0f, 1.0f};
    std::array<float, 2> step_factors{1.0f, 1.0f};
    std::array<float, 2> cell_pitch{12.0f, 12.0f};
    std::array<float, 2> cell_size{10.0f, 10.0f};  // second size, then first size
    float nudge = 1.0f / 1024.0f;
    float near_value = 1.0f;
};

// The owner's words the shadow and windscreen passes share.
struct ShadowWords {
    float shadow_lift = 0, plane_lift = 0;
    float plane_depth_bias = 0;
    std::int32_t rate_word = 1;
    std::int32_t follow_up = 0;
    float depth_scale = 1.0f / 65536.0f;
    std::uint32_t plane_corner = 0;
    float ball_speed = 8.0f, pong_scale = 1.0f;
    std::uint16_t comparison = 0;
    std::int32_t scratch = 0;
};

}  // namespace zelk::marks
