// Shaping of axis values: a pad's primary axes through their range, dead zone and saturation, and
// a profile's axes through its axis settings (dead zone, range, sensitivity curve, invert).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "input/store.hpp"

namespace zelk::input {

using options::document::AxisSettings;
using options::document::AxisUse;

// A stored range as the shaping reads it, per mille: 0 (a new entry) is the full 1,000, and
// anything past 1,000 is held there.
std::uint32_t effective_range(std::uint32_t range);

// A travel x (0..1) through a dead zone and an effective range (per mille) and the sensitivity
// curve (-100..100): 0 up to the dead zone, the rest stretched to reach 1 at the range.
double shaped_travel(double x, std::uint32_t dead_zone, std::uint32_t range, std::int32_t sensitivity);

// A primary axis value (-32768..32767) through its properties.
std::int32_t shape_primary_axis(std::int32_t raw, const AxisProperties& axis);

// A profile axis through the axis settings: 0..256 for pedal and half uses, -256..256 centred.
std::int32_t axis_value(const std::vector<AxisSettings>& settings, const AxisUse& use,
                        const std::array<std::int32_t, 8>& values);

}  // namespace zelk::input
