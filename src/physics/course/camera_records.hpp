// The fields the race camera keeps in the car and the camera block (a header of 28 words, then 52
// camera records of 23 words, record n for camera mode n); its other records are the race's
// cells (zelk/base/memory/race_camera_records.hpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/race_camera_records.hpp"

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

// The records themselves are the race's cells (the physics owner's).
using race::CameraHalf;
using race::CameraSettings;
using race::CameraWork;
using race::CourseViewCamera;
using race::RaceCameraWords;

}  // namespace zelk::physics
