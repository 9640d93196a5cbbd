// What the menu drawing steps draw with: the text ids' texts, the game's text buffer a looked-up
// text is copied into, the menus' shared text buffer, the drawing sink, and the menu glyph table
// that item glyphs and button pieces come from.
#pragma once

#include <cstdint>

#include "gfx/typefaces/typefaces_game_text.hpp"
#include "gfx/typefaces/typefaces_layout.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::screens {

struct DrawContext {
    const string_table::TextContext& texts;
    gfx::GameTextBuffer& game_text;
    PlainBuffer<256>& shared_text;
    gfx::TextSink& sink;
    std::uint32_t glyph_table = 0;
};

}  // namespace zelk::screens
