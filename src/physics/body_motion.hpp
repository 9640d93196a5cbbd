// Pieces of the car body's motion through a step: the rotation matrix about an axis by an angle
// (the spin's turn of one step, and the lit faces' turns), and the body angle of an arc tangent
// as a 32-bit turn value.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/math/matrix.hpp"

namespace zelk::physics {

// The rotation and the working values it leaves: sine, cosine, 1 - cosine, then t x z, t x y,
// t y z, s x, s y, s z.
struct AxisRotation {
    x87::Matrix4 matrix;
    std::array<float, 9> work{};
};

// The rotation by `angle` about the axis. Its diagonal takes the root of each axis component's
// magnitude (c + t sqrt|x|), the other cells the plain products; every value rounded to f32.
AxisRotation axis_rotation(float angle, const std::array<float, 3>& axis);

// integer(a b c d), the products left to right, rounded in the current mode.
std::int32_t angle_to_int(float a, float b, float c, float d);

}  // namespace zelk::physics
