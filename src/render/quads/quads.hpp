// The 2D quads: while a renderer that draws quads runs, solid rectangles and glyphs of held
// glyph tables drawn onto the screen are kept as pending quads (glyphs placed in the glyph atlas,
// palettes in the palette slots) instead of being written into the screen's pixels. Before
// anything else writes those pixels, the pending quads are rasterised into them, so that the
// pixels always hold what the frame drew, in its order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "draw_calls/frame_record/locked_pixels.hpp"
#include "draw_calls/frame_record/scratch.hpp"
#include "zelk/core/gfx/atlas.hpp"
#include "zelk/core/gfx/palette_slots.hpp"

namespace zelk::gfx::draw2d {

// Marks the layer set up for a renderer (rasterising what is pending and resetting the state
// first); quads are in use from then on when the renderer draws them.
void prepare_quads(bool backend_draws_quads);
// The running renderer tells whether it draws quads; counts only once the layer is set up.
void set_backend_draws_quads(bool draws);
bool quads_in_use();

// Quads on (the switch), in use, and this thread's recorder not set to direct 2D.
bool quads_wanted();

struct GlyphKey {
    std::uint64_t table_identity = 0;  // the table entry's generation
    std::uint32_t table = 0;
    std::uint32_t glyph = 0;
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

// A decoded glyph of the atlas; failed entries stay to refuse every later draw.
struct AtlasEntry {
    bool failed = false;
    GlyphCells glyph;
    std::optional<AtlasPlace> place;  // none for a glyph with no opaque cell
};

struct PendingQuad {
    std::shared_ptr<const AtlasEntry> entry;  // none for a solid rectangle
    SharedPaletteSlot palette;                // none for a direct-colour glyph or a rectangle
    std::uint32_t left_cut = 0, top_cut = 0;
    bool has_palette = false;
    std::uint32_t palette_column = 0, palette_row = 0;
    std::int32_t x = 0, y = 0;         // screen pixel of the visible part's top-left
    std::int32_t width = 0, rows = 0;  // visible size
    std::uint32_t atlas_x = 0, atlas_y = 0;
    bool solid = false;
    std::uint32_t colour = 0;
};

struct AtlasUpload {
    std::vector<std::uint8_t> cells;
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
};

// Adds one solid quad a rectangle (x, y, width, height) of the screen, all or none. False when
// quads are not wanted, the colour is 0xA5FF00FF, the stride or the screen's rows do not fit,
// a rectangle leaves the screen, or pending quads were made for another geometry.
struct QuadRect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const QuadRect&, const QuadRect&) = default;
};
bool surface_quads(const std::vector<QuadRect>& rects, std::uint32_t colour, std::int32_t stride);

// What glyph drawing hands over for a quad. The caller has checked the screen and the table.
struct GlyphQuadAsk {
    GlyphKey key;
    std::span<const std::uint8_t> record;
    std::uint32_t palette_flag = 0;
    std::uint32_t palette_address = 0;
    std::vector<std::uint8_t> palette;  // up to 1,024 bytes read at the address (palette flag 1)
    std::int32_t x = 0, y = 0;
    ClipRect clip;
    Scratch scratch;
    std::uint32_t words = 0, rows = 0;  // the screen's geometry
};
// The glyph as a pending quad, with the scratch a blit would leave; none when it must be blitted.
// A full atlas or full palette slots reset the state (at once, or when no quad is pending) and
// the glyph is tried once more.
std::optional<Scratch> glyph_as_quad(const GlyphQuadAsk& ask);

// Rasterises every pending quad into the screen's pixels and empties the list; a refused write
// stops the program with "the surface refused: {why}". The screen's pixels' write hook.
void gather_quad_pixels();
void gather_before_write(std::uint32_t offset, std::span<const std::uint8_t> bytes, std::string_view what);

// Replaces the whole quad state with a fresh one.
void reset_quads();

// What the renderer takes each frame: the pending quads, the atlas uploads, the palette slots
// used by this frame's quads and, among them, the slots whose palette the renderer has not been
// given yet (each palette goes up once, until its slot takes another).
struct TakenQuads {
    std::vector<PendingQuad> quads;
    std::vector<AtlasUpload> uploads;
    std::array<bool, palette_slot_count> used_slots{};
    std::vector<SharedPaletteSlot> palettes;
    std::uint32_t words = 0, rows = 0;
};
TakenQuads take_quads();
// Drops the pending quads of a frame whose pixels already hold them.
void drop_quads();

struct QuadCounters {
    std::uint64_t pending = 0;
    std::uint64_t solid_added = 0;
    std::uint64_t rasterised = 0;
    std::uint64_t glyphs_to_pixels = 0;
    std::uint64_t failed_entries = 0;
    std::uint64_t missing_palettes = 0;
    std::uint64_t atlas_full = 0;
    std::uint64_t resets = 0;
    std::uint64_t mismatches = 0;
};
QuadCounters quad_counters();
// Counts a mismatch report; gives whether the report is among the first 50 of the run.
bool count_mismatch();

}  // namespace zelk::gfx::draw2d
