// The rules of the body-on-ground crash taken once a step: when the deepest body point makes a
// crash, how hard the crash weighs by the car's heading against the ground's normal, the crash
// sound's volume by the car's speed, and the yaw spin an overturned car keeps.
#pragma once

#include <cstdint>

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

}  // namespace zelk::physics
