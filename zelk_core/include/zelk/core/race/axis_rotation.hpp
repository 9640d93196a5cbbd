// The view's axis rotations: one of the three rotation matrices (about x, y or z) and its (sine,
// cosine) pair set from an angle in the game's angle units.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/camera_constants.hpp"

namespace zelk::race {

// The rotation record: the rotations about the x, y and z axes in this order, each a row-major
// 4 x 4 matrix, and each axis's (sine, cosine) pair. A new record holds three identity matrices.
struct AxisRotations {
    std::array<x87::Matrix4, 3> axes = [] {
        std::array<x87::Matrix4, 3> m{};
        for (auto& a : m)
            for (int k = 0; k < 4; ++k) a.at(k, k) = 1.0f;
        return m;
    }();
    std::array<std::array<float, 2>, 3> sine_cosine{};
};

// The camera constants' two floats that give the angle unit: an angle is divided by q twice and
// then by t into radians.
struct AngleUnit {
    float q = 1.0f, t = 1.0f;
};

// The angle unit of the camera constants.
constexpr AngleUnit angle_unit(const CameraConstants& constants) {
    return {constants.q, constants.t};
}

// Sets the rotation about axis 0 (x), 1 (y) or any other (z) by the angle: θ = angle / q / q / t
// (each quotient in the thread's rounding mode), its sine and cosine stored as floats into the
// axis's pair and the four cells of its matrix that the rotation turns; the other cells are left
// as they are.
void set_axis_rotation(const AngleUnit& unit, AxisRotations& record, int axis, std::int32_t angle);

}  // namespace zelk::race
