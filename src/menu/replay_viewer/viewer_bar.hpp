// The viewer screen's arithmetic: the time bar's pixel offsets of the two marks and the position,
// the tip line's fading, and the blinking colour of the highlighted item and the render button.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::menu::replay_viewer {

inline constexpr std::string_view mark_past_bar = "a mark past the bar: the original's division faults";

struct BarOffset {
    std::uint32_t offset = 0, remainder = 0;
    friend bool operator==(const BarOffset&, const BarOffset&) = default;
};
struct BarPositions {
    BarOffset mark_1, mark_2, position;
};

// Offsets along a bar of `width` pixels for a replay of `length` seconds (64-bit products).
Result<BarPositions> bar_positions(std::uint32_t mark_1, std::uint32_t mark_2, std::uint32_t second,
                                   std::uint32_t step, std::uint32_t width, std::uint32_t length);

// The tip's alpha `ms` milliseconds after it was started: 255, fading over the quarter second
// after the first, none from 1,250 on.
std::optional<std::uint8_t> tip_alpha(std::uint64_t ms);

inline constexpr std::uint32_t colour_white = 0xFFFFFF, colour_grey = 0x666666, colour_red = 0xFF0000,
                               colour_yellow = 0xFFFF00, colour_green = 0x00FF00;

// The highlighted item's colour `ticks` input ticks after the last key: yellow while bit 3 is
// set, red otherwise; red throughout while a camera is edited.
std::uint32_t blink_colour(std::uint32_t ticks, bool editing);

}  // namespace zelk::menu::replay_viewer
