// An object face's polygon: its vertices resolved to point records, lit and fogged, and handed
// to clipping and emission whole or, when it leaves the screen, as a fan of triangles.
#include <algorithm>
#include <cstring>

#include "scene/drawing/object_draw.hpp"
#include "scene/drawing/polygon_path.hpp"
#include "scene/drawing/vertex_light.hpp"

namespace zelk::scene {
namespace {

// Turns one face's vertex slots into records that clipping and emission can use, and works out
// light, fog and reflection for single vertices. draw_object_polygon numbers the list cells,
// stores a record reference in each vertex entry and tests the vertices against the screen;
// emit_polygon then cuts, builds and emits. These steps share draw.work and the cells of
// draw.points, so the list, the vertex count and the references must be set before emission
// starts. The light and shine functions work from draw.fields and also leave results there. A
// failed step returns its error at once, so later triangles of the same polygon are not emitted.
inline constexpr std::string_view bad_polygon = "a polygon of no vertices, or of more than 64";
inline constexpr std::string_view object_polygon_no_records_for_points = "no records for the points";
inline constexpr std::string_view fog_too_long = "a fog table longer than its room";

Error object_polygon_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The low 12 bits pick one of the 4096 slots from 4096 up, the same mapping rotate_object_points
// writes with: number 8200 gives 8200 & 0xFFF = 8, so slot 4104. Numbers 4096 apart share a slot.
std::size_t normal_record(std::uint32_t a) {
    return record_at(4096 + (a & 0xFFF));
}

// Two limits apply: index 256 is refused even when the table is longer, because the entries
// further up serve other uses such as the headlight colours.
Result<std::uint32_t> light_entry(const ObjectDraw& draw, std::uint32_t index) {
    if (index > 255 || index >= draw.scene.light_table.size()) return object_polygon_refused(outside_light_table);
    return draw.scene.light_table[index];
}

// A polygon reaching to or behind the near depth is cut there first: the object points behind it
// have no screen place (their records hold 0, 0), so the screen edges could not place the cut.
Status clip_near(ObjectDraw& draw) {
    const SlotList list = ZELK_TRY(collect_polygon(draw.points, draw.work));
    bool behind = false;
    for (std::uint32_t i = 0; i < list.count && !behind; ++i) {
        const std::uint32_t reference = draw.points.u32(entry_at(list[i]) + layout::point_index);
        // Written as a negated "greater than", so a depth equal to near_clip_depth, or one that is
        // not a number, also counts as behind.
        behind = !(ZELK_TRY(reference_record(draw.points, draw.work, reference)).depth > near_clip_depth);
    }
    if (!behind) return ok();
    ZELK_TRY(clip_polygon(draw.points, draw.work, draw.view, list, {ClipAxis::depth, 0.0f, near_clip_depth, true}));
    return ok();
}

// Clipping and emission of the polygon in cells 0 .. vertex_count - 1.
Status emit_polygon(ObjectDraw& draw) {
    ZELK_TRY(clip_near(draw));
    // The near cut can leave too few vertices, and faces of one or two vertices arrive here as
    // well; drawing nothing is then a success, not an error. The count is tested again after
    // build_polygon for the same reason.
    if (draw.work.vertex_count < 3) return ok();
    ZELK_TRY(build_polygon(draw.points, draw.work, draw.view));
    if (draw.work.vertex_count >= 3 && draw.steps.emit) return draw.steps.emit(draw);
    return ok();
}

// A triangle of slots 0, 1 and 2 with fresh pools after the polygon's own n slots.
Status emit_triangle(ObjectDraw& draw, std::uint32_t n) {
    for (std::uint32_t k = 0; k < 3; ++k) set_list_cell(draw.points, k, k);
    // The cell after the last vertex points back to slot 0 and closes the ring.
    set_list_cell(draw.points, 3, 0);
    draw.work.vertex_count = 3;
    draw.work.polygon_vertices = n;
    // Each triangle starts again at the first extra index, so the vertices that clipping added for
    // the previous triangle do not use up room.
    draw.work.next_clip_vertex = first_extra_index;
    return emit_polygon(draw);
}

// Reference 0 means that no record was assigned. The upper screen limits are exclusive and the
// lower ones inclusive, and view_minimum bounds the depth as well as both screen axes.
Result<bool> vertex_inside(const ObjectDraw& draw, std::uint32_t reference) {
    if (reference == 0) return object_polygon_refused(entry_without_record);
    const PointRecord r = ZELK_TRY(reference_record(draw.points, draw.work, reference));
    const float least = draw.scene.view_minimum;
    return r.screen_y < draw.scene.screen_y_limit && r.screen_x < draw.scene.screen_x_limit && r.screen_y >= least &&
           r.screen_x >= least && r.depth >= least;
}

// Moves a channel f/256 of the way to the target: from 100 toward 200 with f = 128 gives 100 +
// (12800 >> 8) = 150. The shift rounds down, so with f = 255 a rise from 0 to 255 stops at 254
// while a fall from 255 reaches 0.
std::uint32_t toward(std::uint32_t c, std::uint32_t target, std::int32_t f) {
    const std::int32_t v = static_cast<std::int32_t>(c) + ((f * (static_cast<std::int32_t>(target) - static_cast<std::int32_t>(c))) >> 8);
    return static_cast<std::uint32_t>(std::clamp(v, 0, 255));
}

}  // namespace

Status draw_object_polygon(ObjectDraw& draw, PolygonMode mode) {
    // The other modes only switch depth writes and leave the vertices and the list alone.
    if (mode != PolygonMode::draw) {
        if (draw.steps.set_depth_writes) draw.steps.set_depth_writes(mode == PolygonMode::depth_writes_on);
        return ok();
    }
    PolygonWork& work = draw.work;
    PointTable& points = draw.points;
    const auto n = static_cast<std::uint32_t>(work.vertex_count);
    // The upper bound also protects the saved array below, which has room for most_face_vertices
    // entries.
    if (n < 1 || n > most_face_vertices) return object_polygon_refused(bad_polygon);
    work.next_clip_vertex = first_extra_index;
    for (std::uint32_t k = 0; k < n; ++k) set_list_cell(points, k, k);
    set_list_cell(points, n, 0);
    work.polygon_vertices = n;

    // The references must be in the entries before vertex_inside and clip_near read them.
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::int32_t point = points.i32(entry_at(k) + layout::point_number);
        points.set_u32(entry_at(k) + layout::point_index, ZELK_TRY(point_record(draw, point)));
    }
    if (n < 3) return emit_polygon(draw);

    // The lookup stands before "&& inside", so every vertex is still resolved after one is found
    // outside, and a missing record is refused wherever it occurs.
    bool inside = true;
    for (std::uint32_t k = 0; k < n; ++k)
        inside = ZELK_TRY(vertex_inside(draw, points.u32(entry_at(k) + layout::point_index))) && inside;
    if (inside || n == 3) return emit_polygon(draw);

    // The fan reuses slots 0 to 2 for each triangle, so the original entries are copied out before
    // the first one is emitted.
    std::array<std::array<std::uint8_t, layout::entry_size>, most_face_vertices> saved;
    for (std::uint32_t k = 0; k < n; ++k)
        std::memcpy(saved[k].data(), points.bytes(entry_at(k), layout::entry_size).data(), layout::entry_size);
    ZELK_TRY(emit_triangle(draw, n));
    // The first triangle was slots 0, 1, 2 as they stood. With n = 5 this loop adds 0, 2, 3 and 0,
    // 3, 4, making n - 2 = 3 triangles. Slot 0 is restored each time too, so no triangle depends
    // on what the previous emission left there.
    for (std::uint32_t j = 0; j + 4 <= n; ++j) {
        points.put_bytes(entry_at(0), saved[0]);
        points.put_bytes(entry_at(1), saved[j + 2]);
        points.put_bytes(entry_at(2), saved[j + 3]);
        ZELK_TRY(emit_triangle(draw, n));
    }
    return ok();
}

Result<std::uint32_t> point_record(ObjectDraw& draw, std::int32_t point) {
    const ObjectScene& scene = draw.scene;
    // Without records only numbers past the counts go on to point_index. The magnitude of a
    // negative number is taken in unsigned arithmetic, which also holds for the lowest 32-bit
    // value.
    if (scene.points_flag == 0) {
        // The counts are checked first, so that a number past them keeps its code.
        const bool past = point < 0 ? 0u - static_cast<std::uint32_t>(point) >= scene.object_point_count
                                    : std::uint64_t(point) >= std::uint64_t{scene.course_point_count} + 64;
        if (!past) return object_polygon_refused(object_polygon_no_records_for_points);
    }
    const PointScene points_scene{scene.points_flag, true, scene.object_point_count, scene.course_point_count,
                                  draw.steps.project_course_point};
    return point_index(draw.points, points_scene, point);
}

// Normal shading: the light table's entry at the object's light index moved by the vertex
// normal's intensity against the object's light, held to the object's range.
Result<std::uint32_t> shade_from_normal(ObjectDraw& draw, std::uint32_t a) {
    ObjectFields& f = draw.fields;
    // first<256>() below requires at least 256 entries.
    if (draw.scene.light_table.size() < 256) return object_polygon_refused(outside_light_table);
    f.vertex_normal = object_point_vector(draw.points, a);
    VertexLightWork light;
    light.stored = f.light_vector;
    light.base = static_cast<std::int32_t>(f.light_index);
    light.minimum = static_cast<std::int32_t>(f.light_index_low);
    light.maximum = static_cast<std::int32_t>(f.light_index_high);
    const VertexScene scene{draw.scene.points_flag != 0, draw.points};
    return vertex_light_colour(scene, a, light, static_cast<std::int32_t>(f.light_strength),
                               draw.scene.light_table.first<256>());
}

Result<std::uint32_t> vertex_light(ObjectDraw& draw, std::uint32_t a) {
    ObjectFields& f = draw.fields;
    const std::uint32_t kind = f.light_word, g = f.object_light;
    // Kind 4 comes before the white shortcut and returns its shade without adding the object's
    // light.
    if (kind == 4) return shade_from_normal(draw, a);
    // When wide is set, only kind 0 gives white and light_switch is not consulted; otherwise a
    // switch of 0 gives white too.
    if (draw.scene.wide != 0 ? kind == 0 : kind == 0 || draw.scene.light_switch == 0) return white;
    switch (kind) {
        case 1: return add_colours(g, ZELK_TRY(light_entry(draw, f.light_index)));
        case 3: {
            if (draw.scene.points_flag == 0) return object_polygon_refused(object_polygon_no_records_for_points);
            if (!memory::point_table_ready(draw.points)) return object_polygon_refused(no_point_records);
            // This kind takes the normal already turned by rotate_object_points, so that stage
            // must have filled the slot.
            const std::size_t r = normal_record(a);
            f.vertex_normal = {draw.points.f32(r + layout::rotated_x), draw.points.f32(r + layout::rotated_y),
                               draw.points.f32(r + layout::depth)};
            f.vertex_colour = add_colours(g, f.light_add);
            // The colour is stored before the step runs and read again after it, because the step
            // receives the whole draw. Without a step the intensity is 0 and the colour stays as
            // it is.
            const std::int32_t w = std::clamp(draw.steps.normal_intensity ? draw.steps.normal_intensity(draw) : 0, -255, 255);
            // A negative intensity moves the colour toward the first target, zero or more toward
            // the second; the top byte is kept.
            const auto& target = draw.scene.dark_lit[w < 0 ? 0 : 1];
            const std::int32_t share = w < 0 ? -w : w;
            const std::uint32_t c = f.vertex_colour;
            f.vertex_colour = (c & 0xFF000000u) | toward((c >> 16) & 0xFF, target[0], share) << 16 |
                              toward((c >> 8) & 0xFF, target[1], share) << 8 | toward(c & 0xFF, target[2], share);
            return f.vertex_colour;
        }
        default: return add_colours(g, ZELK_TRY(shade_from_normal(draw, a)));
    }
}

Result<std::uint32_t> record_fog(ObjectDraw& draw, std::uint32_t r) {
    const std::uint32_t length = draw.scene.fog_length;
    // Both lengths are checked before the raw pointer is handed on with its length.
    if (length > 4096) return object_polygon_refused(fog_too_long);
    if (length > draw.scene.fog_levels.size()) return object_polygon_refused(fog_too_long);
    const FogLevels fog{draw.scene.fog_levels.data(), length, 0};
    return point_fog(draw.points, draw.work, r, fog, false, 0);
}

// The sphere-map coordinates of the vertex: its light word names its normal's object point, the
// negated point number its own, reflected about the normal in view space.
Result<std::array<std::int32_t, 2>> vertex_reflection(ObjectDraw& draw) {
    const ObjectFields& f = draw.fields;
    const VertexScene scene{draw.scene.points_flag != 0, draw.points};
    ReflectionWork work;
    return reflection_coords(scene, draw.scene.root_tables, static_cast<std::int32_t>(f.shine_light_word & 0xFFFF),
                             f.shine_point, work, draw.scene.reflection);
}

Status vertex_shine(ObjectDraw& draw) {
    ObjectFields& f = draw.fields;
    const auto compute = [&]() -> Result<std::array<std::int32_t, 2>> {
        if (!draw.steps.reflection) return vertex_reflection(draw);
        return draw.steps.reflection(draw);
    };
    if (!f.shine_cache_on) {
        f.shine_uv = ZELK_TRY(compute());
        return ok();
    }
    // The low 10 bits choose the entry, so words 0x005 and 0x405 share one; the full word and the
    // point are compared before a hit is accepted.
    ShineCacheEntry& entry = f.shine_cache[f.shine_light_word & 0x3FF];
    if (entry.used && entry.light_word == f.shine_light_word && entry.point == f.shine_point) {
        f.shine_uv = entry.coordinates;
        return ok();
    }
    // Computed before the entry is touched, so a failure leaves the old entry whole.
    const auto coordinates = ZELK_TRY(compute());
    entry = {f.shine_light_word, f.shine_point, coordinates, true};
    f.shine_uv = coordinates;
    return ok();
}

}  // namespace zelk::scene
