// A tiny font and palette put into a gfx owner's glyph store: glyphs for ' ' to 'Z', where 'H'
// is a 3 x 4 block of palette index 1 drawn two rows down, '!' has no rows, and every other
// glyph is one pixel of index 1.
#pragma once

#include <cstdint>

#include "gfx/owner.hpp"

namespace zelk::gfx::test_support {

inline constexpr std::uint8_t tiny_first = 32;
inline constexpr std::uint8_t tiny_last = 90;
inline constexpr std::uint8_t tiny_h_top = 2;
inline constexpr std::uint8_t tiny_h_rows = 4;

struct TinyFont {
    std::uint32_t table = 0;
    std::uint32_t palette = 0;
    Typeface face;  // the font with its palette, kerning off
};

// Index 1 of the palette is ink; every other index is 0.
TinyFont add_tiny_font(GfxOwner& owner, std::uint32_t ink);

}  // namespace zelk::gfx::test_support
