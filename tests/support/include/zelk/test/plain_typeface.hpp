// The game font's typeface `slot` made in a graphics owner: one 2 x 2 glyph for every character
// from ' ' to 'Z' and a palette of one colour, enough for texts to be measured and drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/fonts/glyph_store.hpp"
#include "gfx/owner.hpp"
#include "zelk/base/error.hpp"
#include "zelk/test/glyph_records.hpp"

namespace zelk::test {

inline Status make_plain_typeface(gfx::GfxOwner& gfx, std::size_t slot = 0) {
    gfx::ListFields list{0, 1u << 20, 64, 1u << 20};
    const std::uint32_t table = ZELK_TRY(gfx::hold_glyph_table(gfx.glyph_store, list));
    const std::uint32_t palette = ZELK_TRY(gfx::hold_palette(gfx.glyph_store, list));
    std::vector<GlyphBytes> glyphs(64, short_glyph(0, 0, {{1, 1}, {1, 1}}));
    ZELK_TRY(gfx::write_glyph_source(gfx.glyph_store, table, 0, glyph_table(glyphs)));
    ZELK_TRY(gfx::write_glyph_source(gfx.glyph_store, palette, 0, std::vector<std::uint8_t>(1024, 0xFF)));
    gfx::Typeface& face = gfx.glyph_store.typefaces[slot];
    face.glyph_table = table;
    face.palette = palette;
    face.first_char = 32;
    face.last_char = 90;
    face.flags = 0;
    return ok();
}

}  // namespace zelk::test
