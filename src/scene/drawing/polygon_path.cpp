/*
 * Carries one polygon from its vertex entries to the fan builder, with the whole sequence driven
 * by emit_polygon. The steps share the point table and the polygon work: a ring of list cells
 * names the current vertices, and steps collect it afresh where they need it, because a clip can
 * change it. Texture coordinates and fog are set before clipping, so the clip works on entries
 * that already carry them. A polygon wholly outside, or cut below three vertices, ends early with
 * success.
 */
#include "scene/drawing/polygon_path.hpp"

#include <span>

#include "scene/view_cuts.hpp"

namespace zelk::scene {

namespace {

Error polygon_path_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The span points into the list itself, so the list must outlive it.
std::span<const std::uint32_t> entries_of(const SlotList& list) {
    return {list.slots.data(), list.count};
}

}  // namespace

Status resolve_polygon_points(PolygonPath& path) {
    const SlotList list = ZELK_TRY(collect_polygon(path.draw.points, path.draw.work));
    return polygon_point_indexes(path.draw.points, path.draw.work, entries_of(list), path.scene, path.far.far_depth);
}

float texcoord_of_fixed(std::int32_t fixed) {
    // The division is done in double, which holds the integer exactly, so rounding happens once,
    // on the way to float: 25165824 gives 1.5.
    return fixed == 0 ? 0.0f : static_cast<float>(fixed / 16777216.0);
}

void flush_polygon_texcoords(PointTable& points, const PolygonWork& work, const SlotList& list) {
    for (std::uint32_t layer = 0; layer < 2; ++layer) {
        if (work.layer_flags[layer] == 0) continue;
        const std::size_t pair = layer == 0 ? layout::uv0 : layout::uv1;
        for (std::uint32_t i = 0; i < list.count; ++i)
            for (std::size_t at : {pair, pair + 4}) {
                const std::size_t where = entry_at(list[i]) + at;
                // The same four bytes are read as an integer and written back as a float, so an
                // entry may pass through here just once. A second pass would read 1.0 as
                // 1065353216 and store 63.5.
                points.set_f32(where, texcoord_of_fixed(points.i32(where)));
            }
    }
}

Status fog_polygon(PolygonPath& path) {
    const SlotList list = ZELK_TRY(collect_polygon(path.draw.points, path.draw.work));
    return fog_vertices(path.draw.points, path.draw.work, entries_of(list), path.fog,
                        static_cast<std::uint32_t>(path.drawing_mode));
}

Status clip_polygon_depth(PolygonPath& path) {
    PointTable& points = path.draw.points;
    PolygonWork& work = path.draw.work;
    SlotList list = ZELK_TRY(collect_polygon(points, work));
    if (list.count == 0) return polygon_path_refused(polygon_empty);
    for (std::uint32_t i = 0; i < list.count; ++i)
        if (points.u32(entry_at(list[i]) + layout::point_index) == 0) return polygon_path_refused(entry_without_record);
    path.draw.view.depth_cut_done = 1;
    work.depth_bound = near_clip_depth;
    // The list is collected again only if the near clip cut something; otherwise it still
    // describes the polygon for the far clip.
    if (ZELK_TRY(clip_polygon(points, work, path.view, list, {ClipAxis::depth, 0.0f, near_clip_depth, true})) ==
        ClipOutcome::clipped)
        list = ZELK_TRY(collect_polygon(points, work));
    const FarClip& far = path.far;
    // The near clip may have left fewer than three vertices, and then there is nothing for the far
    // plane to cut.
    if (!far.requested || far.vetoed || !far.switched_on || !view_cuts().depth_cut || work.vertex_count < 3) return ok();
    work.depth_bound = far.clip_depth;
    ZELK_TRY(clip_polygon(points, work, path.view, list, {ClipAxis::depth, 0.0f, far.clip_depth, false}));
    return ok();
}

Status emit_polygon(PolygonPath& path) {
    PointTable& points = path.draw.points;
    PolygonWork& work = path.draw.work;
    const std::int32_t n = work.vertex_count;
    if (n < 1 || n > 256) return polygon_path_refused(polygon_count_bad);
    // These marks and counters belong to one polygon and are reset before the steps below set or
    // read them.
    path.draw.view.depth_cut_done = 0;
    path.draw.view.edge_clip_done = 0;
    work.next_clip_vertex = first_extra_index;
    work.outcodes = 0;
    work.polygon_vertices = static_cast<std::uint32_t>(n);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) set_list_cell(points, i, i);
    // The extra cell closes the ring: four vertices give the cells 0, 1, 2, 3, 0. A full 256
    // vertices therefore use 257 cells.
    set_list_cell(points, static_cast<std::uint32_t>(n), 0);

    ZELK_TRY(resolve_polygon_points(path));
    // With each vertex outside the depth range there is nothing to draw, and the texture
    // coordinates stay in fixed point.
    if (work.outside_count == n) return ok();
    flush_polygon_texcoords(points, work, ZELK_TRY(collect_polygon(points, work)));
    ZELK_TRY(fog_polygon(path));
    if (work.outside_count != 0) {
        ZELK_TRY(clip_polygon_depth(path));
        if (work.vertex_count <= 2) return ok();
    }
    ZELK_TRY(build_polygon(points, work, path.view));
    if (work.outcodes_done && work.outcodes != 0) path.draw.view.edge_clip_done = 1;
    // Tested again because polygons that skipped the depth clip also arrive here, and a fan needs
    // three vertices.
    if (work.vertex_count < 3) return ok();
    keep_made_vertices_in_clip(points, work, path.view);
    return draw_calls::fans::polygon_to_fan(path.draw, path.recorder);
}

}  // namespace zelk::scene
