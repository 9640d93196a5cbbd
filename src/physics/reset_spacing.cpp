/*
 * Searches outward from a car's kept checkpoint, forward before back, for one far enough from the
 * given cars.
 */
#include "physics/reset_spacing.hpp"

namespace zelk::physics {
namespace {

// With no other cars nothing is rejected, not even near the course's ends. A distance of +8 passes
// but -8 does not: beside a car at 20, 28 is free and 12 is not.
bool rejected(std::int32_t c, const std::array<std::optional<std::int32_t>, 3>& others, std::int32_t count) {
    for (const auto& other : others) {
        if (!other) continue;
        if (c < reset_spacing || c + reset_spacing >= count) return true;
        const std::int32_t apart = c - *other;
        if (apart >= -reset_spacing && apart < reset_spacing) return true;
    }
    return false;
}

}  // namespace

ResetSpacing arcade_reset_checkpoint(std::int32_t kept, const std::array<std::optional<std::int32_t>, 3>& others,
                                     std::int32_t checkpoint_count) {
    for (std::int32_t k = 0; k < reset_steps; ++k) {
        for (std::int32_t step : {k, -k}) {
            if (!rejected(kept + step, others, checkpoint_count)) return {kept + step, step};
        }
    }
    return {std::nullopt, reset_steps};
}

}  // namespace zelk::physics
