// What the played tests and walks check on a screen's own screenshot: a text drawn with the demo
// folder's fonts found where the screen prints it, and the main menu's caption box at its line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

// A text the screen prints in typeface slot `face` with its place at (x, y) (where the drawing
// call was given it; a text the screen centres or puts right of that is searched up to `slack`
// pixels either side; one the screen puts right of x ends there).
struct ExpectedText {
    std::string text;
    std::uint32_t face = 15;
    std::int32_t x = 0, y = 0;
    std::int32_t slack = 0;
    bool ends_at_x = false;  // a text put right of x: its ink ends at x
};

// Whether each of the texts is on the shot at its place, as the folder's fonts draw it.
::testing::AssertionResult texts_shown(const ScreenGrab& shot, std::initializer_list<ExpectedText> texts);

// The runs of drawn pixels (other than the backdrop at the picture's left edge) along line y of
// the picture, as "[x0, x1) ..." for a failure's message.
std::string line_runs(const ScreenGrab& shot, std::uint32_t y);

// Whether line y of the picture has pixels other than the backdrop in [x0, x1).
bool line_drawn(const ScreenGrab& shot, std::uint32_t y, std::uint32_t x0, std::uint32_t x1);

// The caption box under the main menu: its left piece (menu sprite 15), at least one middle piece
// (11) and its right piece (16) along the band at y 510, in that order, and the caption's text
// inside it; gives the box's left and right ends.
struct CaptionBox {
    std::int32_t left = 0, right = 0;
    std::size_t middles = 0;
};
::testing::AssertionResult caption_box_shown(const ScreenGrab& shot, CaptionBox* found = nullptr);

}  // namespace zelk::test
