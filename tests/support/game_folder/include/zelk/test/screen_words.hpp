// What a played test reads on a screen grab with tesseract: the words of a rectangle of the
// grab, enlarged for it, on one line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

struct GrabBox {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The line of text tesseract reads in the box, the box enlarged `scale` times (nearest pixel);
// only characters of `allowed` when it is given. None when tesseract cannot be run.
std::optional<std::string> read_words(const PlayedGame& game, const ScreenGrab& grab, GrabBox box, std::uint32_t scale,
                                      std::string_view allowed = {});

}  // namespace zelk::test
