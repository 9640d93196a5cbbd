// The unit vector of the car-in-the-course steps: a vector divided by its length, every step
// rounded as the emulated x87 mode says, with a status that tells a vector of no length.
#pragma once

#include <array>
#include <cstddef>

namespace zelk {
class PhysicsConstants;
}

namespace zelk::physics {

// The Session byte of the length a normalising refuses (the constants' 0.0).
inline constexpr std::size_t refused_length = 4052;

struct Normalised {
    std::array<float, 4> value{};  // (x / L, y / L, z / L, L); (0, 0, 0, L) when refused
    bool done = false;             // false: L equals the refused length, v is not divided
};

// L = sqrt(x^2 + y^2 + z^2) in the emulated mode, kept as an f32. A length equal to the constants'
// refused length gives (0, 0, 0, L) and not done; any other (NaN included) divides, a negative
// zero becoming +0.
Normalised normalise(const PhysicsConstants& constants, const std::array<float, 3>& v);

}  // namespace zelk::physics
