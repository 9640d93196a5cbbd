// The boxes of the framed two-column lists and the cells of a spaced number: where a screen's
// flat quads and digits go on the 800 x 600 menu screen. None of them draws.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view spaced_number_too_short =
    "a spaced number shorter than 3: the original runs on";
inline constexpr std::string_view spaced_number_too_long = "a spaced number past its cells";

// A filled rectangle x .. x + width, y .. y + height, colour 0xRRGGBB with its alpha 0..255.
struct ScreenBox {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    std::uint32_t colour = 0, alpha = 0;
    friend bool operator==(const ScreenBox&, const ScreenBox&) = default;
};

// A digit of a number text (0 its first) and the x it is drawn at.
struct SpacedCell {
    std::uint64_t digit = 0;
    std::int32_t x = 0;
    friend bool operator==(const SpacedCell&, const SpacedCell&) = default;
};

// The cells of an n-digit number whose last digit stands at x + 50, last digit first: 3 to 128
// digits.
Result<std::vector<SpacedCell>> spaced_number_cells(std::uint32_t digits, std::int32_t x);

// The 32 thin separators of a two-column list, the left column's 16 first.
std::vector<ScreenBox> list_row_boxes();
// One framed row at (x, y): its fill and black frame, and with the highlight a yellow frame and
// outline around it (5 or 13 boxes).
std::vector<ScreenBox> row_frame_boxes(std::int32_t x, std::int32_t y, bool highlighted);

}  // namespace zelk::screens
