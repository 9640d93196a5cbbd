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
// A contact face's test: the centre of its nine cells, the face's object kind, the object
// point's offset from the face's scene point, the point relative to the car (course units, then
// car-box units, then turned into the car's heading), the hit's direction and the car's speed in
// course units. The footprint test keeps the turned point as three i32 in the contact point; a
// solid hit replaces them with the box-unit floats, and the push direction, the car's motion and
// a zero crash factor go into the normal, velocity, spin and crash factor for the contact force.
inline constexpr std::size_t cell_centre = 120;    // 2 i32: x, z
inline constexpr std::size_t kind = 128;           // u32
inline constexpr std::size_t object_offset = 132;  // 3 i32
inline constexpr std::size_t relative = 144;       // 3 i32
inline constexpr std::size_t box_place = 156;      // 3 f32
inline constexpr std::size_t turned_place = 168;   // 3 f32
inline constexpr std::size_t hit_direction = 180;  // i32
inline constexpr std::size_t hit_speed_units = 184;  // i32
inline constexpr std::size_t size = 188;
}  // namespace crash_record
using CrashRecord = Image<crash_record::size>;

using ContactMatrix = x87::Matrix4;

}  // namespace zelk::sections
