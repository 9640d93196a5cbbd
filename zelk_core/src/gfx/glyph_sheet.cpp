/*
 * Finds the glyphs drawn on a sheet, cuts each into a byte record and joins the records into
 * tables led by an index of offsets. cut_sheet scans the sheet, grows a rectangle round each patch
 * that isn't background, softens it if the form asks, passes it to cut_record and then erases it,
 * so the sheet is used up by the cutting. The colours from sheet_colours decide what counts as
 * blank throughout. table_block lays out the records, and append_table joins such a block to an
 * existing table by shifting the offsets of both.
 */
#include "zelk/core/gfx/glyph_sheet.hpp"

#include <algorithm>

namespace zelk::gfx {

namespace {

constexpr std::uint32_t magenta = 0x00FF00FF;

// Both colours count as blank inside a glyph, whereas cut_sheet takes only the background as empty
// when it looks for one.
bool blank(const SheetColours& colours, std::uint32_t pixel) {
    return pixel == colours.background || pixel == colours.boundary;
}

void put_field(std::vector<std::uint8_t>& out, std::uint32_t v, std::uint32_t bytes) {
    // Writes the low byte first and drops whatever doesn't fit the field. bytes must not exceed 4,
    // as a shift by 32 or more is undefined for this type.
    for (std::uint32_t i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_field(out, v, 4);
}

std::uint32_t get32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Reads four bytes without a length check, so callers test the size first.
    return load_colour(bytes.data() + at);
}

// One sheet pixel as a record stores it: the index byte, or the colour packed for the layout.
void put_pixel(std::vector<std::uint8_t>& out, std::uint32_t value, const RecordForm& form) {
    if (form.pixel_bytes == 1) {
        out.push_back(static_cast<std::uint8_t>(value));
    } else {
        put_field(out, pack_colour(form.layout, value), form.pixel_bytes);
    }
}

// The cropping of a rectangle to its ink.
struct InkBox {
    // Offsets of the ink from the rectangle's left and top, then the size of the ink.
    std::int32_t xo = 0, yo = 0, xs = 0, ys = 0;
};

// Crops blank rows from the top and bottom, then the blank columns that all remaining rows share.
// A wholly blank rectangle keeps its last row at no width: 10 by 8 gives offsets 10 and 7 and size
// 0 by 1.
template <typename Ink>
InkBox ink_box(std::int32_t width, std::int32_t height, Ink&& ink) {
    auto row_has_ink = [&](std::int32_t y) {
        for (std::int32_t x = 0; x < width; ++x)
            if (ink(x, y)) return true;
        return false;
    };
    InkBox box;
    // Every row but the last blank: the last row alone is the glyph.
    while (box.yo < height - 1 && !row_has_ink(box.yo)) ++box.yo;
    std::int32_t last = height - 1;
    while (last > box.yo && !row_has_ink(last)) --last;
    box.ys = last - box.yo + 1;
    // Both start at the full width and shrink to the smallest margin found in a row, so the widest
    // row on each side sets the box. If xo stays at width there was no ink, and subtracting both
    // margins would give a negative size.
    std::int32_t xo = width, trail = width;
    for (std::int32_t y = box.yo; y <= last; ++y) {
        std::int32_t lead = 0;
        while (lead < width && !ink(lead, y)) ++lead;
        std::int32_t tail = 0;
        while (tail < width && !ink(width - 1 - tail, y)) ++tail;
        xo = std::min(xo, lead);
        trail = std::min(trail, tail);
    }
    box.xo = xo;
    box.xs = xo >= width ? 0 : width - xo - trail;
    return box;
}

CutGlyph raw_record(const GlyphSheet& sheet, std::int32_t left, std::int32_t top, std::int32_t width,
                    std::int32_t height, const RecordForm& form) {
    CutGlyph glyph{left, top, width, height, {}, 0};
    // A width or height of 0 still yields one pixel, so a raw record is never empty.
    for (std::int32_t y = 0; y < std::max(height, 1); ++y)
        for (std::int32_t x = 0; x < std::max(width, 1); ++x)
            put_pixel(glyph.record, sheet.at(left + x, top + y), form);
    return glyph;
}

}  // namespace

SheetColours sheet_colours(const GlyphSheet& sheet, const PaletteColours& palette) {
    SheetColours colours;
    if (sheet.width > 0 && sheet.height > 0) {
        const std::int64_t r = sheet.width - 1, b = sheet.height - 1;
        const std::uint32_t c = sheet.at(0, 0);
        // The corners must all agree before their colour is taken as the background; otherwise the
        // default of SheetColours stays.
        if (sheet.at(r, 0) == c && sheet.at(r, b) == c && sheet.at(0, b) == c) colours.background = c;
    }
    if (sheet.depth != 1) {
        colours.boundary = magenta;
        return colours;
    }
    // Pixels of a sheet of depth 1 are palette indices, so the boundary has to be the index of the
    // first magenta entry. Without one it equals the background, and blank then tests a single
    // colour.
    colours.boundary = colours.background;
    for (std::uint32_t i = 0; i < palette.size(); ++i) {
        if (palette[i] == magenta) {
            colours.boundary = i;
            break;
        }
    }
    return colours;
}

Result<CutGlyph> cut_record(const GlyphSheet& sheet, const SheetColours& colours, std::int32_t left,
                            std::int32_t top, std::int32_t width, std::int32_t height,
                            const RecordForm& form) {
    if (!form.cut) return raw_record(sheet, left, top, width, height, form);
    CutGlyph glyph{left, top, width, height, {}, 0};
    auto ink = [&](std::int32_t x, std::int32_t y) { return !blank(colours, sheet.at(left + x, top + y)); };
    const InkBox box = ink_box(width, height, ink);
    // One-byte pixels use the short form with one-byte counts. In the long form counts are as wide
    // as a pixel, so the whole row part has one unit size.
    const bool long_form = form.pixel_bytes != 1;
    const std::uint32_t field = form.pixel_bytes;

    // Code the rows. In short records a skip or count of 256 or more stops the coding with a
    // warning; long fields have room for any sheet.
    std::vector<std::uint8_t> rows;
    bool stopped = false;
    std::int32_t last_trailing = 0;
    for (std::int32_t y = box.yo; y < box.yo + box.ys && !stopped; ++y) {
        std::int32_t x = 0, previous_end = 0;
        while (x < box.xs) {
            if (!ink(box.xo + x, y)) {
                ++x;
                continue;
            }
            std::int32_t run = 0;
            while (x + run < box.xs && ink(box.xo + x + run, y)) ++run;
            // The gap is measured from the end of the previous run, or from the box's left edge
            // for the first. With two blanks, three inked pixels, a blank and one more inked
            // pixel, the short form writes 3, 2, the three pixels, 1, 1, the pixel, and a closing
            // 0.
            const std::int32_t skip = x - previous_end;
            if (!long_form && (skip > 255 || run > 255)) {
                // Bit 1 reports a gap that is too long and bit 2 a run that is too long; if both
                // are, only the gap is reported.
                glyph.warnings |= skip > 255 ? 1 : 2;
                stopped = true;
                break;
            }
            put_field(rows, static_cast<std::uint32_t>(run), field);
            put_field(rows, static_cast<std::uint32_t>(skip), field);
            for (std::int32_t i = 0; i < run; ++i)
                put_pixel(rows, sheet.at(left + box.xo + x + i, top + y), form);
            x += run;
            previous_end = x;
        }
        // A run has at least one pixel, so a count of 0 can only mean the end of the row.
        if (!stopped) put_field(rows, 0, field);
        last_trailing = box.xs - previous_end;
    }
    const std::int32_t header[4] = {box.xo, box.yo, box.xs, box.ys};
    if (long_form) {
        // The marker is the negated pixel size, 0xFFFFFFFE for two bytes and 0xFFFFFFFC for four,
        // which record_header uses to tell the long form. With four 2-byte fields after it, the
        // rows start at byte 12.
        put32(glyph.record, 0u - form.pixel_bytes);
        for (std::int32_t value : header) put_field(glyph.record, static_cast<std::uint32_t>(value), 2);
        glyph.record.insert(glyph.record.end(), rows.begin(), rows.end());
        return glyph;
    }
    if (!stopped && last_trailing > 255) glyph.warnings |= 1;
    if (glyph.warnings != 0) {
        if (!stopped && rows.size() != 1)
            return Error::bad_input("a glyph whose last row ends in more than 255 blank pixels");
        // Replaces the whole glyph by an empty one: a header of no width and one row, then that
        // row's closing 0. The warnings tell the caller that this happened.
        glyph.record = {0, 0, 0, 1, 0};
        return glyph;
    }
    for (int i = 0; i < 4; ++i) {
        // Each header field has its own warning bit, 4, 8, 16 and 32 in order. Only the low byte
        // is stored, so a width of 300 is written as 44 along with warning 16.
        if (header[i] > 255) glyph.warnings |= 4u << i;
        glyph.record.push_back(static_cast<std::uint8_t>(header[i]));
    }
    glyph.record.insert(glyph.record.end(), rows.begin(), rows.end());
    return glyph;
}

Status soften_cell(GlyphSheet& sheet, const SheetColours& colours, std::int32_t left, std::int32_t top,
                   std::int32_t width, std::int32_t height) {
    if (sheet.depth != 1) return Error::bad_input("an alpha made for a sheet of components");
    // The work covers the rectangle and a ring one pixel wide round it, since softening spreads
    // ink outward by one pixel. That ring must lie on the sheet.
    const std::int64_t x0 = std::int64_t{left} - 1, y0 = std::int64_t{top} - 1;
    const std::int64_t x1 = std::int64_t{left} + width, y1 = std::int64_t{top} + height;  // inclusive
    if (x0 < 0 || y0 < 0 || x1 >= sheet.width || y1 >= sheet.height)
        return Error::bad_input("a glyph at the sheet's edge to be softened");
    // Blank pixels become 0 first, so that their low nibble doesn't count as lit in the pass
    // below.
    for (std::int64_t y = y0; y <= y1; ++y)
        for (std::int64_t x = x0; x <= x1; ++x)
            if (blank(colours, sheet.at(x, y))) sheet.set(x, y, 0);
    // Only low nibbles are tested and only high nibbles change, so one pass in place will do.
    auto lit = [&](std::int64_t x, std::int64_t y) {
        // Pixels beyond the ring count as unlit, so whatever is drawn next to this cell adds
        // nothing to it.
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && (sheet.at(x, y) & 0xF) != 0;
    };
    for (std::int64_t y = y0; y <= y1; ++y) {
        for (std::int64_t x = x0; x <= x1; ++x) {
            // The weights are 3 for the pixel, 2 for each side and 1 for each corner, at most 3 +
            // 8 + 4 = 15, which just fills the high nibble. A single lit pixel gets 48, its side
            // neighbours 32 and its corners 16.
            std::uint32_t a = lit(x, y) ? 3 : 0;
            a += 2 * (lit(x - 1, y) + lit(x + 1, y) + lit(x, y - 1) + lit(x, y + 1));
            a += lit(x - 1, y - 1) + lit(x + 1, y - 1) + lit(x - 1, y + 1) + lit(x + 1, y + 1);
            sheet.set(x, y, sheet.at(x, y) | a * 16);
        }
    }
    return ok();
}

// Glyphs come out in the order in which a scan by rows first meets them. An error ends the cutting
// at once, with the glyphs before it already erased from the sheet.
Result<std::vector<CutGlyph>> cut_sheet(GlyphSheet& sheet, const SheetColours& colours,
                                        const RecordForm& form) {
    const std::int64_t w = sheet.width, h = sheet.height;
    // The boundary colour counts as filled here when it differs from the background. A frame drawn
    // in it therefore widens the rectangle, and cut_record later crops it as blank and keeps the
    // margin in the record's offsets.
    auto filled = [&](std::int64_t x, std::int64_t y) {
        return x >= 0 && y >= 0 && x < w && y < h && sheet.at(x, y) != colours.background;
    };
    auto column_filled = [&](std::int64_t c, std::int64_t from, std::int64_t to) {
        for (std::int64_t r = from; r <= to; ++r)
            if (filled(c, r)) return true;
        return false;
    };
    auto row_filled = [&](std::int64_t r, std::int64_t from, std::int64_t to) {
        for (std::int64_t c = from; c <= to; ++c)
            if (filled(c, r)) return true;
        return false;
    };
    std::vector<CutGlyph> glyphs;
    for (std::int64_t y = 0; y < h; ++y) {
        for (std::int64_t x = 0; x < w; ++x) {
            if (!filled(x, y)) continue;
            std::int64_t left = x, top = y, right = x + 1, bottom = y + 1;
            // The four edges lie just outside the glyph and move out while they touch something
            // filled. A move of one edge lengthens the others, so this repeats until a full round
            // moves nothing. The corners are covered too, so pixels that touch only diagonally
            // belong to one glyph.
            for (bool moved = true; moved;) {
                moved = false;
                while (left >= 0 && column_filled(left, top, bottom)) --left, moved = true;
                while (top >= 0 && row_filled(top, left, right)) --top, moved = true;
                while (right < w && column_filled(right, top + 1, bottom)) ++right, moved = true;
                while (bottom < h && row_filled(bottom, left + 1, right)) ++bottom, moved = true;
            }
            // The edges are exclusive: a lone pixel at (5, 5) ends with 4 and 6 on both axes,
            // which gives left 5, top 5 and size 1 by 1.
            auto rect = std::array{static_cast<std::int32_t>(left + 1), static_cast<std::int32_t>(top + 1),
                                   static_cast<std::int32_t>(right - left - 1),
                                   static_cast<std::int32_t>(bottom - top - 1)};
            if (form.soften) {
                ZELK_TRY(soften_cell(sheet, colours, rect[0], rect[1], rect[2], rect[3]));
                // The cut must take in the ring that soften_cell has just filled, one pixel on
                // each side.
                rect = {rect[0] - 1, rect[1] - 1, rect[2] + 2, rect[3] + 2};
            }
            glyphs.push_back(ZELK_TRY(cut_record(sheet, colours, rect[0], rect[1], rect[2], rect[3], form)));
            // Without this erasing, the scan would meet the same glyph again at its next pixel.
            for (std::int64_t r = rect[1]; r < rect[1] + std::max(rect[3], 1); ++r)
                for (std::int64_t c = rect[0]; c < rect[0] + std::max(rect[2], 1); ++c)
                    sheet.set(c, r, colours.background);
        }
    }
    return glyphs;
}

void merge_alpha_pairs(std::span<std::uint8_t> colour, std::span<const std::uint8_t> alpha) {
    // Only whole groups of four bytes that both spans hold are merged. The low nibble of alpha
    // goes into the high nibble of colour, so 0x05 with 0x0C becomes 0xC5.
    const std::size_t bytes = std::min(colour.size(), alpha.size()) / 4 * 4;
    for (std::size_t i = 0; i < bytes; ++i)
        colour[i] = static_cast<std::uint8_t>(colour[i] | ((alpha[i] << 4) & 0xF0));
}

std::array<std::uint32_t, 4> record_header(std::span<const std::uint8_t> record) {
    std::array<std::uint32_t, 4> fields{};
    // At least 12 bytes are needed for the marker and its four 2-byte fields. Other records give
    // their first four bytes, and those under four bytes give zeros.
    if (record.size() >= 12 && get32(record, 0) >= 0xFFFFFFFCu) {
        for (std::size_t i = 0; i < 4; ++i)
            fields[i] = record[4 + 2 * i] | std::uint32_t{record[5 + 2 * i]} << 8;
    } else if (record.size() >= 4) {
        for (std::size_t i = 0; i < 4; ++i) fields[i] = record[i];
    }
    return fields;
}

std::vector<std::uint8_t> table_block(const std::vector<CutGlyph>& glyphs) {
    std::vector<std::uint8_t> block;
    // Offsets count from the start of the block, and the first equals the size of the index.
    // Records of 5 and 9 bytes get offsets 8 and 13.
    std::uint32_t offset = static_cast<std::uint32_t>(4 * glyphs.size());
    for (const CutGlyph& glyph : glyphs) {
        put32(block, offset);
        offset += static_cast<std::uint32_t>(glyph.record.size());
    }
    for (const CutGlyph& glyph : glyphs) block.insert(block.end(), glyph.record.begin(), glyph.record.end());
    return block;
}

Result<std::vector<std::uint8_t>> append_table(std::span<const std::uint8_t> old_table,
                                               std::span<const std::uint8_t> block) {
    if (old_table.empty()) return std::vector<std::uint8_t>(block.begin(), block.end());
    // The first record follows the index directly, so the first offset tells how long the index
    // is. 0 marks a table where that can't hold.
    auto index_size = [](std::span<const std::uint8_t> t) -> std::uint32_t {
        if (t.size() < 4) return 0;
        const std::uint32_t first = get32(t, 0);
        return first != 0 && first % 4 == 0 && first <= t.size() ? first : 0;
    };
    const std::uint32_t e = index_size(old_table), b = index_size(block);
    if (e == 0 || b == 0) return Error::bad_input("a glyph table whose first offset is not its index's size");
    std::vector<std::uint8_t> merged;
    // The result is the old index, the new index, the old records and the new records. Old records
    // move by the size of the new index, and new ones by the size of the whole old table. With an
    // old table of 22 bytes and an index of 8, joined to a block with an index of 4, old offset 8
    // becomes 12 and new offset 4 becomes 26.
    for (std::uint32_t i = 0; i < e; i += 4) put32(merged, get32(old_table, i) + b);
    for (std::uint32_t i = 0; i < b; i += 4)
        put32(merged, get32(block, i) + static_cast<std::uint32_t>(old_table.size()));
    merged.insert(merged.end(), old_table.begin() + e, old_table.end());
    merged.insert(merged.end(), block.begin() + b, block.end());
    return merged;
}

}  // namespace zelk::gfx
