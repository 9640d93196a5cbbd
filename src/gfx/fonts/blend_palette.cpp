/*
 * Builds a typeface whose palette lies between those of two others, and loads or converts whole
 * palettes. The blend copies the base typeface into the spare slot, fills the store's blended
 * palette entry by entry and points the spare at it last.
 */
#include "gfx/fonts/blend_palette.hpp"

#include "draw_calls/frame_record/glyph_record.hpp"
#include "fatal/refuse.hpp"
#include "files/open/open_files.hpp"

namespace zelk::gfx {

namespace {

// The spare sits just past the numbered slots, so a slot number cannot reach it.
Typeface& chosen(GlyphStore& store, TypefaceSelector selector) {
    if (selector.spare) return store.typefaces[typeface_slots];
    if (selector.slot >= typeface_slots) fatal::refuse("gfx::blend_palette", "a typeface slot past 62");
    return store.typefaces[selector.slot];
}

}  // namespace

Status blend_palette(GlyphStore& store, std::uint32_t blend_mode, const PixelLayout& screen, std::uint32_t amount,
                     TypefaceSelector a, TypefaceSelector b) {
    const std::uint32_t low = amount & 0xFF;
    std::uint32_t m = low;
    if (blend_mode == 2) {
        // Eases the amount: 128 gives h = 191 and m = 113.
        const std::uint32_t h = 255 - (low * low >> 8);
        m = 255 - (h * h >> 8);
    }
    // Bit 8 of the amount picks the base: 0x140 moves from a towards b by 64, 0x40 from b towards
    // a.
    const bool a_is_base = (amount & 0x100) != 0;
    const TypefaceSelector base_selector = a_is_base ? a : b;
    const TypefaceSelector other_selector = a_is_base ? b : a;
    // This is a copy, as the base may be the spare itself, which is overwritten below.
    const Typeface base = chosen(store, base_selector);
    const std::uint32_t base_palette = base.palette;
    const std::uint32_t other_palette = other_selector.spare ? base_palette : chosen(store, other_selector).palette;
    Typeface& spare = store.typefaces[typeface_slots];
    if (blend_mode == 0) {
        spare = base;
        return ok();
    }
    // Checked before the spare is replaced, so this failure leaves it unchanged. A failed read in
    // the loop comes later, when the spare is already a copy of the base with the base's own
    // palette.
    if (base_palette == 0 || other_palette == 0) return Error::bad_input("a font without a palette");
    spare = base;
    for (std::uint32_t i = 0; i < 15; ++i) {
        const auto from = ZELK_TRY(read_glyph_source(store, base_palette, 4 * i, 4));
        const auto to = ZELK_TRY(read_glyph_source(store, other_palette, 4 * i, 4));
        const std::uint32_t c0 = unpack_colour(screen, load_colour(from.data()) & 0xFFFFFF);
        const std::uint32_t c1 = unpack_colour(screen, load_colour(to.data()) & 0xFFFFFF);
        // The top byte of the old entry is kept; only the three colour bytes are blended.
        std::uint32_t blended = store.blended_palette[i] & 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const std::int64_t x0 = (c0 >> (8 * c)) & 0xFF, x1 = (c1 >> (8 * c)) & 0xFF;
            const std::int64_t step = (x1 - x0) * std::int64_t{m};
            // Rounds down for both signs: from 10 to 5 with m = 128 the step is -640, which gives
            // -3 and a value of 7.
            const std::int64_t value = x0 + (step >= 0 ? step / 256 : -((-step + 255) / 256));
            blended |= (static_cast<std::uint32_t>(value) & 0xFF) << (8 * c);
        }
        store.blended_palette[i] = blended == 0 ? 0 : pack_colour(screen, blended);
    }
    spare.palette = blended_palette_address;
    return ok();
}

Result<std::array<std::uint8_t, 768>> load_install_palette() {
    std::array<std::uint8_t, 768> bytes{};
    const files::LoadResult loaded = ZELK_TRY(files::load_into("files\\d\\gfx\\install.pal", bytes));
    if (!loaded.opened || !loaded.ok) return game_error(0x80AF7445);
    return bytes;
}

void palette_to_pixels(const std::array<std::uint32_t, 256>& colours, std::array<std::uint32_t, 256>& pixels,
                       const PixelLayout& screen) {
    for (std::size_t i = 0; i < colours.size(); ++i) pixels[i] = colours[i] == 0 ? 0 : pack_colour(screen, colours[i]);
}

}  // namespace zelk::gfx
