// Drawing the text of a two-byte buffer (one character and its end, as the fixed-pitch printer
// hands each character over): only positions 0 and 1 are read.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/typefaces/typefaces_layout.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

using TwoByteText = std::array<std::uint8_t, 2>;

// Draws the buffer with the face through the sink; true when the overflow stop ended it (flag 2
// while measuring), false when done. A byte 14 or 15 where the text is read, or a text that does
// not end within its two bytes, fails with read_past_text; glyphs already drawn stay.
Result<bool> draw_two_byte_text(Typeface& face, const TwoByteText& text, std::int32_t x, std::int32_t y,
                                TextSink& sink);

}  // namespace zelk::gfx
