// Drawing one glyph of a glyph table onto whatever the owner's surface lock names: the picture
// buffer, the screen's or a texture's locked pixels, or (with quads in use) a pending quad.
// Drawing onto the screen's pixels is noted in the frame's 2D list while noting is on.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/draw2d/draw_list.hpp"
#include "gfx/owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx::draw2d {

inline constexpr std::uint32_t nothing_to_draw_on = 0x80A19D97;
inline constexpr std::string_view surface_field = "the surface";

// What a surface lock names for drawing: kind 1 the picture buffer of its number, kind 0 the
// locked pixels of its handle, kind 2 nothing.
struct GlyphTarget {
    std::uint32_t kind = 2;
    std::uint32_t id = 0;  // the buffer number (kind 1) or the locked-pixels handle (kind 0)
};
GlyphTarget glyph_target(const SurfaceLock& lock);

// Whether drawing with this lock goes onto the screen's pixels and is noted (noting on).
bool notes_screen(const SurfaceLock& lock);

// Bytes at the offset of the view's pixels, measured against the view ("the surface" in the log).
Status write_view_bytes(const SurfaceView& view, std::uint64_t offset, std::span<const std::uint8_t> bytes);

// The pixel writer that glyph drawing hands to the blit. Any refused write stops the program
// with "the surface refused: {why}".
class SurfaceWriter {
  public:
    SurfaceWriter(GfxOwner& owner, GlyphTarget target, bool note_canvas);
    // Writes the bytes at the byte offset of the target (none to pixels while skip_pixels is set)
    // and copies them into the canvas copy when noting.
    void write_glyph_run(std::uint64_t offset, std::span<const std::uint8_t> bytes) const;
    bool skip_pixels = false;

  private:
    GfxOwner* owner_;
    GlyphTarget target_;
    SurfaceView view_;
    bool note_canvas_;
};

// Draws glyph n of the glyph table at the game address with its origin at (x, y). With the
// palette flag 1 a palette-indexed glyph takes its colours from the palette at the palette
// address. Sets the owner's scratch as the blit leaves it. Fails with the game error code
// 0x80A19D97 when the lock names nothing to draw on, else with what finding the record or
// blitting it gave (the scratch then keeps its value from before).
Status draw_glyph(std::uint32_t n, std::uint32_t table, std::int32_t x, std::int32_t y,
                  std::uint32_t palette_flag, std::uint32_t palette, GfxOwner& owner);

// draw_glyph with its own pixels (no palette) and the clip's right edge pulled in to at most
// `right_edge` (inclusive) while it draws, as a bar drawn to a part of its length; the clip is
// put back whatever the outcome.
Status draw_glyph_cut_at(std::uint32_t n, std::uint32_t table, std::int32_t x, std::int32_t y,
                         std::int32_t right_edge, GfxOwner& owner);

// Up to 1,024 bytes of the palette at a game address, read through the glyph sources: the whole
// 1,024 when they can be read at once, else byte by byte up to the first refused.
Bytes palette_bytes(GlyphStore& store, std::uint32_t address);

}  // namespace zelk::gfx::draw2d
