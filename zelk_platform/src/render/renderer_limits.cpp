/*
 * Holds the process's one RendererLimits value and rounds reported maximums down to a power of
 * two, from 1 to 16 for anisotropy and from 1 to 8 for samples.
 */
#include "zelk/platform/render/renderer_limits.hpp"

#include <cmath>

namespace zelk::render {
namespace {
RendererLimits limits;

std::uint32_t step_down(std::uint64_t value, std::uint32_t highest) {
    // With highest 8, a value of 6 fails at 8 and passes at 4.
    for (std::uint32_t level = highest; level > 1; level /= 2) {
        if (value >= level) return level;
    }
    return 1;
}
}  // namespace

RendererLimits& renderer_limits() { return limits; }

std::uint32_t anisotropy_level_of(float max_anisotropy) {
    float raised = std::isnan(max_anisotropy) || max_anisotropy < 1.0f ? 1.0f : max_anisotropy;
    // Infinity and huge floats are capped first, since casting them to an integer is undefined.
    std::uint64_t whole = raised >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<std::uint64_t>(raised);
    return step_down(whole, 16);
}

std::uint32_t sample_level_of(std::int32_t max_samples) {
    return max_samples < 1 ? 1 : step_down(static_cast<std::uint64_t>(max_samples), 8);
}

}  // namespace zelk::render
