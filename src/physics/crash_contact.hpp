// The rules of the body-on-ground crash taken once a step: when the deepest body point makes a
// crash, how hard the crash weighs by the car's heading against the ground's normal, the crash
// sound's volume by the car's speed, and the yaw spin an overturned car keeps.
#pragma once

#include <cstdint>

#include "physics/step.hpp"
#include "physics/work.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::physics {

inline constexpr std::int32_t crash_sound = 229;
inline constexpr std::int32_t crash_depth = 4096;

// A crash: the least depth below 4,096 and either below 0 or with every wheel off the ground.
bool is_crash(std::int32_t least_depth, bool all_wheels_off);

// ((d + 1) / 2 + 2) x share x step length x f1 x f2, left to right, each step rounded in the
// mode; d is the forward axis's dot product with the ground's normal.
float crash_factor(float d, float speed_share, float step_length, float f1, float f2);

// round-to-nearest-even(50 x speed size) - 1 held to 0 .. 64; 64 when the product is not a
// number or lies outside the 32-bit range.
std::int32_t crash_volume(float speed_size);

// The share of its yaw spin a car keeps: (u + 64) / 64 at most 1, u the world y of its up axis.
float yaw_kept(float up_y);

// The crash record of body point i: the normal of the half of its kept face that holds it (face
// words 6 + h, 12 + h and 14 + h, h its second-half byte), the car's world velocity and spin and
// the point's place relative to the car.
Status crash_contact(sections::CrashRecord& crash, const sections::ProbeRecord& probes, const SharedTable& faces,
                     CarImage car, std::uint32_t point);

// The body-on-ground crash of the step, before the car moves: the deepest body point and, when
// it crashes, its contact force (first crash record, entry 21) weighed by the heading, the crash
// sound for a car a view follows and the yaw an overturned car keeps; without a crash the crash
// sound of a followed car falls silent.
Status sound_cue_e5(StepContext& context);

// A crash record's entries (from `at` of the physics record) applied in order: each push, times
// the step length and turned into world axes, added to the world velocity, the car-frame
// velocity carried along.
void apply_crash_pushes(CarWork& work, std::size_t at, std::size_t count);
// Each entry's turn (push x point) taken from the spin in the car's frame, weighed by the three
// turn factors.
void apply_crash_turns(CarWork& work, std::size_t at, std::size_t count);

}  // namespace zelk::physics
