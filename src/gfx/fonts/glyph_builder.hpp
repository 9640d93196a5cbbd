// The glyph sheet builder: reads a numbered series of font sheets into the picture buffer, cuts
// every cell into a glyph record and appends the records to one glyph table of the glyph store.
// Sheets may come as alpha and colour pairs, whose nibbles are merged before the cut.
#pragma once

#include <cstdint>
#include <string_view>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "gfx/owner.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {

struct SheetTarget {
    std::uint32_t table = 0;  // a glyph table's handle
    std::uint32_t size = 0;   // the table's bytes so far
    std::uint32_t bytes_per_pixel = 1;
    std::uint8_t second_of_pair = 0;  // 1 while a pair's alpha sheet waits in the buffer's second half
};

// Sheet flags.
inline constexpr std::uint32_t sheet_cut_records = 1;          // clear: cells are stored raw
inline constexpr std::uint32_t sheet_direct_colour = 1u << 1;  // set by the builder
inline constexpr std::uint32_t sheet_long_headers = 1u << 2;   // set by the builder
inline constexpr std::uint32_t sheet_one_file = 1u << 4;
inline constexpr std::uint32_t sheet_pairs = 1u << 5;

// Half of the picture buffer: a pair's alpha sheet waits at this offset.
inline constexpr std::size_t picture_half = 960'000;

struct SheetBuild {
    SheetTarget target;
    std::uint32_t flags = sheet_cut_records;
    std::uint32_t slot = 0;
    std::uint32_t layout_handle = 0;  // the pixel layout that packs direct-colour sheets
    PixelLayout screen_layout;        // what the screen's handle names
};

// The layout a pixel-layout handle names: the screen's (0xCD000000) or texture kind k's
// (0xCD000100 + k, k 0..4); "a pixel layout's handle that names none" otherwise.
Result<PixelLayout> layout_of_handle(const GfxOwner& owner, const PixelLayout& screen, std::uint32_t handle);

// Whether the series' first sheet (its slot 00) is there to be opened.
bool first_sheet_there(std::string_view path_template);

// Appends every glyph of the series named by the template to the target's table. A game error
// code comes back as an Error whose code is set.
Status glyph_builder(SheetBuild& build, std::string_view path_template, ListFields& table_list,
                     GfxOwner& owner, GlyphStore& store, ListFields& scratch);

}  // namespace zelk::gfx
