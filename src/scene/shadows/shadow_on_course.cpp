/*
 * Cuts a car's shadow outline, seen from above, to the triangles of a course record's faces and
 * draws each piece that is left. lay_on_record walks the faces and hands their triangles to
 * lay_on_triangle, which starts from the whole hull each time, clips it edge by edge, lifts the
 * remaining points to the ground and sends them through the view's polygon path to the fan
 * drawing. All triangles share one point table and one set of work entries, so the corners made
 * for one triangle reuse the entry and point numbers of the one before.
 */
#include "scene/shadows/shadow_on_course.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "scene/drawing/clip.hpp"
#include "scene/shadows/car_shadow.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::car_shadow {
namespace {

using x87::Value;

Error shadow_on_course_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

constexpr std::uint32_t entry_room = scene::entry_count;
constexpr std::uint32_t stale_points = 64;
constexpr std::size_t face_size = 64, record_size = 32;

Result<std::vector<std::uint8_t>> read_table(const SharedTable& table, std::size_t offset, std::size_t count) {
    const auto bytes = ZELK_TRY(shared_table::read_bytes(table, offset, count));
    if (!bytes) return shadow_on_course_refused(outside_faces);
    return *bytes;
}

// Copies the four bytes in the host's byte order, so `at` need not be aligned; the caller keeps at
// + 4 within the bytes.
std::uint32_t word_of(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t w;
    std::memcpy(&w, bytes.data() + at, 4);
    return w;
}

// The polygon being cut: its vertex entries in cell order, and the next entry and point the
// corners it makes take.
struct Cut {
    std::vector<std::uint32_t> entries;
    // crossing advances both together, so a made corner's point number stays base +
    // hull_point_offset + its entry number.
    std::uint32_t next_entry = 0, next_point = 0;
    std::optional<Error> read_error;  // a point that could not be read, kept for the triangle
};

std::uint32_t entry_point(const scene::PointTable& points, std::uint32_t entry) {
    return points.u32(scene::entry_at(entry) + scene::layout::point_number);
}

// (X.x - A.x)(B.z - A.z) - (X.z - A.z)(B.x - A.x) > 0; a point that cannot be read is outside.
bool inside_edge(ShadowLay& lay, Cut& cut, std::uint32_t entry, const ScenePoint& a, const ScenePoint& b) {
    const Result<ScenePoint> read = lay.point(entry_point(lay.path.draw.points, entry));
    if (!read.ok()) {
        // Only the first failure is kept; the walk goes on with the point counted as outside.
        if (!cut.read_error) cut.read_error = read.error();
        return false;
    }
    const ScenePoint& x = read.value();
    const Value side = (Value(x[0]) - Value(a[0])) * (Value(b[2]) - Value(a[2])) -
                       (Value(x[2]) - Value(a[2])) * (Value(b[0]) - Value(a[0]));
    // Strictly greater, so a point on the edge itself is outside. With a at x 0, z 0 and b at x 0,
    // z 10, a point at x 5, z 3 gives 5 * 10 - 3 * 0 = 50 and is inside. The test depends on the
    // triangle's winding: listed the other way round, its inner side would count as outside.
    return side.f64() > 0;
}

// The corner where edge (p, q) of the polygon crosses the triangle's edge a -> b.
Result<std::uint32_t> crossing(ShadowLay& lay, Cut& cut, std::uint32_t p, std::uint32_t q, const ScenePoint& a,
                               const ScenePoint& b) {
    scene::PointTable& points = lay.path.draw.points;
    const ScenePoint pp = ZELK_TRY(lay.point(entry_point(points, p)));
    const ScenePoint qp = ZELK_TRY(lay.point(entry_point(points, q)));
    const auto side = [&](const ScenePoint& x) {
        return (Value(b[0]) - Value(a[0])) * (Value(x[2]) - Value(a[2])) -
               (Value(b[2]) - Value(a[2])) * (Value(x[0]) - Value(a[0]));
    };
    const Value cp = side(pp), cq = side(qp);
    // The share of the way from p to q at which the side value reaches zero: cp = -30 and cq = 10
    // give -(-30 / 40) = 0.75. clip_to_edge calls this only when one end is inside and the other
    // is not, so cq - cp is not zero.
    const float t = Value(-(cp / (cq - cp)).f64()).f32();
    const auto along_int = [&](double from, double to) { return (Value(from) + (Value(to) - Value(from)) * Value(t)).i32(); };
    const auto along_f32 = [&](double from, double to) { return (Value(from) + (Value(to) - Value(from)) * Value(t)).f32(); };

    const std::uint32_t made = cut.next_entry++;
    const std::uint32_t point = cut.next_point++;
    if (p >= entry_room || q >= entry_room || made >= entry_room) return shadow_on_course_refused(entry_past_80);
    // The height stays 0 for now: the cutting looks at x and z alone, and lay_on_triangle sets y
    // from the ground once all edges are done.
    ZELK_TRY(lay.write_point(point, {along_int(pp[0], qp[0]), 0, along_int(pp[2], qp[2])}));
    namespace at = scene::layout;
    const std::size_t ep = scene::entry_at(p), eq = scene::entry_at(q), em = scene::entry_at(made);
    points.set_u32(em + at::point_number, point);
    // The texture coordinates move by the same t as the place, so the shadow picture does not
    // shift where the outline is cut.
    for (const std::size_t uv : {at::uv1, at::uv1 + 4}) points.set_f32(em + uv, along_f32(points.f32(ep + uv), points.f32(eq + uv)));
    for (const std::size_t byte : {at::texture_flag, at::fog})
        points.set_u8(em + byte, static_cast<std::uint8_t>(along_int(points.u8(ep + byte), points.u8(eq + byte))));
    return made;
}

// The polygon cut down to the side of edge a -> b that the triangle lies on.
Status clip_to_edge(ShadowLay& lay, Cut& cut, const ScenePoint& a, const ScenePoint& b) {
    std::vector<std::uint32_t> out;
    const std::size_t n = cut.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t current = cut.entries[i], next = cut.entries[(i + 1) % n];
        const bool in_current = inside_edge(lay, cut, current, a, b), in_next = inside_edge(lay, cut, next, a, b);
        if (in_current) out.push_back(current);
        // A corner is made wherever the outline changes side, and it lands between its neighbours,
        // which keeps the order. With entries 0, 1, 2, 3 of which 0 and 1 are inside, the first
        // cut gives 0, 1, 32, 33: 32 lies on edge 1-2 and 33 on edge 3-0.
        if (in_current != in_next) out.push_back(ZELK_TRY(crossing(lay, cut, current, next, a, b)));
    }
    cut.entries = std::move(out);
    return ok();
}

void set_cells(scene::PointTable& points, scene::PolygonWork& work, const std::vector<std::uint32_t>& entries) {
    for (std::uint32_t i = 0; i < entries.size(); ++i) scene::set_list_cell(points, i, entries[i]);
    // The first entry is repeated after the last to close the ring, but vertex_count leaves the
    // repeat out.
    scene::set_list_cell(points, static_cast<std::uint32_t>(entries.size()), entries.empty() ? 0 : entries[0]);
    work.vertex_count = static_cast<std::int32_t>(entries.size());
}

Status lay_on_triangle(ShadowLay& lay, const std::array<std::uint32_t, 3>& corners) {
    scene::PolygonPath& path = lay.path;
    scene::PointTable& points = path.draw.points;
    scene::PolygonWork& work = path.draw.work;
    const std::uint32_t first = first_clip_entry(lay.hull_count);
    work.layer_flags = {0, 1};
    if (!ZELK_TRY(corner_near_car(lay, corners))) {
        work.vertex_count = 0;
        return ok();
    }
    // Each triangle cuts the full hull, not what the previous triangle left; made corners start
    // after the hull's entries, so the hull's own entries survive for the next triangle.
    Cut cut;
    for (std::uint32_t i = 0; i < lay.hull_count; ++i) cut.entries.push_back(i);
    cut.next_entry = first;
    cut.next_point = lay.base + hull_point_offset + first;
    set_cells(points, work, cut.entries);
    if (!memory::point_table_ready(points)) return shadow_on_course_refused("no point records");
    // The point numbers about to be used may still carry the previous triangle's results, so their
    // records are set to -1 and their bitmap bits cleared before new corners are written. Numbers
    // wrap at 4,096: point 4,100 takes slot 4, which is bit 4 of the bitmap's first byte.
    for (std::uint32_t k = 0; k < stale_points; ++k) {
        const std::uint32_t slot = (cut.next_point + k) & 0xFFF;
        points.set_i32(scene::record_at(slot), -1);
        const std::size_t at = scene::layout::bitmap_at + slot / 8;
        points.set_u8(at, static_cast<std::uint8_t>(points.u8(at) & ~(1u << (slot % 8))));
    }

    std::array<ScenePoint, 3> triangle{};
    for (std::size_t c = 0; c < 3; ++c) triangle[c] = ZELK_TRY(lay.point(corners[c]));
    for (const auto& [a, b] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 0}}) {
        if (cut.entries.size() < 3) return ok();
        ZELK_TRY(clip_to_edge(lay, cut, triangle[a], triangle[b]));
    }
    // A read failure kept by inside_edge comes out here, after all three edges; a polygon that
    // fell below three points before an edge has already returned ok.
    if (cut.read_error) return *cut.read_error;
    if (cut.entries.size() < 3) return ok();

    for (const std::uint32_t entry : cut.entries) {
        if (entry >= entry_room) return shadow_on_course_refused(entry_past_80);
        const std::uint32_t point = entry_point(points, entry);
        ScenePoint place = ZELK_TRY(lay.point(point));
        const std::int32_t ground = ZELK_TRY(lay.ground_height(place[0], place[2]));
        // Added as unsigned words so that a sum past the 32-bit range wraps instead of being
        // undefined. Hull points are rewritten here too, but their x and z stay as they were, so
        // the next triangle's cuts see the same outline.
        place[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(ground) + static_cast<std::uint32_t>(lay.height_offset));
        ZELK_TRY(lay.write_point(point, place));
    }

    // The cells still list the uncut hull, so they are written again before the path resolves the
    // points.
    set_cells(points, work, cut.entries);
    ZELK_TRY(scene::resolve_polygon_points(path));
    ZELK_TRY(scene::fog_polygon(path));
    work.next_clip_vertex = scene::first_extra_index;
    // With every vertex outside there is nothing to draw; with only some outside, the depth clip
    // runs first and may leave fewer than three.
    if (work.outside_count == work.vertex_count) return ok();
    if (work.outside_count != 0) {
        ZELK_TRY(scene::clip_polygon_depth(path));
        if (work.vertex_count < 3) return ok();
    }
    ZELK_TRY(scene::build_polygon(points, work, path.view));
    if (work.vertex_count < 3) return ok();
    work.layer_texture = {-1, static_cast<std::int32_t>(shadow_texture)};
    work.layer_flags = {0, 1};
    // The fans draw the second layer alone (no base layer, the shadow's): multiplied over what
    // is drawn, whatever layers the last course face had.
    work.layer0_needed = 0;
    work.layer1_present = 1;
    path.draw.settings.type = 5;
    return draw_calls::fans::polygon_to_fan(path.draw, path.recorder);
}

}  // namespace

std::uint32_t first_clip_entry(std::uint32_t hull_count) {
    // A hull of 20 points gives 32 and one of 40 gives 40, so made corners never overwrite the
    // hull.
    return std::max<std::uint32_t>(32, hull_count);
}

Result<bool> corner_near_car(const ShadowLay& lay, const std::array<std::uint32_t, 3>& corners) {
    for (const std::uint32_t corner : corners) {
        const ScenePoint p = ZELK_TRY(lay.point(corner));
        // The differences are taken in 64 bits, since two 32-bit places can lie further apart than
        // 32 bits hold.
        const std::int64_t dx = std::int64_t{p[0]} - lay.car_x, dz = std::int64_t{p[2]} - lay.car_z;
        if (dx > near_reach || dx < -near_reach) return false;
        if (dz < near_reach && dz > -near_reach) return true;
    }
    return false;
}

Status lay_on_record(ShadowLay& lay, std::uint32_t record) {
    if (lay.hull_count > 64) return shadow_on_course_refused(list_past_40);
    const std::vector<std::uint8_t> words = ZELK_TRY(read_table(lay.course.records, std::size_t{record} * record_size, record_size));
    const std::uint32_t first = word_of(words, 8), last = word_of(words, 12);
    if (first == 0xFFFFFFFFu || last < first) return ok();
    // The count is 64 bits wide so that a last face of 0xFFFFFFFF still ends the loop, and n *
    // face_size does not wrap.
    for (std::uint64_t n = first; n <= last; ++n) {
        lay.current_face = static_cast<std::uint32_t>(n);
        const std::vector<std::uint8_t> face = ZELK_TRY(read_table(lay.course.faces, n * face_size, face_size));
        if (face[0] > 15 || (face[2] & 0x80) != 0) continue;
        const std::uint32_t c0 = word_of(face, 4), c1 = word_of(face, 8), c2 = word_of(face, 12), c3 = word_of(face, 16);
        ZELK_TRY(lay_on_triangle(lay, {c0, c1, c2}));
        if (c3 == 0xFFFFFFFFu) continue;  // a triangle face: its second triangle repeats c2
        // The order c3, c2, c1 gives this triangle the same winding as c0, c1, c2 when the four
        // corners run as a strip; inside_edge needs that.
        ZELK_TRY(lay_on_triangle(lay, {c3, c2, c1}));
    }
    return ok();
}

}  // namespace zelk::car_shadow
