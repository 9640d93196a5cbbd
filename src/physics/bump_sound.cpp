/*
 * Scales a relative speed to a whole-number volume: 0.05 or less gives none, 0.1 gives 10, and
 * from 0.37 upwards it stays at the limit of 64.
 */
#include "physics/bump_sound.hpp"

#include <algorithm>
#include <cmath>

#include "zelk/base/math/value.hpp"

namespace zelk::physics {

std::optional<std::int32_t> bump_volume(float relative_speed) {
    const double scaled = (x87::Value(relative_speed) * x87::Value(200.0)).f64();
    const double nearest = std::nearbyint(scaled);  // ties to even whatever the emulated mode
    if (std::isnan(nearest) || nearest - 10.0 <= 0.0) return std::nullopt;
    return static_cast<std::int32_t>(std::min(nearest - 10.0, double{bump_volume_limit}));
}

}  // namespace zelk::physics
