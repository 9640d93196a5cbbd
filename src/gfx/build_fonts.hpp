// The glyph sheet builder over a numbered series of 8-bit font sheets, and the font set-up that
// cuts the palette sheet and the four fonts and gives the typeface slots their palettes and
// glyph tables.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/glyph_store.hpp"
#include "gfx/owner.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {

struct SheetTarget {
    std::uint32_t table = 0;  // a glyph table's handle
    std::uint32_t size = 0;   // the table's bytes so far
    std::uint32_t bytes_per_pixel = 1;
    std::uint8_t second_of_pair = 0;
};

inline constexpr std::uint32_t sheet_cut_records = 1;
inline constexpr std::uint32_t sheet_one_file = 1u << 4;
inline constexpr std::uint32_t sheet_pairs = 1u << 5;

struct SheetBuild {
    SheetTarget target;
    std::uint32_t flags = sheet_cut_records;
    std::uint32_t slot = 0;
};

// Appends every glyph of the series named by the template to the target's table.
Status glyph_builder(SheetBuild& build, std::string_view path_template, ListFields& table_list, GfxOwner& owner,
                     GlyphStore& store, ListFields& scratch);

// What the font set-up needs of the open screen.
struct FontScreen {
    std::uint32_t bytes_per_pixel = 4;
    PixelLayout layout;
};

// Grows a list by kilobytes x bytes a pixel x 1,024 bytes and makes all of it free.
void grow_font_list(ListFields& list, std::uint32_t kilobytes, std::uint32_t bytes_per_pixel);

Status build_fonts(GfxOwner& owner, GlyphStore& store, ListFields& scratch, std::uint32_t scratch_kilobytes,
                   const FontScreen& screen);

}  // namespace zelk::gfx
