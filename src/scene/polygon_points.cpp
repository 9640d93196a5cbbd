/*
 * Vertex entries pass through here in two steps that must run in order. polygon_point_indexes
 * turns each entry's point number into a point index, stores it in the entry and counts the depths
 * out of range; fog_vertices later reads the stored index back and writes the fog byte. Both get
 * depths through index_depth, which picks the storage by index range. Index 0 means an entry has
 * no record yet, so real indexes start at 1.
 */
#include "scene/polygon_points.hpp"

#include <cmath>

#include "scene/view_cuts.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::scene {
namespace {

Error polygon_refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

Error game_refusal(std::uint32_t code, std::string_view text) {
    return Error{ErrorKind::Recoverable, std::string(text), code};
}

}  // namespace

Result<std::uint32_t> point_index(PointTable& points, const PointScene& scene, std::int32_t number) {
    if (number < 0) {
        // Negating in unsigned arithmetic keeps the lowest int32 defined. Number -5 gives k = 5
        // and index 4102; k keeps its low 12 bits, so object points take indexes 4097 to 8192.
        const std::uint32_t k = 0u - static_cast<std::uint32_t>(number);
        if (k >= scene.object_points) return game_refusal(object_point_code, object_point_high);
        return (k & 0xFFF) + 4097;
    }
    const auto n = static_cast<std::uint32_t>(number);
    // The sum is made in 64 bits so that a large course count cannot wrap and refuse good numbers.
    // Numbers up to 63 past the course count are accepted.
    if (std::uint64_t{n} >= std::uint64_t{scene.course_points} + 64) return game_refusal(course_point_code, course_point_high);
    const course::ProjectPoint project = [&](memory::PointRecordTable& table, std::uint32_t slot, std::uint32_t w) -> Status {
        // The slot is marked filled only after the projection succeeds; without a projector it is
        // marked as it stands.
        if (scene.project) ZELK_TRY(scene.project(table, slot, w));
        mark_filled(table, slot);
        return ok();
    };
    return course::point_record(points, n, project);
}

Result<float> index_depth(const PointTable& points, const PolygonWork& work, std::uint32_t index, bool quads) {
    if (index == 0) return polygon_refusal(record_past_block);
    if (index <= record_count) {
        if (!memory::point_table_ready(points)) return polygon_refusal(no_point_records);
        return points.f32(record_at(index - 1) + layout::depth);
    }
    // The tests run in rising index order, so here the index lies between the records and the
    // extra records: a quad vertex, kept in the work and not in the table.
    if (index < first_extra_index) {
        if (!quads) return polygon_refusal("a quad vertex outside a view's drawing");
        return work.quad[index - first_quad_index].depth;
    }
    if (index > last_index) return polygon_refusal(record_past_records);
    return points.f32(extra_record_at(index - first_extra_index) + layout::depth);
}

Status polygon_point_indexes(PointTable& points, PolygonWork& work, std::span<const std::uint32_t> entries,
                             const PointScene& scene, float far_depth) {
    if (entries.empty()) return polygon_refusal("a polygon of no vertices");
    bool course_point = false;
    // Point numbers from 0 up are course points. A polygon of object points alone passes without
    // scene points, and the refusal comes before any entry is written.
    for (std::uint32_t e : entries) course_point = course_point || points.i32(entry_at(e) + layout::point_number) >= 0;
    if (scene.points_flag == 0 || (course_point && !scene.has_scene_points))
        return polygon_refusal("no points or no records for them");
    const bool depth_cut = view_cuts().depth_cut;
    std::int32_t outside = 0;
    for (std::uint32_t e : entries) {
        const std::uint32_t index = ZELK_TRY(point_index(points, scene, points.i32(entry_at(e) + layout::point_number)));
        points.set_u32(entry_at(e) + layout::point_index, index);
        const float depth = ZELK_TRY(index_depth(points, work, index, false));
        // NaN needs its own test because both comparisons are false for it.
        if (std::isnan(depth) || depth < 4096.0f || (depth_cut && depth >= far_depth)) ++outside;
    }
    work.outside_count = outside;
    return ok();
}

std::uint32_t point_fog(const PointTable& points, const PolygonWork& work, std::uint32_t index,
                        const FogLevels& fog, bool fixed, std::uint32_t fixed_value) {
    if (fixed) return 255 - fixed_value;
    const auto depth = index_depth(points, work, index, true);
    std::uint32_t step = 0;
    // A depth that cannot be read is no error here: the step stays 0 and the first fog level is
    // used, as for depths of 0 or less. A depth of 20000.0 gives step 2.
    if (depth.ok()) {
        const std::int32_t whole = x87::f64_to_i32(static_cast<double>(*depth));
        if (whole != static_cast<std::int32_t>(0x80000000) && whole > 0) step = static_cast<std::uint32_t>(whole) >> 13;
    }
    // With length 0 the subtraction wraps to 0xFFFFFFFF, the next line's bound rejects it, and the
    // level is 0, giving 255.
    const std::uint32_t at = step < fog.length ? step : fog.length - 1;
    const std::uint32_t level = at <= 4095 && fog.levels != nullptr ? fog.levels[at] : 0;
    return 255 - level;
}

Status fog_vertices(PointTable& points, const PolygonWork& work, std::span<const std::uint32_t> entries,
                    const FogLevels& fog, std::uint32_t drawing_mode) {
    if (entries.empty()) return polygon_refusal("a polygon of no vertices");
    // All entries are checked before the first fog byte is written, so a refusal leaves every
    // entry's fog as it was.
    for (std::uint32_t e : entries)
        if (points.u32(entry_at(e) + layout::point_index) == 0) return polygon_refusal("an entry without its record");
    if (fog.length > 4096) return polygon_refusal("a fog table longer than its room");
    const bool fixed = drawing_mode == 4;
    for (std::uint32_t e : entries) {
        const std::uint32_t index = points.u32(entry_at(e) + layout::point_index);
        points.set_u8(entry_at(e) + layout::fog, static_cast<std::uint8_t>(point_fog(points, work, index, fog, fixed, fog.end_value)));
    }
    return ok();
}

}  // namespace zelk::scene
