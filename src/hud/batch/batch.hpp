// The HUD polygon batch: every HUD piece ends in one polygon of the reference screen, placed by
// the placement rules and appended to a run of vertices and triangles that share one texture
// kind. A polygon of another kind, or one arriving when the batch already holds more than 100
// vertices, first hands the batch to the frame's draw recorder as separate triangles.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "draw_calls/states/records.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/frame_cells.hpp"
#include "zelk/base/memory/hud_record.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::hud {

inline constexpr std::string_view bad_vertex_count = "a HUD polygon of 0 or too many vertices";
inline constexpr std::string_view past_batch = "a HUD polygon past the batch";
inline constexpr std::string_view texture_past_slots = "a HUD texture past g_kindFirstSlots";

inline constexpr std::uint32_t polygon_room = 16;  // vertices of one polygon
inline constexpr std::uint32_t join_limit = 101;   // a batch of more vertices takes no more
inline constexpr std::uint32_t kind_room = 1024;

// The HUD state word that keeps the batch's texture kind, and the view layout word.
inline constexpr std::size_t state_batch_kind = 512;
inline constexpr std::size_t state_view_layout = 492;

// The frame owner's HUD polygon cell: the vertex count of the polygon in the scratch, and the
// texture kind word of the view strips.
struct PolygonCell {
    std::uint32_t vertex_count = 0;
    std::uint32_t strip_kind = 0;
};
using VertexScratch = std::array<draw_calls::ScreenVertex, polygon_room>;

// What every HUD piece draws with: the view it belongs to (or the whole screen), the view
// rectangle, the polygon cell and scratch, the recorder, the screen size, the texture kinds'
// first slots (empty when absent) and the hud_box option.
struct HudContext {
    bool has_view = false;
    std::uint32_t view = 0;
    bool has_car = false;
    std::uint32_t car = 0;
    std::uint32_t use_rect = 0;
    std::array<std::uint32_t, 4> rect{};
    InlineSection<PolygonCell>* polygon = nullptr;
    InlineSection<VertexScratch>* scratch = nullptr;
    draw_calls::DrawRecorder* recorder = nullptr;
    std::uint32_t screen_width = 800, screen_height = 600;
    std::span<const std::int32_t> kind_first_slots;
    std::uint32_t hud_box = 0;
};

// Places the scratch polygon and appends it to the batch.
Status add_polygon(race::HudStateRecord& state, race::HudRecord& record, HudContext& context);

// Hands the batch to the recorder as fans of three and empties it (its texture kind stays).
void flush_batch(draw_calls::DrawRecorder& recorder, race::HudRecord& record);

// The batch's vertex i.
draw_calls::ScreenVertex batch_vertex(const race::HudRecord& record, std::uint32_t i);

}  // namespace zelk::hud
