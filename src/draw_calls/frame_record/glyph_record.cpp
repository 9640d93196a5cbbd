/*
 * Moves a table's source on to glyph n's record through the offsets the table begins with.
 */
#include "draw_calls/frame_record/glyph_record.hpp"

namespace zelk::gfx {

Result<GlyphSource> glyph_record(GlyphStore& store, std::uint32_t target_kind, std::uint32_t table,
                                 std::uint32_t n) {
    if (target_kind == target_kind_none) return game_error(0x80A19D97);
    if (table == 0) return game_error(0x80A7DF31);
    GlyphSource source = ZELK_TRY(glyph_source(store, table));
    const auto first = source_word(source, 0);
    if (!first) return Error::bad_input("a glyph table");
    // The first offset is also the byte length of the offset list: 40 means ten glyphs, so n = 10
    // is refused.
    if (n >= *first / 4) return game_error(0x80A7DF32);
    const auto offset = source_word(source, std::uint64_t{n} * 4);
    if (!offset) return Error::bad_input("a glyph table's offset");
    source.offset += *offset;
    return source;
}

}  // namespace zelk::gfx
