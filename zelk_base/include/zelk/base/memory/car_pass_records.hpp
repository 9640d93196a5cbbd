// The records of the marks' car particle pass: the pass's own variables (the marks' world points,
// the frame phase, the car being worked on, the per-car frame vectors and the emitters' scales
// and random words), the view's heading and motion with the particle quads' values, the exhaust
// record, the two twin parameter records and the marks' twin record. The start values are the
// session's initial values; the ones no step writes keep them for the whole session.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace zelk::marks {

using Vector3 = std::array<float, 3>;

struct CarPass {
    // The three world points the marks keep, and the same points in view space.
    std::array<Vector3, 3> points{{{-98000.0f, -45875.2f, -51036.0f}, {-98000.0f, -45875.2f, 51036.0f},
                                   {-98000.0f, -45875.2f, 0.0f}}};
    std::array<Vector3, 3> view_points{};
    std::uint32_t frame_word = 0;
    std::int32_t flare_count = 0;
    std::int32_t frame_phase = 0;  // 0..7
    std::uint32_t car = 0;         // 0xCC000000 | n
    std::int32_t car_tag = 0;      // n x tag_step
    std::int32_t tag_step = 1224;
    float speed_scale = 0.00002f, speed_bias = 1.0f, speed_gain = 196608.0f;
    float range = 1.0f;
    float motion_scale = 0.25f;
    Vector3 cross_axis{0.0f, 0.0f, 1.0f};
    Vector3 side_vector{}, turned_side{}, side_cross{};
    std::int32_t box_x = 0, box_z = 0;
    float box_scale = 0.5f;
    float chance_scale = 65536.0f;
    float figure_scale = 3.0f;
    std::int32_t wheel_random = 0, fifth_random = 0;
    std::int32_t wheel = 0;
    Vector3 body_cross{1.0f, 0.0f, 0.0f}, body_turned{0.0f, 0.0f, -1.0f};
    // s1, s2 the axles' z scales, s3, s4 scale and bias of the side x, s5 the scale and s6, s7 the
    // biases of y.
    std::array<float, 7> wheel_scales{65.536f, -65.536f, 65.536f, 8192.0f, 65.536f, 20299.2f, 45735.0f};
    float exhaust_scale = 65.536f, exhaust_lift = 700.0f;
    float spread_scale = 0.000015259f;
    float fade_amount = 257.0f;
    float smoke_alpha = 256.0f, twin_alpha = 255.0f;
    std::array<std::int32_t, 9> twin_life{125, 250, 375, 500, 655, 750, 875, 1000, 0};
    // What the ground contacts' emitters leave: the last side pick of a start spread, and the
    // spray's slip and side.
    std::array<std::int32_t, 2> side_pick{};
    float slip = 0.0f;
    std::int32_t spray_side = 0;
};
inline constexpr std::uint32_t car_handle_base = 0xCC000000;

// The view's heading and motion, the particle quads' rhw and texture corners, and the two timing
// figures the pass keeps while the developer window is shown.
inline constexpr float corner_b = std::bit_cast<float>(0x3EEDCCCDu);  // 0.4644531
struct ViewClose {
    Vector3 ground{};
    Vector3 heading_base{0.0f, 0.0f, 1.0f};
    float heading = 0.0f;
    Vector3 place{}, motion{};
    float along = 0.0f;
    float quad_rhw = 256.0f;
    std::array<float, 4> quad_corners{0.001953125f, 0.001953125f, corner_b, corner_b};  // ua, va, ub, vb
    float inverse_scale = 0.0f;
    // The figures' divisor is the shape step's frame length (FrameState::frame_length).
    float timing_scale_a = 100.0f, timing_scale_b = 100.0f;
    float timing_a = 0.0f, timing_b = 0.0f;
};

// The exhaust smoke's parameters; only the two random words change.
struct Exhaust {
    float drop = 65536.0f;
    float level_gain = 0.0001f;
    // Per unit of the drop, so that a puff leaves at drop x factor = 2048 units a millisecond
    // back along the car's third row (the car's own speed at about 31 m/s); factors of -2048
    // threw every puff about 1e9 units off in its first frame.
    Vector3 velocity_factors{-0.03125f, -0.03125f, -0.03125f};
    std::int32_t random_a = 0, random_b = 0;
    float word_gain = 65536.0f, word_bias = 2048.0f;
    float size_per_word = 0.2f;
};

// One twin kind's parameters; only the random words change.
struct TwinParticle {
    std::int32_t random_a = 0;
    float drop = 65536.0f;
    Vector3 push_factors{};
    float jitter = 0.0f;
    Vector3 velocity_scales{0.8f, 0.8f, 0.8f};
    std::int32_t random_b = 0;
};
inline constexpr TwinParticle first_twin{0, 65536.0f, {256.0f, 256.0f, 256.0f}, 128.0f, {0.8f, 0.8f, 0.8f}, 0};
inline constexpr TwinParticle second_twin{0, 65536.0f, {128.0f, 128.0f, 128.0f}, 64.0f, {0.8f, 0.8f, 0.8f}, 0};

// The car-local start point both twins share, the last added twin's copy of the car's motion and
// the last call's level.
struct TwinRecord {
    Vector3 point{0.0f, 8192.0f, 101072.0f};
    Vector3 motion{};
    std::int32_t level = 0;
};

}  // namespace zelk::marks
