// The rain of one drawn view: up to 256 drops in a box that follows the camera, each a fixed
// offset wrapped into the box so that the drops keep their place in the world while the box
// moves; a gusting wind displaces the box and a clock-driven fall scrolls every drop. Each drop
// is drawn as a thin streak back along its motion since the view's last frame.
#pragma once

#include <array>
#include <cstdint>

#include "effects/weather/effects_frame.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

inline constexpr std::int32_t rain_reach = 0x20000;

Status run_rain(marks::MarksBlock& block, const EffectsView& view);

namespace rain_parts {
// The next value of the weather's random seed: seed * 157 + 71.
constexpr std::uint32_t next_seed(std::uint32_t seed) {
    return seed * 157u + 71u;
}
// A gust drawn from the seed (two steps of it): the wind's targets, the interval until the next
// gust (320..1595 ms), the scatters, and the seed after it.
std::uint32_t draw_gust(marks::RainState& rain, std::uint32_t seed, std::int32_t clock);
// The status word of comparing the streak's length with the threshold: 0 above or equal, 0x100
// below, 0x500 unordered.
std::uint32_t threshold_word(double length, float threshold);
}  // namespace rain_parts

}  // namespace zelk::effects
