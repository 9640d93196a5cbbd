// Small arithmetic helpers of the car dynamics, each in the thread's emulated rounding.
#pragma once

#include <cstdint>

#include "zelk/base/memory/physics_constants.hpp"

namespace zelk::physics {

// |v|, exactly (a NaN stays NaN).
inline float magnitude(float v) {
    return v < 0 ? -v : v;
}
inline double magnitude(double v) {
    return v < 0 ? -v : v;
}

// Moves the value toward zero by the amount without crossing it; 0 and NaN stay.
void toward_zero(float& value, float amount);

// ((-(a.x * b.x + a.y * b.y)) * step length) * x * y, kept in double precision.
double drag_work(const PhysicsConstants& constants, const float a[2], const float b[2], float x, double y);

// v = f32(a * w * b) with w the weight when the switch is 1 and the weight is not negative (else
// 0), added to each of the four accumulators.
void add_weighted_to_four(float a, float b, std::int32_t on, float weight, float accumulators[4]);

// a + (1 - a) * b.
float blend_toward_one(float a, float b);

}  // namespace zelk::physics
