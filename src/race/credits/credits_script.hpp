// The credits that scroll over the credits race: a script of 16-bit words (a code and its
// operands) laid out row by row from the scroll position, the rows on screen printed each frame,
// the scroll moved one pixel each 18 ms, and the credits marked done once the last row has passed
// 174 pixels above the top.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race::credits {

inline constexpr std::size_t script_words = 670;
inline constexpr const char* past_the_end = "the credits' script past its end";
inline constexpr std::int32_t start_below = 350;   // the first row starts this far below the screen
inline constexpr std::int32_t shown_above = -26;   // rows from here down to the screen's foot are printed
inline constexpr std::int32_t done_above = -174;   // the credits end once the last row is above this
inline constexpr std::uint32_t pixel_ms = 18;      // one pixel of scroll per this many milliseconds

// The game's credits script: 289 operations ending at word 668.
const std::array<std::uint16_t, script_words>& script();

// The typeface a style prints with: styles 1..7 their own, any other typeface 15.
std::uint32_t typeface_of(std::uint32_t style);

struct Row {
    std::uint16_t text = 0;
    std::int32_t x = 0, y = 0;
    std::uint32_t style = 0;
};
using LineHeight = std::function<std::int32_t(std::uint32_t typeface)>;

struct Layout {
    std::vector<Row> rows;
    std::int32_t end = 0;  // the row position after the last row
};
// The rows of the script on a screen `width` wide, the first at row position y.
Result<Layout> lay_out(std::span<const std::uint16_t> words, std::int32_t width, std::int32_t y,
                       const LineHeight& line_height);

// What one frame of the credits sees: the screen, the game clock, the hold flag and the printer.
struct Frame {
    std::int32_t width = 0, height = 0;
    std::uint32_t now = 0;
    bool held = false;
    LineHeight line_height;
    std::function<Status(std::uint16_t text, std::uint32_t typeface, std::int32_t x, std::int32_t y)> print;
};

// Starts the credits: the scroll position below the screen, the step time now, not done.
void start(Session& session, std::uint32_t now, std::int32_t height);

}  // namespace zelk::race::credits

namespace zelk::race {

// One frame of the credits. Until started, it starts them and runs the continuation instead;
// afterwards it prints the rows on screen, scrolls and marks the credits done at their end.
Status credits_script(Session& session, const credits::Frame& frame, bool started,
                      const std::function<Status()>& continuation = {});

}  // namespace zelk::race
