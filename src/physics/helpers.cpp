/*
 * Small stateless steps of the car arithmetic, computed as emulated x87 values and rounded at the
 * end of each expression.
 */
#include "physics/helpers.hpp"

#include "zelk/base/math/value.hpp"

namespace zelk::physics {

using x87::Value;

void toward_zero(float& value, float amount) {
    if (value > 0) {
        float moved = (Value(value) - amount).f32();
        // A change of sign means the amount overshot: 0.3 less 0.5 gives 0, not -0.2.
        value = moved < 0 ? 0.0f : moved;
    } else if (value < 0) {
        float moved = (Value(value) + amount).f32();
        value = moved > 0 ? 0.0f : moved;
    }
}

double drag_work(const PhysicsConstants& constants, const float a[2], const float b[2], float x, double y) {
    Value dot = Value(a[0]) * b[0] + Value(a[1]) * b[1];
    return ((-dot * constants.at(constants::step_length)) * x * y).f64();
}

void add_weighted_to_four(float a, float b, std::int32_t on, float weight, float accumulators[4]) {
    float w = (on == 1 && !(weight < 0)) ? weight : 0.0f;
    // Rounded once before the loop, so the four accumulators receive the same increment; with the
    // switch off, a NaN a or b still reaches them.
    float v = (Value(a) * w * b).f32();
    for (int k = 0; k < 4; ++k) accumulators[k] = (Value(accumulators[k]) + v).f32();
}

float blend_toward_one(float a, float b) {
    return (Value(a) + (Value(1.0) - a) * b).f32();
}

}  // namespace zelk::physics
