// Cutting the glyph cells of a font sheet into glyph records, and the glyph table those records
// are appended to: an index of 32-bit offsets followed by the records.
//
// Sheets are 8-bit (one palette index a pixel) or direct colour (one 32-bit colour a pixel).
// Records are short (8-bit sheets: byte header, byte runs and index pixels), long (direct
// colour: a marker of minus the bytes a pixel, u16 header fields, runs and pixels as wide as a
// packed pixel) or raw (the cell's pixels row by row, no header).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/core/gfx/pcx.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {

// A sheet's pixels, row y at y x pitch. The caller makes sure every pixel of width x height
// lies inside the span.
struct GlyphSheet {
    std::span<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t pitch = 0;
    std::uint32_t depth = 1;  // bytes a sheet pixel: 1 (palette indices) or 4 (colours)

    std::uint32_t at(std::int64_t x, std::int64_t y) const {
        const std::uint8_t* p = pixels.data() + y * pitch + x * depth;
        return depth == 1 ? *p : load_colour(p);
    }
    void set(std::int64_t x, std::int64_t y, std::uint32_t value) {
        std::uint8_t* p = pixels.data() + y * pitch + x * depth;
        if (depth == 1) {
            *p = static_cast<std::uint8_t>(value);
        } else {
            store_colour(p, value);
        }
    }
};

struct SheetColours {
    std::uint32_t background = 0;  // the four corners' value when all equal, else 0
    std::uint32_t boundary = 0;    // 8-bit: the first palette index of magenta, else the background
};
// Direct-colour sheets take magenta itself as the boundary; the palette is not looked at.
SheetColours sheet_colours(const GlyphSheet& sheet, const PaletteColours& palette);

// How the cells become records.
struct RecordForm {
    bool cut = true;                // false: raw records
    std::uint32_t pixel_bytes = 1;  // 1: short records of indices; 2 or 4: long records, packed pixels
    PixelLayout layout;             // packs a direct-colour sheet's colours
    bool soften = false;            // give each cell an alpha made from its colours first
};

struct CutGlyph {
    std::int32_t left = 0, top = 0, width = 0, height = 0;  // the record's rectangle
    std::vector<std::uint8_t> record;
    std::uint32_t warnings = 0;  // 1 skip, 2 count, 4 xo, 8 yo, 16 xs, 32 ys above 255
};

// Finds every cell row by row, makes its record and erases the record's rectangle to background.
Result<std::vector<CutGlyph>> cut_sheet(GlyphSheet& sheet, const SheetColours& colours,
                                        const RecordForm& form = {});

// The record of a rectangle of the sheet.
Result<CutGlyph> cut_record(const GlyphSheet& sheet, const SheetColours& colours, std::int32_t left,
                            std::int32_t top, std::int32_t width, std::int32_t height,
                            const RecordForm& form = {});

// The alpha of a colour-only cell: the cell of w x h at (left, top) and its surrounding lines
// have their blank pixels set to 0, then every pixel gains in its high nibble 3 for its own lit
// low nibble, 2 for each lit side neighbour and 1 for each lit corner neighbour.
Status soften_cell(GlyphSheet& sheet, const SheetColours& colours, std::int32_t left, std::int32_t top,
                   std::int32_t width, std::int32_t height);

// An alpha sheet's low nibbles become the high nibbles of the colour sheet's bytes, over the
// whole 32-bit words of the shorter of the two.
void merge_alpha_pairs(std::span<std::uint8_t> colour, std::span<const std::uint8_t> alpha);

// The four header fields read back from a cut record: xo, yo, xs, ys.
std::array<std::uint32_t, 4> record_header(std::span<const std::uint8_t> record);

// N offsets followed by the N records.
std::vector<std::uint8_t> table_block(const std::vector<CutGlyph>& glyphs);
// The old table's glyphs keep their numbers; the block's follow them.
Result<std::vector<std::uint8_t>> append_table(std::span<const std::uint8_t> old_table,
                                               std::span<const std::uint8_t> block);

}  // namespace zelk::gfx
