/*
 * Finds the course face under a plan point and works out the ground height there. ground_search
 * borrows the session's tables and passes them to ground_in, which gives the course's cell walk
 * two callbacks: an edge test built on edge_side, and a hit step that runs ground and then
 * weighted_height. The query record carries both the input and the results. A refused point read
 * inside the edge test waits in a first-error slot, and the callback turns it into a failed status
 * that ends the search.
 */
#include "physics/ground.hpp"

#include "debug/dev_counters.hpp"

#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/course_header.hpp"

namespace zelk::physics {
namespace {

constexpr std::string_view ground_caller = "physics::ground";

// The subtraction wraps in 32 bits and is then widened. Each difference is at most 2^31 in size,
// so the products in edge_side stay within 2^62 and cannot overflow.
std::int64_t wide_difference(std::int32_t p, std::int32_t a) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p) - static_cast<std::uint32_t>(a));
}

double float_difference(std::int32_t p, std::int32_t a) {
    return static_cast<double>(wide_difference(p, a));
}

}  // namespace

std::uint8_t edge_side(FirstErrorSlot& slot, GroundView& view, std::int32_t x, std::int32_t z, std::uint32_t a,
                       std::uint32_t b) {
    if (holds_error(slot)) return 2;
    std::array<std::int32_t, 4> corners{};
    // Coordinates 0 and 2 are x and z; the test is made in plan, so the height is not read.
    const std::array<std::pair<std::uint32_t, std::uint32_t>, 4> reads{{{a, 0}, {a, 2}, {b, 0}, {b, 2}}};
    for (std::size_t i = 0; i < reads.size(); ++i) {
        auto value = race::scene_points::coordinate_at(view.tables, view.overlay, reads[i].first, reads[i].second, ground_caller);
        if (!value) {
            keep_first_error(slot, value.error().text);
            return 2;
        }
        corners[i] = *value;
    }
    const auto [ax, az, bx, bz] = corners;
    // Without this, an edge of no length would make both products 0 and report the point as on the
    // inner side.
    if (ax == bx && az == bz) return 2;
    // For an edge from (0, 0) to (0, 10), the point (3, 5) compares 30 < 0 and gives 0, while (-3,
    // 5) compares -30 < 0 and gives 1.
    return wide_difference(x, ax) * wide_difference(bz, az) < wide_difference(z, az) * wide_difference(bx, ax) ? 1 : 0;
}

Status ground(GroundView& view, GroundQuery& query) {
    using race::scene_points::point_at;
    query.a = ZELK_TRY(point_at(view.tables, view.overlay, query.corners[0], ground_caller));
    query.b = ZELK_TRY(point_at(view.tables, view.overlay, query.corners[1], ground_caller));
    query.c = ZELK_TRY(point_at(view.tables, view.overlay, query.corners[2], ground_caller));
    using x87::Value;
    const Value ux = float_difference(query.b[0], query.a[0]), uz = float_difference(query.b[2], query.a[2]);
    const Value vx = float_difference(query.c[0], query.a[0]), vz = float_difference(query.c[2], query.a[2]);
    const Value px = float_difference(query.x, query.a[0]), pz = float_difference(query.z, query.a[2]);
    // k is twice the signed area of the triangle in plan. With a (0, 0), b (4, 0), c (0, 4) and
    // the point (1, 2), k is 16, ps 4 and pt 8, so b weighs 0.25, c 0.5 and a the remaining 0.25.
    // The opposite winding flips all three signs and leaves the weights the same.
    const Value k = (ux * vz - vx * uz).f32();
    const Value ps = (vz * px - vx * pz).f32();
    const Value pt = (ux * pz - uz * px).f32();
    query.weight_b = (ps / k).f32();
    query.scaled_weight_b = (Value(query.weight_b) * Value(view.unit_factor)).i32();
    query.weight_c = (pt / k).f32();
    query.scaled_weight_c = (Value(query.weight_c) * Value(view.unit_factor)).i32();
    return ok();
}

std::int32_t weighted_height(const GroundQuery& query) {
    using x87::Value;
    // With heights 100, 200 and 300 at a, b and c and weights 0.25 and 0.5, the result is 25 +
    // (100 + 100) = 225.
    const Value by = float_difference(query.b[1], query.a[1]);
    const Value cy = float_difference(query.c[1], query.a[1]);
    return (by * Value(query.weight_b) + (cy * Value(query.weight_c) + Value(query.a[1]))).i32();
}

Result<bool> ground_in(GroundView& view, const course::KindTables& kinds, const course::CourseCounts& counts,
                       std::uint16_t flag_mask, GroundQuery& q) {
    FirstErrorSlot slot;
    course::GroundProbe probe;
    probe.hint_face = q.hint_face;
    probe.flag_mask = flag_mask;
    course::GroundOps ops{
        [&](std::uint32_t a, std::uint32_t b, std::uint32_t x, std::uint32_t z) -> Result<bool> {
            const std::uint8_t side =
                edge_side(slot, view, static_cast<std::int32_t>(x), static_cast<std::int32_t>(z), a, b);
            // Coinciding corners also give side 2 but leave the slot empty, so they pass here and
            // merely count as not inside.
            ZELK_TRY(first_error_status(slot));
            return side == 0;
        },
        [&](course::GroundProbe& hit, std::uint32_t, std::uint32_t) -> Status {
            q.face = static_cast<std::int32_t>(hit.hit_face);
            q.second_half = hit.triangle;
            q.corners = hit.plane;
            // This fills the points and weights that weighted_height reads, so it must run first.
            ZELK_TRY(ground(view, q));
            q.height = weighted_height(q);
            return ok();
        }};
    // Cleared before the walk, so a refusal on the way leaves no stale hit behind.
    q.found = 0;
    ZELK_TRY(course::ground_face(view.tables, kinds, counts, ops, probe, static_cast<std::uint32_t>(q.x),
                                 static_cast<std::uint32_t>(q.z)));
    q.found = probe.hit ? 1 : 0;
    // A miss resets the face alone; the corners, weights and height are not reset here.
    if (!probe.hit) q.face = -1;
    return probe.hit;
}

Result<bool> ground_search(InlineSection<std::uint32_t>& mask, InlineSection<GroundQuery>& query, Session& session) {
    const auto mask_hold = mask.read();
    const auto query_hold = query.write();
    race::scene_points::PointOverlay overlay;
    GroundView view{session.course, overlay, session.physics_constants.at(constants::unit_factor)};
    const course::KindTables kinds = *session.record_cells.read();
    const course::CourseCounts counts = session.course_header.read()->counts;
    const bool hit = ZELK_TRY(ground_in(view, kinds, counts, static_cast<std::uint16_t>(*mask_hold), *query_hold));
    // A refused search has already returned above, so only completed searches are counted.
    debug::count_ground_search(hit);
    return hit;
}

}  // namespace zelk::physics
