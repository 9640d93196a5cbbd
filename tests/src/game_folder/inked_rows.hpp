// The rows of a grab where the game's 800 x 600 picture, centred on the screen, holds drawn
// pixels: what a played test reads of a page's lines of text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

inline constexpr std::uint32_t played_picture_width = 800, played_picture_height = 600;

// The picture's rows (from its top) holding a drawn pixel in [x0, x1) of the picture.
inline std::set<std::uint32_t> picture_inked_rows(const ScreenGrab& grab, std::uint32_t x0, std::uint32_t x1) {
    const std::uint32_t left = (grab.width - played_picture_width) / 2, top = (grab.height - played_picture_height) / 2;
    std::set<std::uint32_t> rows;
    for (std::uint32_t y = 0; y < played_picture_height; ++y)
        for (std::uint32_t x = x0; x < x1; ++x)
            if (grab.at(left + x, top + y) != 0) {
                rows.insert(y);
                break;
            }
    return rows;
}

// Whether each line of text starting at one of the rows (12 rows high) has ink in [x0, x1).
inline bool picture_lines_inked(const ScreenGrab& grab, std::uint32_t x0, std::uint32_t x1,
                                std::initializer_list<std::uint32_t> ys) {
    const std::set<std::uint32_t> rows = picture_inked_rows(grab, x0, x1);
    for (const std::uint32_t y : ys) {
        bool inked = false;
        for (std::uint32_t k = y; k < y + 12; ++k) inked = inked || rows.contains(k);
        if (!inked) return false;
    }
    return true;
}

}  // namespace zelk::test
