// The font set-up: cuts the palette sheet and the four fonts with the glyph sheet builder and
// gives the typeface slots their palettes and glyph tables; and the font picture, built from
// alpha and colour pairs with two palettes of 16 colours at 16 alpha levels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "gfx/fonts/glyph_builder.hpp"
#include "gfx/owner.hpp"
#include "gfx/screen/window_record.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {

// What the font set-up needs of the open screen.
struct FontScreen {
    std::uint32_t bytes_per_pixel = 4;
    PixelLayout layout;
};

// The open screen of the window record as the font set-up reads it.
FontScreen font_screen(const GfxOwner& owner, const shell::WindowRecord& window);

// Grows a list by kilobytes x bytes a pixel x 1,024 bytes and makes all of it free.
void grow_font_list(ListFields& list, std::uint32_t kilobytes, std::uint32_t bytes_per_pixel);

// Writes the last sheet's 256 decoded palette colours, packed into the layout the handle names
// (a colour of 0 stays 0), into a held palette; nothing for a direct-colour sheet or address 0.
Status palette_pixel_layout(GlyphStore& store, const GfxOwner& owner, const PixelLayout& screen,
                            std::uint32_t layout_handle, std::uint32_t address);

// The build's own failures carry their message into the log beside the code.
inline constexpr std::string_view fonts_already_built = "fonts already built";
inline constexpr std::string_view font_picture_without_glyphs = "the font picture's sheets gave no glyph";

// Fails with 0x80A48020 (fonts_already_built) while the fonts' palette is set (the fonts are built).
Status build_fonts(GfxOwner& owner, GlyphStore& store, ListFields& scratch, std::uint32_t scratch_kilobytes,
                   const FontScreen& screen);

// The first font whose glyph table holds nothing (its sheet 00 was not there when the fonts were
// built), by that sheet's name; none when every font has its glyphs.
std::optional<std::string_view> font_without_glyphs(GlyphStore& store);

// The font picture's fields: its memory list, the texture kind it is built for and six typeface
// records. The first record's palette and glyph table are palette 1 and the fnt22 table.
struct FontPicture {
    ListFields list;
    std::uint32_t kilobytes = 0;
    std::uint32_t texture_kind = 0;  // 0xCC000000 + k, k 0..4, or 0 for none
    std::uint32_t palette_2 = 0;
    std::array<Typeface, 6> faces{};

    std::uint32_t palette_1() const { return faces[0].palette; }
    std::uint32_t table() const { return faces[0].glyph_table; }
};

inline constexpr std::uint32_t first_texture_kind = 0xCC000000;

// The sheets of files\d\fnt\fnt22_00.pcx as pairs; palette 1 gets the sheet's 16 colours at 16
// alpha levels, palette 2 the same colours brightened. Sheets of no glyph fail with 0x80E48062
// (font_picture_without_glyphs).
Status build_font_picture(FontPicture& picture, GfxOwner& owner, GlyphStore& store, ListFields& scratch,
                          std::uint32_t scratch_kilobytes, const FontScreen& screen);

}  // namespace zelk::gfx
