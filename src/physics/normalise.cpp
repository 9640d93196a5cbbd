/*
 * Divides a vector by its own length in emulated x87 arithmetic, reporting a refused length
 * instead of dividing by it.
 */
#include "physics/normalise.hpp"

#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/physics_constants.hpp"

namespace zelk::physics {

using x87::Value;

Normalised normalise(const PhysicsConstants& constants, const std::array<float, 3>& v) {
    const Value x = v[0], y = v[1], z = v[2];
    // The grouping fixes the order of rounding, and the division below uses this rounded f32
    // length.
    const float length = sqrt(x * x + (y * y + z * z)).f32();
    Normalised out;
    out.value[3] = length;
    if (length == constants.at(refused_length)) return out;
    for (std::size_t i = 0; i < 3; ++i) out.value[i] = (Value(v[i]) / length).f32_positive_zero();
    out.done = true;
    return out;
}

}  // namespace zelk::physics
