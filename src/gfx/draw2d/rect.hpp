// Solid rectangles, rectangle outlines and horizontal lines in one colour of a palette: each
// shape is clipped against the owner's clip rectangle into byte runs of the locked surface (the
// picture buffer or locked pixels), its clipping is kept in the owner's scratch the way a glyph
// blit keeps it, and the colour's bytes are written, or solid pieces handed to the 2D quads.
// Drawing onto the screen's pixels is noted in the frame's 2D list while noting is on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gfx/draw2d/draw_list.hpp"
#include "gfx/owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

inline constexpr std::string_view unknown_depth = "a rectangle on a surface of an unknown depth";

using Rect = draw2d::FillShape;            // x, y, width, height
using SurfaceFormat = draw2d::DrawFormat;  // bits and bytes per pixel, stride

struct ByteRun {
    std::int32_t offset = 0;  // byte offset of the run's first pixel
    std::uint64_t count = 0;  // pixels
    friend bool operator==(const ByteRun&, const ByteRun&) = default;
};

// The result of clipping one shape. A field left empty was not worked out: the owner's scratch
// keeps its old value there.
struct ClipRuns {
    std::vector<std::uint32_t> pixel_offsets;
    std::optional<std::uint32_t> left_cut, visible_width, top_cut, visible_rows;
    std::uint32_t bits_per_pixel = 0;
    std::vector<ByteRun> runs;
};

// The colour's palette: a table of words, or (with none) the palette at a game address.
struct PaletteRef {
    std::optional<std::span<const std::uint32_t>> words;
    std::uint32_t address = 0;
};

Result<ClipRuns> rect_row_runs(const Rect& rect, const ClipRect& clip, const SurfaceFormat& format);
// rect_row_runs with the pixel offsets of its runs.
Result<ClipRuns> fill_rect_runs(const Rect& rect, const ClipRect& clip, const SurfaceFormat& format);
ClipRuns hline_runs(std::int32_t x, std::int32_t y, std::int32_t length, const ClipRect& clip,
                    const SurfaceFormat& format);
// One column: pixel offsets only.
ClipRuns vline_runs(std::int32_t x, std::int32_t y, std::int32_t length, const ClipRect& clip,
                    const SurfaceFormat& format);
// Top, bottom, left and right side.
std::array<ClipRuns, 4> box_runs(const Rect& rect, std::int32_t x_offset, std::int32_t y_offset,
                                 const ClipRect& clip, const SurfaceFormat& format);
std::vector<std::uint32_t> pixel_offsets(std::span<const ByteRun> runs, std::uint32_t bits_per_pixel);

// Entry `index` of the palette; one that cannot be read stops the program ("a palette entry").
std::uint32_t palette_entry(const PaletteRef& palette, GlyphStore& store, std::uint32_t index);
// 16 bits: the entry's low 2 bytes; 32 bits: its 4 bytes; any other depth: the index's byte.
draw2d::Bytes palette_colour_bytes(GlyphStore& store, std::uint32_t bits_per_pixel, std::uint32_t index,
                                   const PaletteRef& palette);

// Writes the runs (direct path).
void rect(const ClipRuns& clipped, std::span<const ByteRun> runs, std::uint32_t colour,
          const PaletteRef& palette, GfxOwner& owner);
// Writes the pixel offsets, as quads when it can.
void rect_via_quads(const ClipRuns& clipped, std::uint32_t colour, const PaletteRef& palette,
                    GfxOwner& owner);
// Bytes into the picture buffer of the number (flag 1) or the locked pixels of the handle.
Status write_screen_bytes(std::uint32_t picture_buffer_flag, std::uint32_t id, std::uint32_t offset,
                          std::span<const std::uint8_t> bytes, GfxOwner& owner);

// Fails with "a rectangle on a surface of an unknown depth" (drawing nothing) on a surface that
// is not of 8, 16 or 32 bits.
Status fill_rect(const Rect& rect, std::uint32_t colour, const PaletteRef& palette, GfxOwner& owner);
void draw_box(const Rect& rect, std::uint32_t colour, const PaletteRef& palette, GfxOwner& owner);
void draw_hline(std::int32_t x, std::int32_t y, std::int32_t length, std::uint32_t colour,
                const PaletteRef& palette, GfxOwner& owner);

}  // namespace zelk::gfx
