// A start time of day (the game's HHMM number) drawn as HH:MM, each of its five characters at
// its own fixed place so that the column lines up whatever the typeface's widths.
#pragma once

#include <array>
#include <cstdint>

#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::array<std::int32_t, 5> clock_places{606, 619, 629, 639, 652};
inline constexpr std::uint32_t chosen_clock_style = 4;

// The clock text of an HHMM number: the minutes since midnight m = hhmm - 40 (hhmm / 100), a 0
// in front when m is at most 599, m / 60, ":" and m mod 60 in two digits.
std::string clock_text(std::uint32_t hhmm);

// Style 4 draws in typeface 11 (the chosen row), any other in 14; the text goes through the
// shared text buffer, its first five characters drawn one by one.
Status draw_clock_time(DrawContext& context, std::uint32_t hhmm, std::uint32_t style, std::int32_t y);

}  // namespace zelk::screens
