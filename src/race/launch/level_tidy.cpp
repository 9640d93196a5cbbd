/*
 * Gives the fonts' glyph tables back, then their memory count, and empties the picture last
 * because both earlier steps still read its list.
 */
#include "race/launch/level_tidy.hpp"

#include <string>

#include "zelk/base/memory/memory_lists.hpp"

namespace zelk::race {

Status unload_game_fonts(gfx::GlyphStore& store, gfx::FontPicture& fonts) {
    if (fonts.list.block != 0) return Error::bad_input(std::string(memory::holding_a_block));
    gfx::release_glyph_tables_at(store, fonts.list);
    if (fonts.list.size != 0) memory::count_out(fonts.list.size);
    fonts = gfx::FontPicture{};
    return ok();
}

}  // namespace zelk::race
