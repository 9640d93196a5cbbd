// The HUD's numbers drawn with its digit sprites: a time in the middle set, a signed time in the
// small set of the time boxes, and the three-digit readout. Times are in hundredths of a second,
// taken as their magnitude modulo one hour.
#pragma once

#include <array>
#include <cstdint>

#include "hud/elements/pen.hpp"

namespace zelk::hud {

using EightPlaces = std::array<std::int32_t, 8>;

// Tens of minutes, minutes, colon, tens of seconds, seconds, point, tenths, hundredths.
Status draw_time(HudDraw& draw, std::int32_t value, const EightPlaces& x, std::int32_t y);
// Plus or minus, minutes, colon, tens of seconds, seconds, point, tenths, hundredths.
Status draw_signed_time(HudDraw& draw, std::int32_t value, const EightPlaces& x, std::int32_t y);
// |value| mod 1000: the hundreds only from 100, the tens only from 10, the units always.
Status draw_readout(HudDraw& draw, std::int32_t value, const std::array<std::int32_t, 3>& x, std::int32_t y);

}  // namespace zelk::hud
