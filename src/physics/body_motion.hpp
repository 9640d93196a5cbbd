// Pieces of the car body's motion through a step: the rotation matrix about an axis by an angle
// (the spin's turn of one step, and the lit faces' turns), and the body angle of an arc tangent
// as a 32-bit turn value.
#pragma once

#include <array>
#include <cstdint>

#include "physics/work.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/session.hpp"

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

// The car's body through one step: the position moved by the world velocity (x, z, then y), the
// orientation turned by the spin (the turn kept as the Session's turn matrix, the new orientation
// as the contact matrix), the turn about the axles while a wheel touches, the collision matrix
// and, while a wheel touches or the view-kind flag is set, the heading, pitch and roll.
void move_body(Session& session, CarWork& work);

// Moves the car's x and z by the velocity that its spin gives the car-frame point, times the
// share and the weight.
void move_point_by_spin(CarWork& work, const std::array<float, 3>& point, float weight, float share);

}  // namespace zelk::physics
