/*
 * Builds a tiny font inside the owner's glyph store, for tests that need real glyph look-ups. The
 * glyph table and the palette are assembled in local buffers, given room in the store and then
 * written there, and the returned face refers to both by their store indices.
 */
#include "font_fixture.hpp"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx::test_support {

namespace {

// A short-header record of a width x rows block of index 1.
std::vector<std::uint8_t> block(std::uint8_t yo, std::uint8_t width, std::uint8_t rows) {
    std::vector<std::uint8_t> record{0, yo, width, rows};
    // Each row is a run length, a skip of 0, the pixels and a closing 0, so a width of 3 gives 3,
    // 0, 1, 1, 1, 0. With no rows the header stands alone.
    for (std::uint8_t r = 0; r < rows; ++r) {
        record.insert(record.end(), {width, 0});
        record.insert(record.end(), width, 1);
        record.push_back(0);
    }
    return record;
}

}  // namespace

TinyFont add_tiny_font(GfxOwner& owner, std::uint32_t ink) {
    static ListFields list{0, 1u << 20, 64, 1u << 20};
    GlyphStore& store = owner.glyph_store;
    TinyFont font;
    const std::uint32_t glyphs = tiny_last - tiny_first + 1;
    std::vector<std::uint8_t> table(4 * glyphs);
    for (std::uint32_t n = 0; n < glyphs; ++n) {
        // Taken before the record is appended, so it is where that record will start, counted from
        // the start of the table.
        const auto offset = static_cast<std::uint32_t>(table.size());
        std::memcpy(table.data() + 4 * n, &offset, 4);
        const char c = static_cast<char>(tiny_first + n);
        const auto record = c == 'H'   ? block(tiny_h_top, 3, tiny_h_rows)
                            : c == '!' ? block(0, 2, 0)
                                       : block(0, 1, 1);
        table.insert(table.end(), record.begin(), record.end());
    }
    font.table = hold_glyph_table(store, list).value();
    std::vector<std::uint8_t> colours(1024, 0);
    // Byte 4 is entry 1, the one index the records use.
    store_colour(colours.data() + 4, ink);
    font.palette = hold_palette(store, list).value();
    if (!write_glyph_source(store, font.table, 0, table).ok() ||
        !write_glyph_source(store, font.palette, 0, colours).ok()) {
        std::abort();
    }
    font.face.first_char = tiny_first;
    font.face.last_char = tiny_last;
    font.face.flags = 0;
    font.face.glyph_table = font.table;
    font.face.palette = font.palette;
    return font;
}

}  // namespace zelk::gfx::test_support
