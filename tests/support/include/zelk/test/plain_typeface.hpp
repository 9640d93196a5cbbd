// The game font's typeface `slot` made in a graphics owner: one 2 x 2 glyph for every character
// from ' ' to 'Z' and a palette of one colour, enough for texts to be measured and drawn. The
// varied typeface's glyphs are 1 to 4 cells wide by their code, so that texts of one length but
// other characters draw differently.
#pragma once

#include <cstdint>
#include <vector>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "gfx/owner.hpp"
#include "zelk/base/error.hpp"
#include "zelk/demo/files/glyph_records.hpp"

namespace zelk::test {

inline Status make_typeface_of(gfx::GfxOwner& gfx, std::size_t slot, const std::vector<GlyphBytes>& glyphs) {
    gfx::ListFields list{0, 1u << 20, 64, 1u << 20};
    const std::uint32_t table = ZELK_TRY(gfx::hold_glyph_table(gfx.glyph_store, list));
    const std::uint32_t palette = ZELK_TRY(gfx::hold_palette(gfx.glyph_store, list));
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

inline Status make_plain_typeface(gfx::GfxOwner& gfx, std::size_t slot = 0) {
    return make_typeface_of(gfx, slot, std::vector<GlyphBytes>(64, short_glyph(0, 0, {{1, 1}, {1, 1}})));
}

inline Status make_varied_typeface(gfx::GfxOwner& gfx, std::size_t slot = 0) {
    std::vector<GlyphBytes> glyphs;
    for (int code = 32; code < 96; ++code)
        glyphs.push_back(short_glyph(0, 0, std::vector<std::vector<int>>(2, std::vector<int>(1 + code % 4, 1))));
    return make_typeface_of(gfx, slot, glyphs);
}

}  // namespace zelk::test
