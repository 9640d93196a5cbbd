/*
 * Collects HUD polygons into one run of vertices and indices kept in the HUD record, so that
 * neighbours with the same texture kind reach the recorder together. The add step reads the
 * scratch polygon, checks that it fits, places a copy on the screen and appends it as a fan. When
 * the polygon can't join, the run is flushed first and the new kind's texture is set. The record's
 * two counts are the shared state: appending moves them on and flushing sets them to zero.
 */
#include "hud/batch/batch.hpp"

#include <cstring>
#include <string>

#include "draw_calls/states/states.hpp"
#include "hud/batch/placement.hpp"
#include "fatal/refuse.hpp"

namespace zelk::hud {
namespace {

namespace hr = race::hud_record;

Error bad(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Copied as raw bytes because the record is a byte store. Together with batch_vertex, which copies
// sizeof v bytes back, this needs ScreenVertex to be exactly hr::vertex_size bytes long.
void set_vertex(race::HudRecord& record, std::uint32_t i, const draw_calls::ScreenVertex& v) {
    std::uint8_t bytes[hr::vertex_size];
    std::memcpy(bytes, &v, sizeof bytes);
    record.put_bytes(hr::vertices + i * hr::vertex_size, bytes);
}

// The placement of the record's mode and the context's view or screen.
Placement placement_of(const race::HudStateRecord& state, const race::HudRecord& record, const HudContext& c) {
    Placement p;
    p.screen_width = c.screen_width;
    p.screen_height = c.screen_height;
    p.use_rect = c.use_rect;
    p.rect = c.rect;
    p.mode = record.u32(hr::placement_mode);
    p.hud_box = c.hud_box;
    p.view_layout = state.u32(state_view_layout);
    p.reference_width = record.f32(hr::reference_width);
    p.reference_height = record.f32(hr::reference_height);
    p.bar_start = record.f32(hr::bar_start);
    p.bar_length = record.f32(hr::bar_length);
    return p;
}

}  // namespace

draw_calls::ScreenVertex batch_vertex(const race::HudRecord& record, std::uint32_t i) {
    draw_calls::ScreenVertex v;
    const auto bytes = record.bytes(hr::vertices + i * hr::vertex_size, hr::vertex_size);
    std::memcpy(&v, bytes.data(), sizeof v);
    return v;
}

Status add_polygon(race::HudStateRecord& state, race::HudRecord& record, HudContext& context) {
    const std::uint32_t n = context.polygon->read()->vertex_count;
    if (n == 0 || n > polygon_room) return bad(bad_vertex_count);
    const std::uint32_t vertex_count = record.u32(hr::vertex_count);
    const std::uint32_t index_count = record.u32(hr::index_count);
    const std::int32_t pen_kind = record.i32(hr::pen_kind);
    // The limit looks at the vertices held before this polygon: with 100 held a polygon of 16
    // still joins and makes 116, with 101 held it starts a new run.
    const bool joins = pen_kind == record.i32(hr::batch_kind) && vertex_count < join_limit;
    // A polygon is cut into a fan from its first vertex; fewer than three vertices cover nothing.
    const std::uint32_t new_indices = n >= 3 ? 3 * (n - 2) : 0;
    // A joined batch must have at least six index slots free, even for a triangle that needs
    // three; the next check covers larger fans.
    if (joins && index_count >= hr::index_room - 5) return bad(past_batch);
    if (joins && index_count + new_indices > hr::index_room) return bad(past_batch);
    const std::uint32_t total = (joins || index_count == 0) ? vertex_count + n : n;
    if (total > hr::vertex_room) return bad(past_batch);

    std::array<draw_calls::ScreenVertex, polygon_room> polygon{};
    {
        // The placement works on this copy, so the scratch keeps its reference coordinates.
        auto scratch = context.scratch->read();
        std::copy_n(scratch->begin(), n, polygon.begin());
    }
    place_polygon(std::span(polygon.data(), n), placement_of(state, record, context));

    if (!joins) {
        // The old run must reach the recorder before the texture changes, or its triangles would
        // be recorded under the new kind's texture.
        flush_batch(*context.recorder, record);
        record.set_i32(hr::batch_kind, pen_kind);
        state.set_i32(state_batch_kind, pen_kind);
        // The cast turns a negative kind into a huge number, so this one comparison refuses both
        // ends before the kind is used as an index.
        if (static_cast<std::uint32_t>(pen_kind) >= kind_room) return bad(texture_past_slots);
        if (!context.kind_first_slots.empty())
            draw_calls::states::set_texture(*context.recorder, context.kind_first_slots[static_cast<std::size_t>(pen_kind)]);
    }
    // Read again because a flush above has set both counts to zero; the values taken at the top
    // would be stale.
    const std::uint32_t v = record.u32(hr::vertex_count);
    for (std::uint32_t i = 0; i < n; ++i) set_vertex(record, v + i, polygon[i]);
    std::uint32_t at = record.u32(hr::index_count);
    // Four vertices appended at v = 10 give the triangles 10, 11, 12 and 10, 12, 13, the six
    // indices counted as 3 * (4 - 2). One or two vertices add no index but still take vertex room.
    for (std::uint32_t i = 1; i + 1 < n; ++i)
        for (const std::uint32_t index : {v, v + i, v + i + 1})
            record.set_u16(hr::indices + 2 * at++, static_cast<std::uint16_t>(index));
    record.set_u32(hr::index_count, at);
    record.set_u32(hr::vertex_count, v + n);
    return ok();
}

void flush_batch(draw_calls::DrawRecorder& recorder, race::HudRecord& record) {
    const std::uint32_t vertex_count = record.u32(hr::vertex_count);
    const std::uint32_t triangles = record.u32(hr::index_count) / 3;
    for (std::uint32_t t = 0; t < triangles; ++t) {
        std::array<draw_calls::ScreenVertex, 3> fan{};
        bool inside = true;
        for (std::uint32_t k = 0; k < 3; ++k) {
            const std::uint32_t slot = 3 * t + k;
            if (slot >= hr::index_room) fatal::refuse("an index", "past the HUD's batch");
            const std::uint32_t index = record.u16(hr::indices + 2 * slot);
            if (index >= hr::vertex_room) fatal::refuse("a vertex", "past the HUD's batch");
            if (index >= vertex_count) inside = false;
            else fan[k] = batch_vertex(record, index);
        }
        // An index at or past the vertex count ends the hand-over: neither this triangle nor a
        // later one is recorded, yet the counts below are still cleared.
        if (!inside) break;
        draw_calls::states::note_fan(recorder, fan);
    }
    record.set_u32(hr::vertex_count, 0);
    record.set_u32(hr::index_count, 0);
}

}  // namespace zelk::hud
