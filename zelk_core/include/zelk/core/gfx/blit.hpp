// Drawing one run-coded glyph record onto a target described only by its pitch and depth: each
// run of pixels goes to a pixel writer; palette-indexed glyphs on 16- and 32-bit targets take
// their colours from a colour lookup.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::gfx {

// A palette index to a pixel word, or none.
using GlyphColourLookup = std::function<std::optional<std::uint32_t>(std::uint8_t)>;
// Writes bytes at a byte offset of the target.
using GlyphPixelWriter = std::function<void(std::uint64_t, std::span<const std::uint8_t>)>;

// Index i gives word i when i x 4 + 4 lies within the length in bytes.
struct PaletteLookup {
    const std::uint32_t* words = nullptr;
    std::size_t length = 0;
    std::optional<std::uint32_t> operator()(std::uint8_t index) const;
};

// Copies writes that end within the buffer; any other sets the overflow flag.
struct BufferWriter {
    std::span<std::uint8_t> bytes;
    bool overflow = false;
    void operator()(std::uint64_t offset, std::span<const std::uint8_t> run);
};

struct BlitTarget {
    std::int64_t pitch = 0;
    std::uint32_t bytes_per_pixel = 1;
    std::uint32_t bits_per_pixel = 8;
};

// The clip rectangle of a glyph blit (the same four fields as a locked surface's clip).
struct GlyphClip {
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;  // inclusive
};

struct GlyphExtent {
    std::int32_t skip_left = 0, drawn_width = 0, skip_top = 0, rows_drawn = 0;
};

namespace draw2d {

// Draws the record whose bytes start the span with its origin at (x, y).
Status blit_glyph(std::span<const std::uint8_t> record, std::int32_t x, std::int32_t y,
                  const GlyphColourLookup& lookup, bool palette_given, const BlitTarget& target,
                  const GlyphClip& clip, GlyphExtent& extent, const GlyphPixelWriter& writer);

}  // namespace draw2d

using draw2d::blit_glyph;

}  // namespace zelk::gfx
