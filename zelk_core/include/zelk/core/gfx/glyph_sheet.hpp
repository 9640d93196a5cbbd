// Cutting the glyph cells of an 8-bit font sheet into run-coded glyph records, and the glyph
// table those records are appended to: an index of 32-bit offsets followed by the records.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/core/gfx/pcx.hpp"

namespace zelk::gfx {

// An 8-bit sheet: one palette index a pixel, row y at y x pitch.
struct IndexSheet {
    std::span<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t pitch = 0;
    std::uint8_t at(std::int64_t x, std::int64_t y) const { return pixels[y * pitch + x]; }
};

struct SheetColours {
    std::uint32_t background = 0;  // the four corners' value when all equal, else 0
    std::uint32_t boundary = 0;    // the first palette index of magenta, else the background
};
SheetColours sheet_colours(const IndexSheet& sheet, const PaletteColours& palette);

struct CutGlyph {
    std::int32_t left = 0, top = 0, width = 0, height = 0;  // the cell
    std::vector<std::uint8_t> record;
    std::uint32_t warnings = 0;  // 1 skip, 2 count, 4 xo, 8 yo, 16 xs, 32 ys above 255
};

// Finds every cell row by row, cuts its record and erases the cell to background.
Result<std::vector<CutGlyph>> cut_sheet(IndexSheet& sheet, const SheetColours& colours);

// The short record of a rectangle of the sheet.
Result<CutGlyph> cut_record(const IndexSheet& sheet, const SheetColours& colours, std::int32_t left,
                            std::int32_t top, std::int32_t width, std::int32_t height);

// N offsets followed by the N records.
std::vector<std::uint8_t> table_block(const std::vector<CutGlyph>& glyphs);
// The old table's glyphs keep their numbers; the block's follow them.
Result<std::vector<std::uint8_t>> append_table(std::span<const std::uint8_t> old_table,
                                               std::span<const std::uint8_t> block);

}  // namespace zelk::gfx
