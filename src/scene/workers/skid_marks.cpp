/*
 * Walks the skid block's links in index order and turns each one that has an earlier sample and
 * passes the player mask into one quad, held in the path's shared work records. skid_point fills
 * one corner at a time; fogging, depth clipping and polygon building then run in that order, and
 * what is left is fanned into the recorder. The quad's vertex entries are set up once before the
 * loop, while its list cells and vertex counts are reset for each link.
 */
#include "scene/workers/skid_marks.hpp"

#include <bit>
#include <cstring>

#include "draw_calls/states/states.hpp"
#include "scene/drawing/clip.hpp"
#include "scene/project_point.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::scene::workers {
namespace {

Error skid_marks_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The 1024 links of 8 bytes fill 0..8191, so the points start at 8192; 2048 points of 12 bytes end
// at 32768, and the height lies 4 bytes past that.
constexpr std::size_t points_at = 8192, height_at = 32772;
constexpr std::uint32_t no_sample = 0xFFFF;
constexpr float skid_u = 0.96875f, skid_v = 0.03125f;

// Copying the bytes means the offset needs no alignment. No bounds are checked here, so link and
// point numbers must be tested before the call.
template <typename T>
T read(std::span<const std::uint8_t, skid_block_size> block, std::size_t at) {
    T v;
    std::memcpy(&v, block.data() + at, sizeof v);
    return v;
}

// The four vertex entries of a skid quad: quad vertices 8,193.., both layers' corner (u, v).
void set_up_quad_entries(PointTable& points) {
    for (std::uint32_t k = 0; k < 4; ++k) {
        const std::size_t at = entry_at(k);
        points.set_i32(at + layout::point_number, -1);
        points.set_u32(at + layout::point_index, first_quad_index + k);
        for (std::size_t uv : {layout::uv0, layout::uv1}) {
            points.set_f32(at + uv, skid_u);
            points.set_f32(at + uv + 4, skid_v);
        }
        points.set_u32(at + layout::lit_colour, 0);
        points.set_u32(at + layout::lit_colour + 4, 0);
        points.set_u32(at + layout::fog, 0x6000);
    }
}

void set_depth_writes(draw_calls::DrawRecorder& recorder, std::int32_t on) {
    draw_calls::states::set_state(recorder, on, draw_calls::state::depth_write);
}

}  // namespace

std::uint32_t view_player_mask(std::uint32_t game_mode, std::uint32_t view_byte, std::uint32_t race_view,
                               bool three_players) {
    if ((game_mode & ~2u) == 0) return 0xFFFFFFFF;
    std::uint32_t slot = view_byte;
    // The race's own value is taken whole, not cut to bit 0. View byte 3 without three players
    // gives 3 & 1 = 1, so mask 2; with three players it gives mask 8.
    if (view_byte == 4)
        slot = race_view;
    else if (!three_players)
        slot = view_byte & 1;
    return 1u << (slot & 31);
}

Status skid_point(std::span<const std::uint8_t, skid_block_size> block, SkidView& view, std::uint32_t n,
                  std::uint32_t vertex) {
    using x87::Value;
    if (n >= skid_points) return skid_marks_refused(skid_point_past);
    const std::size_t at = points_at + std::size_t{12} * n;
    ++view.points_read;
    const std::int32_t x = read<std::int32_t>(block, at), y = read<std::int32_t>(block, at + 4),
                       z = read<std::int32_t>(block, at + 8);
    const float height = read<float>(block, height_at);
    // One height serves all points of the block, and it is added before the turn, so it lifts
    // along the block's own y axis, not the view's.
    const double lifted = (Value(static_cast<double>(y)) + Value(static_cast<double>(height))).f64();
    double turned[3];
    x87::transform_vector(turned, view.view_matrix, true, static_cast<double>(x), lifted, static_cast<double>(z));
    PointRecord record;
    record.rotated_x = Value(turned[0]).f32();
    record.rotated_y = Value(turned[1]).f32();
    record.depth = Value(turned[2]).f32();
    // A point nearer than the limit is not projected and keeps a fresh record's screen fields; one
    // exactly at the limit is projected.
    if (record.depth >= view.near_depth) {
        const std::array<float, 2> screen = project_to_screen({record.rotated_x, record.rotated_y, record.depth},
                                                              view.path.view.place, view.flat, view.screen_distance);
        record.screen_x = screen[0];
        record.screen_y = screen[1];
    }
    PointRecord& quad = view.path.draw.work.quad[vertex - first_quad_index];
    // The whole record is replaced below, so the quad vertex's key has to be carried over first.
    record.key = quad.key;
    quad = record;
    return ok();
}

Status draw_skid_marks(std::span<const std::uint8_t, skid_block_size> block, SkidView& view) {
    if (view.skids_off) return ok();
    PolygonPath& path = view.path;
    PointTable& points = path.draw.points;
    PolygonWork& work = path.draw.work;
    set_up_quad_entries(points);
    work.layer_texture = {static_cast<std::int32_t>(skid_texture), static_cast<std::int32_t>(skid_texture)};

    // The link whose quad last reached the depth clip, and what its far points held then.
    std::uint32_t last = no_sample;
    PointRecord kept_near{}, kept_side{};
    for (std::uint32_t i = 0; i < skid_links; ++i) {
        const std::uint32_t b = read<std::uint16_t>(block, std::size_t{8} * i);
        // Must come before the range test, which would refuse 0xFFFF as a bad link.
        if (b == no_sample) continue;
        if (b >= skid_links) return skid_marks_refused(skid_link_past);
        // The player bits tested are those of the earlier sample b, not of i.
        if ((read<std::uint16_t>(block, std::size_t{8} * b + 6) & view.mask) == 0) continue;
        ZELK_TRY(skid_point(block, view, 2 * i, first_quad_index + 3));
        ZELK_TRY(skid_point(block, view, 2 * i + 1, first_quad_index + 2));
        // With i = 5 and b = 4, points 10 and 11 go to corners 3 and 2. If link 4 was the last one
        // clipped, its kept points become corners 0 and 1; otherwise points 8 and 9 are read.
        if (last == b) {
            work.quad[0] = kept_near;
            work.quad[1] = kept_side;
        } else {
            ZELK_TRY(skid_point(block, view, 2 * b, first_quad_index));
            ZELK_TRY(skid_point(block, view, 2 * b + 1, first_quad_index + 1));
        }
        // Copied before fogging and clipping, so the next link in a chain gets the points as
        // skid_point left them.
        const PointRecord far_near = work.quad[3], far_side = work.quad[2];
        work.vertex_count = 4;
        work.next_clip_vertex = first_extra_index;
        for (std::uint32_t c = 0; c < 4; ++c) set_list_cell(points, c, c);
        set_list_cell(points, 4, 0);
        work.polygon_vertices = 4;
        ZELK_TRY(fog_polygon(path));
        ZELK_TRY(clip_polygon_depth(path));
        // Set even when clipping leaves nothing to draw, since the kept points are still good for
        // the next link.
        last = i;
        kept_near = far_near;
        kept_side = far_side;
        if (work.vertex_count > 2) ZELK_TRY(build_polygon(points, work, path.view));
        if (work.vertex_count > 2) {
            work.colour = 0;
            set_depth_writes(path.recorder, 0);
            path.draw.settings.type = 3;
            // The mark is its second layer alone (the solid texel in black, as translucent as the
            // entries' flag byte): the base layer, opaque black, would draw every mark as a solid
            // black band.
            work.layer0_needed = 0;
            work.layer1_present = 1;
            // The status is held until the type and depth writes are set back, so a failed fan
            // does not leave them changed.
            const Status fanned = draw_calls::fans::polygon_to_fan(path.draw, path.recorder);
            path.draw.settings.type = 0;
            set_depth_writes(path.recorder, 1);
            ZELK_TRY(fanned);
        }
        work.colour = 0xFFFFFF;
    }
    return ok();
}

}  // namespace zelk::scene::workers
