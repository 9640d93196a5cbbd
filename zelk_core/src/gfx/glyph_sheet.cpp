#include "zelk/core/gfx/glyph_sheet.hpp"

#include <algorithm>

#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {

namespace {

constexpr std::uint32_t magenta = 0x00FF00FF;

bool blank(const SheetColours& colours, std::uint8_t pixel) {
    return pixel == colours.background || pixel == colours.boundary;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t get32(std::span<const std::uint8_t> bytes, std::size_t at) { return load_colour(bytes.data() + at); }

}  // namespace

SheetColours sheet_colours(const IndexSheet& sheet, const PaletteColours& palette) {
    SheetColours colours;
    if (sheet.width > 0 && sheet.height > 0) {
        const std::int64_t r = sheet.width - 1, b = sheet.height - 1;
        const std::uint8_t c = sheet.at(0, 0);
        if (sheet.at(r, 0) == c && sheet.at(r, b) == c && sheet.at(0, b) == c) colours.background = c;
    }
    colours.boundary = colours.background;
    for (std::uint32_t i = 0; i < palette.size(); ++i) {
        if (palette[i] == magenta) {
            colours.boundary = i;
            break;
        }
    }
    return colours;
}

Result<CutGlyph> cut_record(const IndexSheet& sheet, const SheetColours& colours, std::int32_t left,
                            std::int32_t top, std::int32_t width, std::int32_t height) {
    CutGlyph glyph{left, top, width, height, {}, 0};
    auto ink = [&](std::int32_t x, std::int32_t y) { return !blank(colours, sheet.at(left + x, top + y)); };
    auto row_has_ink = [&](std::int32_t y) {
        for (std::int32_t x = 0; x < width; ++x)
            if (ink(x, y)) return true;
        return false;
    };
    std::int32_t yo = 0;
    while (yo < height - 1 && !row_has_ink(yo)) ++yo;
    std::int32_t last = height - 1;
    while (last > yo && !row_has_ink(last)) --last;
    const std::int32_t ys = last - yo + 1;
    std::int32_t xo = width, trail = width;
    for (std::int32_t y = yo; y <= last; ++y) {
        std::int32_t lead = 0;
        while (lead < width && !ink(lead, y)) ++lead;
        std::int32_t tail = 0;
        while (tail < width && !ink(width - 1 - tail, y)) ++tail;
        xo = std::min(xo, lead);
        trail = std::min(trail, tail);
    }
    const std::int32_t xs = xo >= width ? 0 : width - xo - trail;

    // Code the rows; a skip or count of 256 or more stops the coding with a warning.
    std::vector<std::uint8_t> rows;
    bool stopped = false;
    std::int32_t last_trailing = 0;
    for (std::int32_t y = yo; y <= last && !stopped; ++y) {
        std::int32_t x = 0, previous_end = 0;
        while (x < xs) {
            if (!ink(xo + x, y)) {
                ++x;
                continue;
            }
            std::int32_t run = 0;
            while (x + run < xs && ink(xo + x + run, y)) ++run;
            const std::int32_t skip = x - previous_end;
            if (skip > 255 || run > 255) {
                glyph.warnings |= skip > 255 ? 1 : 2;
                stopped = true;
                break;
            }
            rows.push_back(static_cast<std::uint8_t>(run));
            rows.push_back(static_cast<std::uint8_t>(skip));
            for (std::int32_t i = 0; i < run; ++i) rows.push_back(sheet.at(left + xo + x + i, top + y));
            x += run;
            previous_end = x;
        }
        if (!stopped) rows.push_back(0);
        last_trailing = xs - previous_end;
    }
    if (!stopped && last_trailing > 255) glyph.warnings |= 1;
    if (glyph.warnings != 0) {
        if (!stopped && rows.size() != 1)
            return Error::bad_input("a glyph whose last row ends in more than 255 blank pixels");
        glyph.record = {0, 0, 0, 1, 0};
        return glyph;
    }
    const std::int32_t header[4] = {xo, yo, xs, ys};
    for (int i = 0; i < 4; ++i) {
        if (header[i] > 255) glyph.warnings |= 4u << i;
        glyph.record.push_back(static_cast<std::uint8_t>(header[i]));
    }
    glyph.record.insert(glyph.record.end(), rows.begin(), rows.end());
    return glyph;
}

Result<std::vector<CutGlyph>> cut_sheet(IndexSheet& sheet, const SheetColours& colours) {
    const std::int64_t w = sheet.width, h = sheet.height;
    auto filled = [&](std::int64_t x, std::int64_t y) {
        return x >= 0 && y >= 0 && x < w && y < h && sheet.at(x, y) != colours.background;
    };
    std::vector<CutGlyph> glyphs;
    for (std::int64_t y = 0; y < h; ++y) {
        for (std::int64_t x = 0; x < w; ++x) {
            if (!filled(x, y)) continue;
            std::int64_t left = x, top = y, right = x + 1, bottom = y + 1;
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
            for (bool moved = true; moved;) {
                moved = false;
                while (left >= 0 && column_filled(left, top, bottom)) --left, moved = true;
                while (top >= 0 && row_filled(top, left, right)) --top, moved = true;
                while (right < w && column_filled(right, top + 1, bottom)) ++right, moved = true;
                while (bottom < h && row_filled(bottom, left + 1, right)) ++bottom, moved = true;
            }
            const std::int32_t cell_w = static_cast<std::int32_t>(right - left - 1);
            const std::int32_t cell_h = static_cast<std::int32_t>(bottom - top - 1);
            glyphs.push_back(ZELK_TRY(cut_record(sheet, colours, static_cast<std::int32_t>(left + 1),
                                                 static_cast<std::int32_t>(top + 1), cell_w, cell_h)));
            for (std::int64_t r = top + 1; r < top + 1 + std::max(cell_h, 1); ++r)
                for (std::int64_t c = left + 1; c < left + 1 + std::max(cell_w, 1); ++c)
                    sheet.pixels[r * sheet.pitch + c] = static_cast<std::uint8_t>(colours.background);
        }
    }
    return glyphs;
}

std::vector<std::uint8_t> table_block(const std::vector<CutGlyph>& glyphs) {
    std::vector<std::uint8_t> block;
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
    auto index_size = [](std::span<const std::uint8_t> t) -> std::uint32_t {
        if (t.size() < 4) return 0;
        const std::uint32_t first = get32(t, 0);
        return first != 0 && first % 4 == 0 && first <= t.size() ? first : 0;
    };
    const std::uint32_t e = index_size(old_table), b = index_size(block);
    if (e == 0 || b == 0) return Error::bad_input("a glyph table whose first offset is not its index's size");
    std::vector<std::uint8_t> merged;
    for (std::uint32_t i = 0; i < e; i += 4) put32(merged, get32(old_table, i) + b);
    for (std::uint32_t i = 0; i < b; i += 4)
        put32(merged, get32(block, i) + static_cast<std::uint32_t>(old_table.size()));
    merged.insert(merged.end(), old_table.begin() + e, old_table.end());
    merged.insert(merged.end(), block.begin() + b, block.end());
    return merged;
}

}  // namespace zelk::gfx
