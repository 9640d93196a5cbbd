// The tidy's steps over what a race's level load built beside the owners: the game fonts given
// back to the glyph store.
#pragma once

#include "draw_calls/frame_record/glyph_store.hpp"
#include "gfx/fonts/build_fonts.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {

// "unload game fonts": refused while the fonts' memory list holds a block ("a memory list holding
// a block"); otherwise every palette and glyph table charged to the list is released, the list's
// size is counted out and the font picture is left empty, so that the next race's fonts find the
// store's palettes free.
Status unload_game_fonts(gfx::GlyphStore& store, gfx::FontPicture& fonts);

}  // namespace zelk::race
