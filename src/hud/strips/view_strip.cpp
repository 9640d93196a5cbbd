/*
 * Draws one textured strip of the screen by way of the scene's polygon code. The rectangle and
 * texture run go into the strip slots, are read back as four corners in the point table and are
 * clipped by race::flush_polygon_work; what is left goes to the recorder as a fan. The work record
 * and point table belong to the caller's records and are reused, so the clip state is set afresh
 * for each strip.
 */
#include "hud/strips/view_strip.hpp"

#include "draw_calls/states/states.hpp"
#include "fatal/refuse.hpp"
#include "scene/drawing/polygon_path.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::hud {

void StripSlots::apply(const SlotWrite& write) {
    // A slot is a byte offset, four to a word, so 71, the last one accepted, falls in word 17.
    if (write.slot > 71) fatal::refuse("a view strip's slot", "past the scene work's slots");
    words[write.slot / 4] = write.value;
}

std::array<SlotWrite, 12> strip_writes(std::int32_t x, std::int32_t w, std::int32_t y, std::int32_t h,
                                       std::int32_t v) {
    using namespace strip_slot;
    // The run spans 240 texels across and 50 rows down from v, the same 50 of 256 rows that
    // plate_band_rows gives a band.
    constexpr std::int32_t near = 8 * texel_one, far = 248 * texel_one, rows = 50 * texel_one;
    return {{{left, x},
             {right, x + w},
             {top, y},
             {bottom, y + h},
             {u0, near},
             {u0 + 4, far},
             {u0 + 8, far},
             {u0 + 12, near},
             {v0, v},
             {v0 + 4, v},
             {v0 + 8, v + rows},
             {v0 + 12, v + rows}}};
}

namespace {

float screen_f32(std::int32_t v) {
    return x87::Value(static_cast<double>(v)).f32();
}

// The screen's view as the view the strips are clipped to: its rectangle (width x height from x
// origin_x), and a projection that takes a point's view place (x, -y) to the screen place (x, y),
// so that a vertex the clipper makes on an edge lies where the edge is.
scene::ViewPlace screen_place(std::int32_t origin_x, std::uint32_t width, std::uint32_t height) {
    scene::ViewPlace place;
    const auto w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
    place.clip = {0, h, origin_x, origin_x + w};
    place.clip_f = {0.0f, static_cast<float>(h), static_cast<float>(origin_x), static_cast<float>(origin_x + w)};
    place.width = width;
    place.height = height;
    place.g = 1.0f;
    return place;
}

// The first texture-pool slot of the kind, as the fan step looks it up.
void resolve_kind(draw_calls::fans::TextureTables& tables, std::span<const std::int32_t> first_slots,
                  std::int32_t kind) {
    const auto k = static_cast<std::size_t>(kind);
    const std::int32_t slot = k < first_slots.size() ? first_slots[k] : -1;
    tables.by_kind[k] = slot;
    // The count must reach past the slot found: slot 5 gives 6, and a kind with no slot gives 0.
    tables.slots_in_use = slot >= 0 ? static_cast<std::uint32_t>(slot) + 1 : 0;
}

}  // namespace

Status draw_view_strip(StripContext& c, std::int32_t x, std::int32_t w, std::int32_t v, bool corner) {
    StripRecords& r = c.records;
    const std::int32_t y = r.table[0], h = r.table[1];
    StripSlots slots;
    {
        // The writes and the copy are made under one hold; the corners below are read from the
        // copy.
        auto held = r.slots.write();
        for (const SlotWrite& write : strip_writes(x, w, y, h, v)) held->apply(write);
        slots = *held;
    }
    std::int32_t kind = 0;
    {
        auto cell = c.polygon.write();
        // The kind stays in the cell, so later strips drawn without corner use it until the cell
        // is changed.
        if (corner) cell->strip_kind = static_cast<std::uint32_t>(plate_kind_first);
        kind = static_cast<std::int32_t>(cell->strip_kind);
    }
    r.alpha = 255;
    const std::uint32_t colour = 0xFFFFFFFF;  // the colour slot: -1

    scene::PointTable& points = *r.points;
    scene::PolygonWork& work = r.work;
    using namespace strip_slot;
    const float x0 = screen_f32(slots.at(left)), x1 = screen_f32(slots.at(right));
    const float y0 = screen_f32(slots.at(top)), y1 = screen_f32(slots.at(bottom));
    const std::array<std::array<float, 2>, 4> corners{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
    for (std::uint32_t k = 0; k < 4; ++k) {
        const auto [px, py] = corners[k];
        // The point carries both its view place, with y negated, and its screen place;
        // screen_place's projection makes the two agree.
        work.quad[k] = {0, px, px, -py, c.depth, py};
        const std::size_t e = scene::entry_at(k);
        namespace at = scene::layout;
        points.set_u32(e + at::point_index, scene::first_quad_index + k);
        points.set_u32(e + at::point_number, 0xFFFFFFFF);
        points.set_i32(e + at::uv0, slots.at(u0 + 4 * k));
        points.set_i32(e + at::uv0 + 4, slots.at(v0 + 4 * k));
        points.set_u32(e + at::colour, colour & 0xFFFFFF);
        points.set_u8(e + at::shade, 0xFF);
        points.set_u8(e + at::second_alpha, 0xFF);
    }
    // Five cells for four corners: the last repeats corner 0, so that the outline closes.
    for (std::uint32_t k = 0; k < 5; ++k) scene::set_list_cell(points, k, k % 4);
    work.vertex_count = 4;
    work.polygon_vertices = 4;
    work.next_clip_vertex = scene::first_extra_index;
    work.outcodes = 0;
    work.outcodes_done = 0;
    work.depth_scale = 1.0f;
    work.x_offset = work.y_offset = 0.0f;
    work.mirror = 0;
    work.cover_test = 0;
    work.tint = colour & 0xFFFFFF;
    work.layer_flags = {1, 0};

    // Clipping follows the view's own rectangle when there is one, while the report below gives
    // the whole screen's size either way.
    const scene::ViewPlace place = c.view ? screen_place(c.view->origin_x, c.view->width, c.view->height)
                                          : screen_place(0, c.screen_width, c.screen_height);
    Status drawn = race::flush_polygon_work(points, work, scene::ClipView{place, true, 0});
    // The count is read again after clipping: with fewer than three vertices left, the strip
    // succeeds and records nothing.
    if (drawn.ok() && work.vertex_count > 2) {
        r.settings.type = 6;
        r.settings.pre_pass = 0;
        work.layer_flags = {1, 0};
        work.layer_texture = {kind, -1};
        work.layer_clamp = {1, 0};
        // The fan step finds its texture through these tables, so the kind's slot is filled in
        // before the call.
        resolve_kind(*r.textures, c.kind_first_slots, kind);
        draw_calls::fans::SceneContext scene_context;
        scene_context.textures = r.textures.get();
        scene_context.type6_alpha = r.alpha;
        draw_calls::fans::ViewReport report;
        report.width = c.screen_width;
        report.height = c.screen_height;
        draw_calls::states::set_depth(c.recorder, 0);
        drawn = draw_calls::fans::polygon_to_fan({work, r.settings, points, scene_context, report}, c.recorder);
        if (drawn.ok()) draw_calls::states::set_depth(c.recorder, 1);
    }
    // Reached after a failure too, so the next user of the work record finds a white tint and no
    // outcodes from this strip.
    work.tint = 0xFFFFFF;
    work.outcodes = 0;
    work.outcodes_done = 0;
    work.next_clip_vertex = scene::first_extra_index;
    return drawn;
}

}  // namespace zelk::hud

namespace zelk::race {

Status flush_polygon_work(scene::PointTable& points, scene::PolygonWork& work, const scene::ClipView& view) {
    // An empty polygon is a success and nothing is collected. Otherwise collecting comes first,
    // because the texture coordinate step takes its result, and a failed collection returns before
    // build_polygon.
    if (work.vertex_count <= 0) return ok();
    scene::flush_polygon_texcoords(points, work, ZELK_TRY(scene::collect_polygon(points, work)));
    return scene::build_polygon(points, work, view);
}

}  // namespace zelk::race
