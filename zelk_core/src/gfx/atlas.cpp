/*
 * Unpacks run-length glyph records into four-byte cells, and finds room for rectangles in a square
 * atlas by filling shelves from left to right. The two parts share no state.
 */
#include "zelk/core/gfx/atlas.hpp"

#include <algorithm>

namespace zelk::gfx {

namespace {

// Reads little-endian fields of `size` bytes from the record.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::optional<std::uint32_t> field(std::size_t size) {
        // The size is compared first so that the subtraction cannot wrap. A failed read leaves the
        // position where it was.
        if (bytes.size() < size || at > bytes.size() - size) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value |= std::uint32_t{bytes[at + i]} << (8 * i);
        at += size;
        return value;
    }
};

}  // namespace

std::optional<GlyphCells> decode_glyph_cells(std::span<const std::uint8_t> record) {
    Reader read{record};
    const auto first = read.field(4);
    if (!first) return std::nullopt;
    GlyphCells glyph;
    std::size_t field = 1;
    // Below the marker values, the word just read is itself the header, one byte for each of the
    // four numbers. Otherwise it is a marker, with 16-bit numbers after it and 4-byte fields in
    // the runs.
    if (*first < 0xFFFFFFFCu) {
        glyph.x_offset = record[0], glyph.y_offset = record[1];
        glyph.width = record[2], glyph.height = record[3];
    } else {
        if (*first == 0xFFFFFFFEu) return std::nullopt;  // 16-bit pixels have no cell form
        const auto xo = read.field(2), yo = read.field(2), xs = read.field(2), ys = read.field(2);
        // Testing the last number is enough: a failed read does not move on, so the reads after it
        // fail as well.
        if (!ys) return std::nullopt;
        glyph.x_offset = static_cast<std::int32_t>(*xo), glyph.y_offset = static_cast<std::int32_t>(*yo);
        glyph.width = *xs, glyph.height = *ys;
        glyph.direct = true;
        field = 4;
    }
    // Checked before the cells are allocated, with the product taken in 64 bits.
    if (glyph.width > atlas_glyph_side || glyph.height > atlas_glyph_side ||
        std::uint64_t{glyph.width} * glyph.height > atlas_glyph_cells)
        return std::nullopt;
    glyph.cells.assign(std::size_t{glyph.width} * glyph.height * 4, 0);
    for (std::uint32_t row = 0; row < glyph.height; ++row) {
        std::uint64_t column = 0;
        while (true) {
            const auto count = read.field(field);
            if (!count) return std::nullopt;
            if (*count == 0) break;
            const auto skip = read.field(field);
            if (!skip) return std::nullopt;
            // The skip counts from the end of the run before: count 2 and skip 3 at a row's start
            // fill columns 3 and 4.
            column += *skip;
            for (std::uint32_t i = 0; i < *count; ++i, ++column) {
                const auto pixel = read.field(field);
                if (!pixel) return std::nullopt;
                // Pixels beyond the width are dropped but still read, which keeps the next field
                // in step.
                if (column >= glyph.width) continue;
                std::uint8_t* cell = &glyph.cells[(std::size_t{row} * glyph.width + column) * 4];
                if (glyph.direct) {
                    // A gap pixel leaves its cell all zero, and so transparent.
                    if (*pixel == gap_word) continue;
                    cell[0] = static_cast<std::uint8_t>(*pixel);
                    cell[1] = static_cast<std::uint8_t>(*pixel >> 8);
                    cell[2] = static_cast<std::uint8_t>(*pixel >> 16);
                } else {
                    cell[2] = static_cast<std::uint8_t>(*pixel);
                    glyph.highest_index = std::max(glyph.highest_index, cell[2]);
                }
                cell[3] = 255;
                glyph.any_opaque = true;
            }
        }
    }
    return glyph;
}

std::optional<AtlasPlace> ShelfAtlas::place(std::uint32_t width, std::uint32_t height) {
    for (Shelf& shelf : shelves_) {
        // The first shelf that fits is taken, unless it is over twice the height asked for: a
        // height of 10 goes on shelves 10 to 20 high.
        if (height <= shelf.height && shelf.height <= 2 * height && shelf.used_width + width <= atlas_size) {
            const AtlasPlace at{shelf.used_width, shelf.y};
            shelf.used_width += width;
            return at;
        }
    }
    if (width > atlas_size || strip_height_ + height > atlas_size) return std::nullopt;
    // A new shelf gets the height of its first rectangle for good, and starts where the shelves so
    // far end.
    shelves_.push_back({strip_height_, height, width});
    const AtlasPlace at{0, strip_height_};
    strip_height_ += height;
    return at;
}

}  // namespace zelk::gfx
