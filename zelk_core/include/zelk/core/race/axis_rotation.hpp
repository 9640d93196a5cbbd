// STAND-IN for the race frame's axis rotation until the view drawing that owns it is built: the
// rotation matrix about one axis from an angle in the game's units.
#pragma once

#include <cstdint>

#include "zelk/base/math/matrix.hpp"

namespace zelk::race {

// 65,536 units to a turn; sine and cosine by the emulated unit.
inline constexpr double angle_units_per_turn = 65536.0;

// M becomes the rotation about axis 0 (x), 1 (y) or any other (z) by the angle, with a zero
// translation row and 1 in its corner.
void set_axis_rotation(x87::Matrix4& M, int axis, std::int32_t angle);

}  // namespace zelk::race
