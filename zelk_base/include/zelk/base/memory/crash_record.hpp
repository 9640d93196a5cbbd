// The records the car's contact tests share: the crash record (what one contact found: the
// deepest body point, the contact's normal, point and the car's motion there, the strengths the
// contact force leaves, and the face and object contact's fields) and the contact matrix record
// (the last matrix a contact test or the body's move built).
#pragma once

#include <cstddef>

#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::sections {

namespace crash_record {
inline constexpr std::size_t found = 0;        // u32: a body point set the least depth
inline constexpr std::size_t point = 4;        // u32: the body point of least depth
inline constexpr std::size_t least_depth = 8;  // i32, course units
inline constexpr std::size_t deepbody = 12;    // f32: the least depth in units
inline constexpr std::size_t normal = 16;      // 3 f32, world axes
inline constexpr std::size_t contact_point = 28;  // 3 f32: relative to the car in world axes
inline constexpr std::size_t velocity = 40;    // 3 f32: the car's world velocity
inline constexpr std::size_t spin = 52;        // 3 f32
inline constexpr std::size_t crash_factor = 64;
inline constexpr std::size_t impulse = 68;     // written by the contact force
inline constexpr std::size_t after_crash = 72;  // written by the contact force
// The face and object contacts' fields.
inline constexpr std::size_t face = 76;        // u32: the face or object touched
inline constexpr std::size_t face_class = 80;  // u32
inline constexpr std::size_t hit_speed = 84;   // f32
inline constexpr std::size_t heading = 88;     // i32, times 256
inline constexpr std::size_t tilt = 92;
inline constexpr std::size_t tilt_heading = 96;
inline constexpr std::size_t object_size = 100;
inline constexpr std::size_t hit_point = 104;  // 3 f32: where two cars met
inline constexpr std::size_t hitbody = 116;    // byte: the body touches the ground
inline constexpr std::size_t size = 120;
}  // namespace crash_record
using CrashRecord = Image<crash_record::size>;

using ContactMatrix = x87::Matrix4;

}  // namespace zelk::sections
