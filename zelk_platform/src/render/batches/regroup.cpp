// Batches of one state gathered where nothing drawn between them overlaps them, and the
// triangle test that decides it when the plan has a texture comparer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "zelk/platform/render/batches.hpp"

namespace zelk::render::batches {
namespace {

// Limits the search for each batch, so a frame with many states does not cost time quadratic in
// its groups.
constexpr std::size_t groups_looked_back = 32;
constexpr double edge_margin = 0.125;

struct Point {
    double x = 0, y = 0;
};

// Members are batch indices in drawing order, and the first of them is also the state batch.
struct Group {
    std::size_t state = 0;  // the batch whose state the group holds
    std::vector<std::uint32_t> members;
    Bounds bounds;
};

// Positions that cannot be tested reliably; triangles_overlap answers true for them, which keeps
// the drawing order.
bool unusable(const draw_calls::ScreenVertex& v) {
    return !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.rhw) || (v.rhw > 0 && v.rhw < 1e-30f);
}

// Compares bits rather than values and leaves out z, so corners at different depths can still be
// the same corner.
bool same_corner(const draw_calls::ScreenVertex& a, const draw_calls::ScreenVertex& b) {
    return std::memcmp(&a.x, &b.x, 4) == 0 && std::memcmp(&a.y, &b.y, 4) == 0 && std::memcmp(&a.rhw, &b.rhw, 4) == 0;
}

// Signed distance of o from the line through p and q, where length is their distance and must not
// be 0. For p (0,0), q (10,0) and o (3,2) it is 20 / 10 = 2.
double side(const Point& p, const Point& q, const Point& o, double length) {
    return ((o.y - p.y) * (q.x - p.x) - (o.x - p.x) * (q.y - p.y)) / length;
}

double distance(const Point& a, const Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Whether an edge of t (first vertex index) separates triangle u.
bool an_edge_separates(const BatchPlan& plan, std::size_t t, std::size_t u) {
    const auto& v = plan.vertices;
    const auto point = [&](std::size_t i) { return Point{v[i].x, v[i].y}; };
    const auto on_screen = [&](std::size_t i) {
        return v[i].x >= 0 && v[i].x <= plan.width - 1 && v[i].y >= 0 && v[i].y <= plan.height - 1;
    };
    for (std::size_t e = 0; e < 3; ++e) {
        const std::size_t pi = t + e, qi = t + (e + 1) % 3, oi = t + (e + 2) % 3;
        const Point p = point(pi), q = point(qi), o = point(oi);
        const double length = distance(p, q);
        if (length == 0) continue;
        const double d = side(p, q, o, length);
        // The third corner is too close to this edge to say which side the triangle lies on, so
        // the edge cannot be used.
        if (std::abs(d) <= edge_margin) continue;
        // Makes the triangle's own side positive for either winding, so beyond the edge always
        // means negative.
        const double s = d > 0 ? 1.0 : -1.0;
        // A shared edge inside the screen: only the other triangle's third vertex is tested.
        std::array<bool, 3> tested{true, true, true};
        // Corners on a shared edge lie at distance 0 from it and could never pass the margin, so
        // without this exception neighbouring triangles would always count as overlapping.
        for (std::size_t a = 0; a < 3; ++a) {
            for (std::size_t b = 0; b < 3; ++b) {
                if (a == b) continue;
                if (same_corner(v[pi], v[u + a]) && same_corner(v[qi], v[u + b]) && on_screen(pi) && on_screen(qi)) {
                    tested = {true, true, true};
                    tested[a] = tested[b] = false;
                }
            }
        }
        bool all_beyond = true;
        for (std::size_t k = 0; k < 3 && all_beyond; ++k) {
            if (!tested[k]) continue;
            const Point w = point(u + k);
            const double reach = std::max(distance(w, p), distance(w, q));
            // The margin grows with distance, because a small shift of the edge's ends moves its
            // line more the farther out one looks. With length 10 and reach 30 it is 0.125 * 7 =
            // 0.875.
            all_beyond = s * side(p, q, w, length) < -edge_margin * (1 + 2 * reach / length);
        }
        if (all_beyond) return true;
    }
    return false;
}

// Tests triangle pairs, using the boxes first to skip most of the work. Vertex ranges must start
// at multiples of 3, as dividing by 3 gives the index into the triangle bounds. A depth clear
// counts as touching without a test.
bool batches_touch(const BatchPlan& plan, const std::vector<Bounds>& triangle_bounds, const Batch& member,
                   const Bounds& member_bounds, const Batch& batch, const Bounds& batch_bounds) {
    if (member.clip_kind == 1 || batch.clip_kind == 1) return true;
    const std::size_t m0 = member.first_vertex / 3, m1 = m0 + member.vertex_count / 3;
    const std::size_t b0 = batch.first_vertex / 3, b1 = b0 + batch.vertex_count / 3;
    for (std::size_t bt = b0; bt < b1; ++bt) {
        if (!overlap(triangle_bounds[bt], member_bounds)) continue;
        for (std::size_t mt = m0; mt < m1; ++mt) {
            if (!overlap(triangle_bounds[mt], batch_bounds)) continue;
            if (triangles_overlap(plan, 3 * bt, 3 * mt)) return true;
        }
    }
    return false;
}

}  // namespace

// Leans towards true: only a clear gap along an edge of either triangle gives false. Both calls
// are needed, since the separating edge may belong to just one of them.
bool triangles_overlap(const BatchPlan& plan, std::size_t t, std::size_t u) {
    for (std::size_t k = 0; k < 3; ++k)
        if (unusable(plan.vertices[t + k]) || unusable(plan.vertices[u + k])) return true;
    return !an_edge_separates(plan, t, u) && !an_edge_separates(plan, u, t);
}

// Each batch looks back from the newest group for one of its own state and may pass a group only
// if it overlaps nothing in it. In A, B, A the second A joins the first unless it touches B;
// otherwise it starts a third group.
void regroup(BatchPlan& plan) {
    std::vector<Group> groups;
    groups.reserve(plan.batches.size());
    for (std::uint32_t b = 0; b < plan.batches.size(); ++b) {
        const Batch& batch = plan.batches[b];
        const Bounds& bounds = plan.bounds[b];
        bool joined_one = false;
        const std::size_t oldest = groups.size() > groups_looked_back ? groups.size() - groups_looked_back : 0;
        for (std::size_t g = groups.size(); g-- > oldest;) {
            Group& group = groups[g];
            // Tested before overlap, because joining puts the batch after the group's members and
            // so keeps their order even where they overlap.
            if (same_state(plan, plan.batches[group.state], batch)) {
                group.members.push_back(b);
                group.bounds = joined(group.bounds, bounds);
                joined_one = true;
                break;
            }
            if (!overlap(group.bounds, bounds)) continue;
            const bool blocked = std::any_of(group.members.begin(), group.members.end(), [&](std::uint32_t m) {
                if (!overlap(plan.bounds[m], bounds)) return false;
                return !plan.comparer ||
                       batches_touch(plan, plan.triangle_bounds, plan.batches[m], plan.bounds[m], batch, bounds);
            });
            // Going further back would draw this batch before something it overlaps.
            if (blocked) break;
        }
        if (!joined_one) groups.push_back({b, {b}, bounds});
    }
    plan.bounds.clear();
    plan.triangle_bounds.clear();
    // Equal counts mean that nothing joined, so the order is unchanged and the vertices can stay
    // where they are.
    if (groups.size() == plan.batches.size()) return;

    std::vector<draw_calls::ScreenVertex> vertices;
    vertices.reserve(plan.vertices.size());
    std::vector<std::uint32_t> ids;
    if (plan.comparer) ids.reserve(plan.texture_ids.size());
    std::vector<std::uint32_t> moved_to;
    if (!plan.second_entries.empty()) moved_to.assign(plan.vertices.size(), 0);
    std::vector<Batch> batches;
    batches.reserve(groups.size());
    for (const Group& group : groups) {
        Batch state = plan.batches[group.state];
        state.first_vertex = static_cast<std::uint32_t>(vertices.size());
        state.vertex_count = 0;
        for (std::uint32_t m : group.members) {
            // Members are copied one after another, which makes each group one continuous range.
            // Ids move with their vertices, so a group with mixed textures keeps the right one for
            // each vertex.
            const Batch& member = plan.batches[m];
            const auto from = plan.vertices.begin() + member.first_vertex;
            if (!moved_to.empty())
                for (std::uint32_t i = 0; i < member.vertex_count; ++i)
                    moved_to[member.first_vertex + i] = static_cast<std::uint32_t>(vertices.size()) + i;
            vertices.insert(vertices.end(), from, from + member.vertex_count);
            if (plan.comparer) {
                const auto id = plan.texture_ids.begin() + member.first_vertex;
                ids.insert(ids.end(), id, id + member.vertex_count);
            }
            state.vertex_count += member.vertex_count;
        }
        batches.push_back(state);
    }
    // With 6 vertices in each batch of A, B, A, joining the two A batches moves old vertex 12 to 6
    // and old 6 to 12. The entries are renumbered and then sorted, since the move can break their
    // rising order.
    for (SecondPassEntry& e : plan.second_entries) e.vertex = moved_to[e.vertex];
    std::sort(plan.second_entries.begin(), plan.second_entries.end(),
              [](const SecondPassEntry& a, const SecondPassEntry& b) { return a.vertex < b.vertex; });
    plan.vertices = std::move(vertices);
    plan.batches = std::move(batches);
    if (plan.comparer) plan.texture_ids = std::move(ids);
}

}  // namespace zelk::render::batches
