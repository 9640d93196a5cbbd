// One view strip: a screen rectangle showing a band of 240 x 50 texels of a view car's name
// plate texture. A strip does not go through the HUD batch: its four corners become the polygon
// work's quad, which is clipped to the screen, its texels turned from fixed point and recorded as
// one fan, the road the scene's own polygons take.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "draw_calls/fans/polygon_to_fan.hpp"
#include "hud/batch/batch.hpp"
#include "scene/drawing/clip.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::hud {

inline constexpr std::int32_t plate_kind_first = 196, plate_kind_second = 197;
inline constexpr std::int32_t texel_one = 65536;  // 16.16

// One write into the strip slots: a slot number in bytes and its value.
struct SlotWrite {
    std::uint32_t slot = 0;
    std::int32_t value = 0;
    friend bool operator==(const SlotWrite&, const SlotWrite&) = default;
};

// The scene work's strip slots: slots 0..7 its two low words, 8..71 the slot words (the edges and
// the corners' texels). A slot past 71 stops the program.
struct StripSlots {
    std::array<std::int32_t, 18> words{};
    void apply(const SlotWrite& write);
    std::int32_t at(std::uint32_t slot) const { return words[slot / 4]; }
};
namespace strip_slot {
inline constexpr std::uint32_t left = 40, right = 44, top = 56, bottom = 60;
inline constexpr std::uint32_t u0 = 8, v0 = 24;  // corner k's u at u0 + 4k, v at v0 + 4k
}  // namespace strip_slot

// The twelve writes of a strip at x, y of w x h pixels whose texel rows start at v (16.16): the
// edges, then u 8 and 248 and v and v + 50 rows at the corners.
std::array<SlotWrite, 12> strip_writes(std::int32_t x, std::int32_t w, std::int32_t y, std::int32_t h,
                                       std::int32_t v);

// The view-strip table: words 0..3 the last placed strip (y, h, x, w in pixels), 4..9 the rows'
// reference y with the stage bar shown, 10..15 without it, 16..21 the rows' reference x.
using ViewStripTable = std::array<std::int32_t, 22>;

// What the strips draw with, kept by the frame owner: the slots, the point records and polygon
// work of the strip polygon, its polygon settings, the texture numbers the fan step resolves, the
// view-strip table (set by the race's view set-up) and the strip alpha word.
struct StripRecords {
    InlineSection<StripSlots> slots;
    std::unique_ptr<scene::PointTable> points = std::make_unique<scene::PointTable>();
    scene::PolygonWork work;
    scene::PolygonSettings settings;
    std::unique_ptr<draw_calls::fans::TextureTables> textures = std::make_unique<draw_calls::fans::TextureTables>();
    ViewStripTable table{};
    std::uint32_t alpha = 0;
    StripRecords() { points->set_u8(memory::point_table_ready_at, 1); }
};

// A strip's surroundings: the records, the polygon cell (its texture kind word), the recorder,
// the screen, the depth the strips lie at, the texture kinds' first slots, for the rows the view
// count, the two-view layout word, the hud_box option, the current view's overlay flags and
// whether the stage bar is shown, and the view they are clipped to.
struct StripContext {
    StripContext(StripRecords& strip_records, InlineSection<PolygonCell>& cell, draw_calls::DrawRecorder& to)
        : records(strip_records), polygon(cell), recorder(to) {}
    StripRecords& records;
    InlineSection<PolygonCell>& polygon;
    draw_calls::DrawRecorder& recorder;
    std::uint32_t screen_width = 800, screen_height = 600;
    float depth = 0.01f;
    std::span<const std::int32_t> kind_first_slots;
    std::uint32_t views = 1, two_view_layout = 0, hud_box = 0;
    std::uint32_t overlay_flags = 0;
    bool stage_bar_shown = false;
    // Whether the race writes the two pair texts the corner strips show (the place texts of game
    // mode 2, the panel's): without them the corners would be empty boxes, and are not drawn.
    bool pair_texts = false;
    // The scene's view as set for screen drawing, which the strips are clipped to; none: the
    // whole screen.
    std::optional<scene::ViewPlace> view;
};

// Draws one strip at x, w (pixels) with texel rows from v (16.16); y and h are the table's words 0
// and 1. The corner flag forces the first plate's texture kind. A strip clipped to nothing draws
// nothing and is done.
Status draw_view_strip(StripContext& context, std::int32_t x, std::int32_t w, std::int32_t v, bool corner);

}  // namespace zelk::hud

namespace zelk::race {

// Clips the polygon work's polygon (when it holds a vertex) against the view, with its texels
// turned from fixed point first: the clipper interpolates them as floats.
Status flush_polygon_work(scene::PointTable& points, scene::PolygonWork& work, const scene::ClipView& view);

}  // namespace zelk::race
