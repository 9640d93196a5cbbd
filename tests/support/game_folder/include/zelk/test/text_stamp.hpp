// Texts as the demo folder's own fonts draw them, to be found on a screen: the game's font set-up
// builds the fonts from the folder's sheets, the game's text drawing prints the text into a blank
// picture, and what it inked is the stamp; a screen grab holds the text at a place when its
// pixels differ from the backdrop exactly where the stamp is inked, with the backdrop all round.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

struct TextStamp {
    std::string text;
    std::int32_t left = 0, top = 0;  // the ink's corner from the place the text was drawn at
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> ink;  // a byte a pixel, row by row: 1 inked
    bool inked(std::uint32_t x, std::uint32_t y) const { return ink[std::size_t{y} * width + x] != 0; }
};

// The text drawn in typeface slot `face` with the demo folder's fonts; none (with why) when the
// folder's fonts do not build or the text does not draw.
std::optional<TextStamp> stamp_text(std::string_view text, std::uint32_t face, std::string* why = nullptr);

// Whether the grab's picture (as picture_of places it) holds the stamp's ink with its corner at
// (x, y) of the picture: every stamp pixel inked differs from the backdrop (the colour two pixels
// left of the corner), every other pixel of the stamp's box and of the ring round it (a pixel
// above and below, two left and right, wider than the gap between two characters) is the
// backdrop's or a menu sprite's (a flag or badge beside the text).
// A stamp `followed` by another text is not looked at right of its box nor in its last column
// (where the next text's first faint pixels may lie); one `preceded` by another text is not looked
// at left of its box nor in its first column, and its backdrop is the pixel above its corner.
bool stamp_at(const ScreenGrab& grab, const TextStamp& stamp, std::int32_t x, std::int32_t y, bool followed = false,
              bool preceded = false);

// The corner of the first place, row by row, in [x0, x1) x [y0, y1) of the picture where the
// stamp is found; none when it is nowhere there.
struct PicturePlace {
    std::int32_t x = 0, y = 0;
};
std::optional<PicturePlace> find_stamp(const ScreenGrab& grab, const TextStamp& stamp, std::int32_t x0, std::int32_t x1,
                                       std::int32_t y0, std::int32_t y1, bool followed = false, bool preceded = false);

}  // namespace zelk::test
