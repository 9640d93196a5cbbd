// The race camera's records and the fields it keeps in the car: the camera block (a header of 28
// words, then 52 camera records of 23 words, record n for camera mode n), the camera work
// record that the mode blend fills, the chase settings, the race's camera words and the course
// view's camera record that the scene drawing reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::physics {

// Camera fields of the car.
namespace camera_car {
inline constexpr std::size_t step_clock = 24;
inline constexpr std::size_t car_kind = 48;
inline constexpr std::size_t checkpoint = 124;
inline constexpr std::size_t orientation = 152;
inline constexpr std::size_t position = 216;  // 3 i32
inline constexpr std::size_t camera_view = 1480;
inline constexpr std::size_t next_view = 1484;
inline constexpr std::size_t low_return_view = 1488;  // the pending next_view + 1
inline constexpr std::size_t switch_start = 1492;
inline constexpr std::size_t switch_length = 1496;
// The share sits where the car snapshot copies `camera_switch_share` from, so the view drawing
// reads the switch the camera runs.
inline constexpr std::size_t switch_share = 1500;        // f32
inline constexpr std::size_t after_switch_count = 1504;
inline constexpr std::size_t camera_position = 1508;  // 3 i32
inline constexpr std::size_t heading = 1520;
inline constexpr std::size_t roll = 1524;
inline constexpr std::size_t pitch = 1528;
inline constexpr std::size_t offset_turns = 1532;  // 3 binary angles
inline constexpr std::size_t zoom = 1544;          // f32
inline constexpr std::size_t shake_source = 1548;  // f32
inline constexpr std::size_t low_switch_value = 1552;  // f32: negative or NaN arms the low switch
inline constexpr std::size_t probe_hints = 1556;   // 3 u32: the camera point, then the two sides
inline constexpr std::size_t shake_off = 1568;     // byte
inline constexpr std::size_t car_heading = 1832;
inline constexpr std::size_t body_pitch = 1836;
inline constexpr std::size_t body_roll = 1840;
inline constexpr std::size_t switching = 3386;  // byte: a timed switch runs
}  // namespace camera_car

// Words of the camera block: its header, then the records.
namespace camera_block {
using Image = ImageRef<blocks::ViewBlock::size>;
inline constexpr std::size_t view_flags = 4 * 1;
inline constexpr std::size_t trackside_height = 4 * 10;
inline constexpr std::size_t height_scale = 4 * 11;
inline constexpr std::size_t height_distance = 4 * 12;
inline constexpr std::size_t least_zoom = 4 * 22;
inline constexpr std::size_t look_vector = 4 * 23;
inline constexpr std::size_t look_distance = 4 * 26;
inline constexpr std::uint32_t record_count = 52;
constexpr std::size_t record(std::uint32_t mode, std::size_t word) {
    return blocks::view_head_size + blocks::view_record_size * mode + 4 * word;
}
// Record words.
inline constexpr std::size_t kind = 0, offset = 1, anchor = 4, turns = 7, ease = 10, copied = 13, zoom = 14,
                             period = 15, animation = 16, ground = 19, distance_zoom = 20, height = 21,
                             ease_direction = 22;
}  // namespace camera_block

// A half of the mode blend: the current mode (A) or the mode switched to (B).
struct CameraHalf {
    std::int32_t heading = 0, roll = 0, pitch = 0;
    std::array<float, 3> anchor{}, offset{}, turns{}, ease{};
    std::int32_t copied = 0, zoom = 0;
};

// The camera work record. Ease factors in the order pitch, heading, roll.
struct CameraWork {
    float default_zoom = 384.0f;
    float zoom_from = 2000.0f, zoom_to = 384.0f;
    float distance_from = 11.1f, distance_to = 3.5f;
    std::array<std::int32_t, 3> offset{};
    std::uint32_t target_heading = 0, target_roll = 0, target_pitch = 0;
    std::array<std::int32_t, 3> anchor{};
    std::array<float, 3> ease{};
    std::int32_t zoom_word = 0;
    CameraHalf a, b;
    std::int32_t pitch_low = 0, pitch_high = 0, pitch_step = 0;
};

// The chase settings: offset y and z of records 4, 5 and 6, then their first offset turn; the
// second set serves the split-screen mode 2.
struct CameraSettings {
    std::array<std::array<float, 7>, 2> sets{{{1.253f, -5.75f, 2.245f, -7.375f, 3.238f, -9.0f, 0.015625f},
                                              {0.25f, -6.75f, 0.4625f, -8.375f, 0.675f, -10.0f, 0.023f}}};
};

// The race's camera words.
struct RaceCameraWords {
    float shake_amount = 0.0f, shake_offset = 0.0f;
    std::array<float, 3> displacement{};  // y is the shake amount
    std::uint32_t seed = 0;
    float ease_factor = 0.0f;
    std::uint32_t heading_step = 0;
    std::uint32_t probes = 0, finds = 0, hint_hits = 0;
    std::uint32_t split_mode = 0;
};

// What the scene drawing reads of the camera.
struct CourseViewCamera {
    std::array<std::int32_t, 3> car_position{};
    std::uint32_t car_heading = 0;
    std::int32_t offset_length = 0;
    std::uint32_t view_flags = 0;
};

}  // namespace zelk::physics
