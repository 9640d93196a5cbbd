/*
 * Maps a target pixel to two neighbouring source pixels and the blend weight between them.
 */
#include "render/sharp_scaling.hpp"

#include <algorithm>
#include <cmath>

namespace zelk::gfx::sharp_scaling {

// With full 3, small 2 and at 1, scale is 1.5, place 1.0 and moved about -0.333, so position is
// about 0.5: taps 0 and 1, half each. Both taps stop at small - 1.
Taps sharp_position(std::uint64_t at, std::uint64_t full, std::uint64_t small) {
    const float scale = static_cast<float>(full) / static_cast<float>(small);
    const float blend_start = 0.5f - 0.5f / scale;
    const float upper = static_cast<float>(small) - 0.5f;
    const float place = (static_cast<float>(at) + 0.5f) / scale;
    const float whole = std::floor(place);
    const float from_middle = place - whole - 0.5f;
    const float moved = from_middle - std::clamp(from_middle, -blend_start, blend_start);
    const float position = std::clamp(whole + 0.5f + moved * scale, 0.5f, upper) - 0.5f;
    const float floor = std::floor(position);
    const std::uint64_t unlimited = floor <= 0.0f ? 0 : static_cast<std::uint64_t>(floor);
    Taps taps;
    taps.first = std::min(unlimited, small - 1);
    taps.second = std::min(unlimited + 1, small - 1);
    taps.blend = position - floor;
    return taps;
}

}  // namespace zelk::gfx::sharp_scaling
