// What the played tests and walks check on a screen's own screenshot: a text drawn with the demo
// folder's fonts found where the screen prints it, and which lines of it are drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zelk/demo/demo_words.hpp"
#include "zelk/test/played_game.hpp"

namespace zelk::test {

// How a screen places a text on its x.
enum class TextAlign : std::uint8_t { left, right, centre };

// A text the screen prints in typeface slot `face` with its place at (x, y) (where the drawing
// call was given it: a text put right of x ends there, a centred one has x in its middle),
// searched up to `slack` pixels either side.
struct ExpectedText {
    std::string text;
    std::uint32_t face = 15;
    std::int32_t x = 0, y = 0;
    TextAlign align = TextAlign::left;
    std::int32_t slack = 0;
    bool followed = false;  // another text starts where this one ends: no ring on its right
    bool preceded = false;  // another text ends where this one starts: no ring on its left
    // (either way the box's edge column next to the other text is not looked at)
};

// Whether each of the texts is on the shot at its place, as the folder's fonts draw it.
::testing::AssertionResult texts_shown(const ScreenGrab& shot, std::initializer_list<ExpectedText> texts);

// The first of `count` candidate texts (`text_of(k)`, k from 0) that is on the shot where `place`
// puts it, as texts_shown finds a text (`place.text` is not read); none when none is.
std::optional<std::string> shown_one_of(const ScreenGrab& shot, std::size_t count,
                                        const std::function<std::string(std::size_t)>& text_of, ExpectedText place);

// The computer drivers' names of the demo language (demo_words.hpp), one by one.
std::string driver_name(std::size_t k);
// Whether one of the computer drivers' names is on the shot at the place.
::testing::AssertionResult driver_name_shown(const ScreenGrab& shot, ExpectedText place);

// The runs of drawn pixels (other than the backdrop at the picture's left edge) along line y of
// the picture, as "[x0, x1) ..." for a failure's message.
std::string line_runs(const ScreenGrab& shot, std::uint32_t y);

// Whether line y of the picture has pixels other than the backdrop in [x0, x1).
bool line_drawn(const ScreenGrab& shot, std::uint32_t y, std::uint32_t x0, std::uint32_t x1);

// The stage card that the course viewer and the stage choices show: its labels (texts 845 to
// 854) ending at x 529 and 696 on its rows from y 209 and its two headings centred at x 614,
// and the start time of day from x 533.
::testing::AssertionResult stage_card_texts_shown(const ScreenGrab& shot);

}  // namespace zelk::test
