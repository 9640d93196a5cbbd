/*
 * Joins the picture owner's glyph store, scratch list and palette to the font code of `gfx`, with
 * the open screen's format taken from the window record. The builders fill the store's fonts list,
 * and `release_glyph_store` empties it again.
 */
#include "system/font_setup.hpp"

#include <fmt/format.h>

#include <array>
#include <string>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "gfx/fonts/blend_palette.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/memory_lists.hpp"

namespace zelk::system {

Status build_fonts(PictureOwner& picture, const shell::WindowRecord& window) {
    const gfx::FontScreen screen = gfx::font_screen(picture.gfx, window);
    return gfx::build_fonts(picture.gfx, picture.gfx.glyph_store, picture.font_scratch,
                            picture.font_scratch_kilobytes, screen);
}

Status build_front_end_fonts(PictureOwner& picture, const shell::WindowRecord& window) {
    ZELK_TRY(build_fonts(picture, window));
    // Checked after the build, since it is the filled store that shows which font has no glyphs.
    if (const std::optional<std::string_view> missing = gfx::font_without_glyphs(picture.gfx.glyph_store))
        return Error::bad_input(fmt::format("the font sheet {} is not there", *missing));
    return ok();
}

Status release_glyph_store(gfx::GlyphStore& store) {
    // The tables go first, because a block still in the list makes the next line refuse. Clearing
    // the record at the end leaves size 0, so a repeated call does not take the bytes off the
    // count twice.
    gfx::release_glyph_tables_at(store, store.fonts_list);
    if (store.fonts_list.block != 0) return Error::bad_input(std::string(memory::holding_a_block));
    if (store.fonts_list.size != 0) memory::count_out(store.fonts_list.size);
    store.fonts_list = {};
    store.fonts_palette = 0;
    return ok();
}

Status load_install_palette(PictureOwner& picture, const shell::WindowRecord& window) {
    auto bytes = gfx::load_install_palette();
    if (!bytes.ok()) {
        const Error& error = bytes.error();
        if (error.code == install_palette_unreadable) return Error::fatal(install_palette_unreadable, "");
        return Error::bad_input(error.text);
    }
    std::array<std::uint32_t, 256> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Each colour is three bytes, so colour 1 starts at byte 3; bytes 0x12, 0x34, 0x56 become
        // 0x123456.
        const std::uint8_t* rgb = bytes->data() + 3 * i;
        colours[i] = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
    }
    gfx::palette_to_pixels(colours, picture.install_palette, gfx::font_screen(picture.gfx, window).layout);
    return ok();
}

}  // namespace zelk::system
