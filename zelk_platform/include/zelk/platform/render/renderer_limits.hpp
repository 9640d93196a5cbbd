// What the running renderer offers: the highest anisotropy level and multisample count. The
// renderer that starts writes them, a renderer switch resets both to 1, and the options, the
// samplers and both renderers read them.
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk::render {

struct RendererLimits {
    std::atomic<std::uint32_t> anisotropy{1};  // 1, 2, 4, 8 or 16
    std::atomic<std::uint32_t> samples{1};     // 1, 2, 4 or 8
};

RendererLimits& renderer_limits();

// The GL's maximum anisotropy (raised to at least 1, saturated to an unsigned integer) as the
// level offered: 16, 8, 4, 2 or 1, the greatest not above it.
std::uint32_t anisotropy_level_of(float max_anisotropy);
// The GL's maximum sample count as the count offered: 8, 4, 2 or 1.
std::uint32_t sample_level_of(std::int32_t max_samples);

}  // namespace zelk::render
