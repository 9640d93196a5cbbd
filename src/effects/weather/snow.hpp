// The snow of one drawn view: up to 2,048 flakes in a box of side 0x100000 that follows the
// camera, drawn around a point 0x80000 ahead of it. Each flake falls by a clock-driven phase and
// sways along the level's curve; it is drawn as a small square facing the screen in the ambient
// colour, brightened towards white inside the car lamp's beam through a table of 17 fade colours.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "effects/weather/effects_frame.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

inline constexpr std::string_view more_than_0x800_flakes = "more than 0x800 snowflakes";
inline constexpr std::string_view snow_curve_past = "a snow curve index past the table";
inline constexpr std::string_view snow_fade_past = "a snow fade index past the table";
inline constexpr std::int32_t snow_reach = 0x80000;

Status run_snow(marks::MarksBlock& block, const EffectsView& view);

// The 17 fade colours from the ambient colour c (0x00RRGGBB) towards white by the fade step.
std::array<std::uint32_t, marks::snow_fade_colours> make_fade_colours(std::uint32_t c, float step);

}  // namespace zelk::effects
