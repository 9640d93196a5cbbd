/*
 * Turns a frame's recorded draws into triangle-list vertices and batches, where a batch is a
 * vertex range with one render state. Draws are taken in order: a clear becomes a clipped
 * triangle, a fan is split into triangles, and neighbours of equal state share a batch. Given a
 * table of opaque textures, a fan drawn again over the same corners may become a second pass of
 * the fan before it. The plan carries the previous fan, the pending first layer and the texture
 * memo from draw to draw. After the last draw, regrouping moves vertices, and then the second-pass
 * attributes are laid out to match.
 */
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "zelk/base/error.hpp"
#include "zelk/platform/render/batches.hpp"

namespace zelk::render::batches {

void regroup(BatchPlan& plan);

namespace {

using draw_calls::DrawKind;
using draw_calls::DrawRecord;
using draw_calls::ScreenVertex;
using Snapshot = draw_calls::PipelineKey;

// Boxes grow by this on each side, so two shapes up to half a unit apart still overlap: a right
// edge at 10 reaches 10.25 and a left edge at 10.4 reaches back to 10.15.
constexpr float widen = 0.25f;
// Stands for "no texture" in a 16-bit half of a per-vertex texture id; the low half belongs to the
// first pass and the high half to the second.
constexpr std::uint32_t no_texture_id = 0xFFFF;

std::uint8_t alpha_of(std::uint32_t colour) {
    return static_cast<std::uint8_t>(colour >> 24);
}

bool all_alpha_255(const ScreenVertex* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (alpha_of(v[i].diffuse) != 255) return false;
    return true;
}

Snapshot snapshot_of(const DrawRecord& draw) {
    return draw.snapshot ? draw.snapshot->key : Snapshot{};
}

// The result is ordered by bits 16, 8, 0 and 24, each scaled to 0..1: 0x80FF4000 gives about {1.0,
// 0.251, 0.0, 0.502}.
std::array<float, 4> fog_colour_of(const Snapshot& s) {
    const auto c = static_cast<std::uint32_t>(s.fog_colour);
    const auto byte = [&](unsigned shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; };
    return {byte(16), byte(8), byte(0), byte(24)};
}

// With the test off the stored compare has no effect, so it is flattened to 0. Snapshots that
// differ only in it then give equal fields and can share a batch.
std::uint32_t alpha_compare_of(const Snapshot& s) {
    return s.alpha_test ? s.alpha_compare : 0;
}

std::uint8_t depth_compare_of(const Snapshot& s) {
    return s.depth_test ? s.depth_compare : 8;
}

bool finite_place(const ScreenVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// One vertex with a non-finite x or y discards what was gathered so far and gives a default Bounds
// for the whole run.
Bounds vertex_bounds(const ScreenVertex* v, std::size_t n) {
    Bounds b;
    for (std::size_t i = 0; i < n; ++i) {
        if (!finite_place(v[i])) return Bounds{};
        b.min_x = std::min(b.min_x, v[i].x - widen);
        b.min_y = std::min(b.min_y, v[i].y - widen);
        b.max_x = std::max(b.max_x, v[i].x + widen);
        b.max_y = std::max(b.max_y, v[i].y + widen);
    }
    return b;
}

// Appends the fan's triangles and gives its bounds (and, with the comparer, each triangle's).
Bounds fan_to_triangles(BatchPlan& plan, const ScreenVertex* v, std::size_t n) {
    // Needs n of at least 3, which build_batches ensures; a smaller n would wrap the unsigned n -
    // 2. A fan of 5 vertices gives 3 triangles, hence 9 vertices.
    plan.vertices.reserve(plan.vertices.size() + 3 * (n - 2));
    Bounds fan;
    const bool per_triangle = static_cast<bool>(plan.comparer);
    for (std::size_t k = 1; k + 1 < n; ++k) {
        plan.vertices.push_back(v[0]);
        plan.vertices.push_back(v[k]);
        plan.vertices.push_back(v[k + 1]);
        // Bounds are pushed in step with the triangles, so the triangle starting at vertex 3 * i
        // has its box at index i. The overlap test in regroup relies on that.
        if (per_triangle) {
            const ScreenVertex triangle[3] = {v[0], v[k], v[k + 1]};
            const Bounds b = vertex_bounds(triangle, 3);
            plan.triangle_bounds.push_back(b);
            fan = joined(fan, b);
        }
    }
    return per_triangle ? fan : vertex_bounds(v, n);
}

// The high half starts as "no second texture" and fold fills it in later: index 3 is stored as
// 0xFFFF0003. Without a comparer no ids are kept.
void push_texture_ids(BatchPlan& plan, std::size_t count, std::uint32_t low) {
    if (!plan.comparer) return;
    plan.texture_ids.insert(plan.texture_ids.end(), count, (no_texture_id << 16) | (low & 0xFFFF));
}

// A texture is known by its id together with its generation, so a reused id with a new generation
// gets its own entry. The memo spares the map lookup when fans in a row use one texture.
std::uint32_t texture_index(BatchPlan& plan, const draw_calls::TextureItem& texture) {
    const TextureKey key{texture.texture_id, texture.generation};
    if (plan.memo_set && plan.memo_key == key) return plan.memo_index;
    std::uint32_t index = 0;
    if (auto found = plan.texture_map.find(key); found != plan.texture_map.end()) {
        index = found->second;
    } else {
        index = static_cast<std::uint32_t>(plan.textures.size());
        plan.texture_map.emplace(key, index);
        plan.textures.push_back(texture);
    }
    plan.memo_set = true;
    plan.memo_key = key;
    plan.memo_index = index;
    return index;
}

// Anything not recorded with the value 1 counts as not opaque: a missing table, a missing entry or
// another value.
bool opaque_texture(const OpaqueTextures* opaque, const draw_calls::TextureItem& texture) {
    if (!opaque) return false;
    auto found = opaque->find({texture.texture_id, texture.generation});
    return found != opaque->end() && found->second == 1;
}

// The first-pass fields a fan's snapshot gives (textures, counts and the see-through choices
// apart).
void fill_pass_fields(Batch& b, const Snapshot& s, bool textured, bool has_alpha) {
    b.fog_colour = fog_colour_of(s);
    b.alpha_reference = static_cast<float>(s.alpha_reference) / 255.0f;
    b.alpha_compare = alpha_compare_of(s);
    b.texture_blend = s.texture_blend;
    b.flags = (textured ? flag_textured : 0) | (textured && has_alpha ? flag_alpha : 0) | ((s.fog & 3u) << 2);
    b.depth_write = s.depth_write;
    b.colour_write = 1;
    b.cull = s.cull;
    b.depth_compare = depth_compare_of(s);
    b.destination_blend = s.destination_blend;
    b.linear_filter = s.linear_filter;
    b.clamp = s.clamp;
    b.mip_levels = s.mip_linear;
}

// Tells whether a fragment of alpha 1.0 survives the test. With compare 5 a reference of 254
// passes, since 1.0 > 0.996, while 255 fails, since 1.0 is not greater than itself.
bool one_passes_alpha_test(const Batch& b) {
    const float r = b.alpha_reference;
    switch (b.alpha_compare) {
        case 0:
        case 8: return true;
        case 1: return false;
        case 2: return 1.0f < r;
        case 3: return 1.0f == r;
        case 4: return 1.0f <= r;
        case 5: return 1.0f > r;
        case 6: return 1.0f != r;
        case 7: return 1.0f >= r;
        default: return true;
    }
}

// A batch extends the last one only if its vertices start exactly where the last one's end and the
// states match. Batches and bounds grow together, so both keep the same indices until regroup
// clears the bounds.
void push_batch(BatchPlan& plan, const Batch& batch, const Bounds& bounds) {
    if (!plan.batches.empty()) {
        Batch& last = plan.batches.back();
        if (last.first_vertex + last.vertex_count == batch.first_vertex && same_state(plan, last, batch)) {
            last.vertex_count += batch.vertex_count;
            plan.bounds.back() = joined(plan.bounds.back(), bounds);
            return;
        }
    }
    plan.batches.push_back(batch);
    plan.bounds.push_back(bounds);
}

void add_depth_clear(BatchPlan& plan, const DrawRecord& draw) {
    // A clear between two layers ends any fold, even when its rectangle turns out empty.
    plan.pending = false;
    const auto clamp_to = [](std::uint64_t v, double limit) {
        return static_cast<std::int64_t>(std::min<double>(static_cast<double>(v), limit));
    };
    const std::int64_t x0 = static_cast<std::int64_t>(std::min<std::uint64_t>(draw.left, 0x7FFFFFFF));
    const std::int64_t y0 = static_cast<std::int64_t>(std::min<std::uint64_t>(draw.top, 0x7FFFFFFF));
    // The far edges are cut to the frame: on a 640 wide plan, a clear from 600 to 1000 covers 600
    // to 640. A rectangle that is empty after this adds nothing.
    const std::int64_t x1 = clamp_to(draw.right, plan.width), y1 = clamp_to(draw.bottom, plan.height);
    if (!(x0 < x1 && y0 < y1)) return;
    const auto w = static_cast<float>(plan.width), h = static_cast<float>(plan.height);
    ScreenVertex corner;
    corner.z = 1;
    corner.rhw = 1;
    const std::uint32_t first = static_cast<std::uint32_t>(plan.vertices.size());
    // One oversized triangle covers the frame, and the clip rectangle below cuts it to the cleared
    // area. For 640x480 its long edge passes through (639.5, 479.5), so the whole-number positions
    // up to (639, 479) lie inside.
    for (auto [x, y] : {std::pair{-1.0f, -1.0f}, std::pair{2 * w, -1.0f}, std::pair{-1.0f, 2 * h}}) {
        corner.x = x;
        corner.y = y;
        plan.vertices.push_back(corner);
    }
    // Ids and triangle bounds must grow with the vertices here too, or the indices of later
    // triangles would be off.
    if (plan.comparer) {
        plan.texture_ids.insert(plan.texture_ids.end(), 3, 0xFFFFFFFFu);
        plan.triangle_bounds.push_back(vertex_bounds(&plan.vertices[first], 3));
    }
    Batch b;
    b.clip_kind = 1;
    b.clip_x0 = static_cast<std::int32_t>(x0);
    b.clip_y0 = static_cast<std::int32_t>(y0);
    b.clip_x1 = static_cast<std::int32_t>(x1);
    b.clip_y1 = static_cast<std::int32_t>(y1);
    b.first_vertex = first;
    b.vertex_count = 3;
    b.depth_write = 1;
    b.colour_write = 0;
    b.cull = 1;
    b.depth_compare = 8;
    const float inf = std::numeric_limits<float>::infinity();
    // Infinite bounds overlap any finite box, so regroup cannot carry a fan with finite bounds
    // across the clear.
    push_batch(plan, b, Bounds{-inf, -inf, inf, inf});
    // The last batch is now the clear, so the next fan must not be appended to it by the shortcut
    // in add_fan.
    plan.previous = BatchPlan::Previous::None;
}

// The fan after add_fan becomes the pending first layer of a fold, or there is none.
void record_pending(BatchPlan& plan, const ScreenVertex* v, std::size_t n, bool textured,
                    const draw_calls::TextureItem& texture, const OpaqueTextures* opaque, const Bounds& bounds) {
    plan.pending = false;
    // Must run straight after add_fan, while the fan's triangles are still the tail of the last
    // batch and of the vertex list.
    const Batch& last = plan.batches.back();
    const bool pair_56 = last.source_blend == 5 && last.destination_blend == 6;
    const bool pair_21 = last.source_blend == 2 && last.destination_blend == 1;
    if (!(last.depth_write && last.colour_write && last.clip_kind == 0 && (!last.blends() || pair_56 || pair_21)))
        return;
    // The value 255 is kept for a first layer whose texture and vertex alphas are all full and
    // which the alpha test lets through. Other layers qualify only in an additive plan, with 1 for
    // the 5/6 pair and 0 otherwise.
    std::uint8_t first_blend = 0;
    if (textured && opaque_texture(opaque, texture) && all_alpha_255(v, n) && one_passes_alpha_test(last)) {
        first_blend = 255;
    } else if (plan.additive) {
        first_blend = pair_56 ? 1 : 0;
    } else {
        return;
    }
    plan.pending = true;
    plan.pending_fan.assign(v, v + n);
    // This copy is wanted for its state; its vertex range may span several merged fans, so fold
    // sets a new one.
    plan.pending_batch = last;
    plan.pending_bounds = bounds;
    plan.pending_first_blend = first_blend;
}

// Gives the pass kind when the fan folds into the pending one, else 0.
std::uint8_t fold_kind(const BatchPlan& plan, const ScreenVertex* v, std::size_t n, const Snapshot& s) {
    if (!plan.pending || plan.pending_fan.size() != n || s.depth_write) return 0;
    // The first 16 bytes of each vertex must match bit for bit, in the same order. Values that
    // merely compare equal, such as 0.0 and -0.0, prevent the fold.
    for (std::size_t i = 0; i < n; ++i)
        if (std::memcmp(&plan.pending_fan[i], &v[i], 16) != 0) return 0;
    if (!s.blending || s.source_blend != 5) return 0;
    std::uint8_t kind = 0;
    if (s.destination_blend == 6) kind = 1;
    else if (s.destination_blend == 2 && plan.additive) kind = 2;
    else return 0;
    const std::uint8_t compare = depth_compare_of(s);
    const Batch& p = plan.pending_batch;
    // Both layers end up in one batch with a single depth compare and cull setting, so these must
    // agree.
    if (compare != p.depth_compare || s.cull != p.cull) return 0;
    if (plan.pending_first_blend != 255 && compare != 4) return 0;
    if (kind == 2 && (compare == 1 || compare == 2 || compare == 5 || compare == 6)) return 0;
    return kind;
}

// Adds no triangles. The pending fan's vertices leave the last batch and return as a batch of
// their own with a second pass, and the new fan supplies just its colours and texture coordinates.
void fold(BatchPlan& plan, const DrawRecord& draw, const ScreenVertex* v, std::size_t n, std::uint8_t kind) {
    const auto count = static_cast<std::uint32_t>(3 * (plan.pending_fan.size() - 2));
    Batch& last = plan.batches.back();
    // The pending fan is the tail of the last batch: with 4 corners it has 6 vertices, so a batch
    // of 18 keeps 12 and the folded one starts 6 before the end of the vertex list. A batch left
    // with nothing is removed together with its bounds.
    last.vertex_count -= count;
    if (last.vertex_count == 0) {
        plan.batches.pop_back();
        plan.bounds.pop_back();
    }
    const Snapshot s = snapshot_of(draw);
    const bool textured = draw.kind == DrawKind::TexturedFan;
    Batch b = plan.pending_batch;
    b.flags |= flag_second_pass;
    b.first_vertex = static_cast<std::uint32_t>(plan.vertices.size()) - count;
    b.vertex_count = count;
    Batch second_fields;
    fill_pass_fields(second_fields, s, textured, textured && draw.texture.masks[3] != 0);
    SecondPass& second = b.second;
    second.textured = textured ? 1 : 0;
    second.texture_index = textured ? texture_index(plan, draw.texture) : 0;
    second.fog_colour = second_fields.fog_colour;
    second.alpha_reference = second_fields.alpha_reference;
    second.alpha_compare = second_fields.alpha_compare;
    second.texture_blend = second_fields.texture_blend;
    second.flags = second_fields.flags;
    second.linear_filter = s.linear_filter;
    second.clamp = s.clamp;
    second.mip_levels = s.mip_linear;
    second.pass_kind = kind;
    second.first_blend = plan.pending_first_blend;
    // May merge into an earlier folded batch of equal state; the local b keeps the fan's own first
    // vertex, which the loop below needs.
    push_batch(plan, b, plan.pending_bounds);
    const std::uint32_t high = textured ? second.texture_index & 0xFFFF : no_texture_id;
    std::uint32_t at = b.first_vertex;
    // Walks the corners in the order fan_to_triangles wrote them, so that each entry meets its own
    // vertex. In the ids only the high half changes: 0xFFFF0003 with second texture 5 becomes
    // 0x00050003.
    for (std::size_t k = 1; k + 1 < n; ++k) {
        for (std::size_t corner : {std::size_t{0}, k, k + 1}) {
            const ScreenVertex& from = v[corner];
            plan.second_entries.push_back({at, {from.diffuse, from.specular, from.u, from.v}});
            if (plan.comparer) plan.texture_ids[at] = (plan.texture_ids[at] & 0xFFFF) | high << 16;
            ++at;
        }
    }
    // The previous-fan fields describe the batch before the fold, so the next fan has to be
    // compared afresh.
    plan.previous = BatchPlan::Previous::None;
    plan.pending = false;
}

// One fan that did not fold.
void add_fan(BatchPlan& plan, const DrawRecord& draw, const ScreenVertex* v, std::size_t n,
             const OpaqueTextures* opaque) {
    const Snapshot s = snapshot_of(draw);
    const bool textured = draw.kind == DrawKind::TexturedFan;
    const TextureKey key{draw.texture.texture_id, draw.texture.generation};
    const bool opaque_note = plan.see_through && all_alpha_255(v, n);
    const auto added = static_cast<std::uint32_t>(3 * (n - 2));
    const auto first = static_cast<std::uint32_t>(plan.vertices.size());
    const auto wanted = textured ? BatchPlan::Previous::Textured : BatchPlan::Previous::Untextured;
    // Shortcut for a fan set up just like the previous one: its triangles extend the last batch
    // without building a new one. The opaque note takes part because in a see-through plan the
    // vertex alphas can change the blend and alpha-test choices below.
    if (plan.previous == wanted && (!textured || plan.previous_key == key) && plan.previous_opaque == opaque_note &&
        plan.previous_snapshot == s && !plan.batches.empty()) {
        const Bounds b = fan_to_triangles(plan, v, n);
        push_texture_ids(plan, added, plan.previous_index);
        plan.batches.back().vertex_count += added;
        plan.bounds.back() = joined(plan.bounds.back(), b);
        return;
    }
    const Bounds bounds = fan_to_triangles(plan, v, n);
    const std::uint32_t index = textured ? texture_index(plan, draw.texture) : 0;
    push_texture_ids(plan, added, textured ? index : no_texture_id);

    Batch b;
    b.textured = textured ? 1 : 0;
    b.texture_index = index;
    b.first_vertex = first;
    b.vertex_count = added;
    fill_pass_fields(b, s, textured, textured && draw.texture.masks[3] != 0);
    // Without a table no textured fan counts as opaque here, whatever its vertex alphas.
    const bool fan_opaque = all_alpha_255(v, n) && (!textured || opaque_texture(opaque, draw.texture));
    b.source_blend = s.blending ? s.source_blend : 0;
    if (plan.see_through) {
        // A source blend of 0 turns blending off. The 2/1 pair loses it regardless of alpha, the
        // 5/6 pair only when the fan is known to be opaque.
        if ((s.source_blend == 2 && s.destination_blend == 1) ||
            (s.source_blend == 5 && s.destination_blend == 6 && fan_opaque))
            b.source_blend = 0;
        const std::uint32_t f = b.alpha_compare;
        if (f == 0 || f == 8) b.no_alpha_test = 1;
        else if (f >= 5 && f <= 7) b.no_alpha_test = fan_opaque && b.alpha_reference * 255.0f <= 254.5f ? 1 : 0;
    }
    plan.previous = wanted;
    plan.previous_key = key;
    plan.previous_snapshot = s;
    plan.previous_index = index;
    plan.previous_opaque = opaque_note;
    push_batch(plan, b, bounds);
}

// Has to follow regroup, which renumbers the entries. Vertices without a second pass keep default
// attributes, so the array stays parallel to the vertex list.
void fill_second_pass_attributes(BatchPlan& plan) {
    if (!plan.second_attributes_on) return;
    plan.second_attributes.assign(plan.vertices.size(), SecondAttributes{});
    for (const SecondPassEntry& e : plan.second_entries) plan.second_attributes.at(e.vertex) = e.attributes;
}

}  // namespace

// A NaN edge yields to the other box's edge, so low(NaN, 4) is 4; the result is NaN only when both
// are.
Bounds joined(const Bounds& a, const Bounds& b) {
    const auto low = [](float x, float y) { return std::isnan(x) ? y : std::isnan(y) ? x : std::min(x, y); };
    const auto high = [](float x, float y) { return std::isnan(x) ? y : std::isnan(y) ? x : std::max(x, y); };
    return {low(a.min_x, b.min_x), low(a.min_y, b.min_y), high(a.max_x, b.max_x), high(a.max_y, b.max_y)};
}

// Boxes that just touch count as overlapping, while a NaN edge makes the comparison false and so
// gives no overlap.
bool overlap(const Bounds& a, const Bounds& b) {
    return a.min_x <= b.max_x && b.min_x <= a.max_x && a.min_y <= b.max_y && b.min_y <= a.max_y;
}

// Decides whether two batches can be drawn as one. Vertex ranges are left out, so a new state
// field in Batch has to be compared here or batches that differ in it would be merged.
bool same_state(const BatchPlan& plan, const Batch& a, const Batch& b) {
    const auto same_texture = [&](std::uint32_t a_textured, std::uint32_t a_index, std::uint32_t b_textured,
                                  std::uint32_t b_index) {
        if (a_textured != b_textured) return false;
        if (!a_textured || a_index == b_index) return true;
        // With a comparer, different textures may share a batch if it accepts the pair; the
        // per-vertex ids still tell which texture each vertex uses.
        return plan.comparer && a_index < plan.textures.size() && b_index < plan.textures.size() &&
               plan.comparer(plan.textures[a_index], plan.textures[b_index]);
    };
    if (!same_texture(a.textured, a.texture_index, b.textured, b.texture_index)) return false;
    if (a.clip_kind != b.clip_kind) return false;
    if (a.clip_kind == 1 && (a.clip_x0 != b.clip_x0 || a.clip_y0 != b.clip_y0 || a.clip_x1 != b.clip_x1 ||
                             a.clip_y1 != b.clip_y1))
        return false;
    if (a.fog_colour != b.fog_colour || a.alpha_reference != b.alpha_reference || a.alpha_compare != b.alpha_compare ||
        a.texture_blend != b.texture_blend || a.flags != b.flags || a.depth_write != b.depth_write ||
        a.colour_write != b.colour_write || a.cull != b.cull || a.depth_compare != b.depth_compare ||
        a.source_blend != b.source_blend || a.linear_filter != b.linear_filter || a.clamp != b.clamp ||
        a.mip_levels != b.mip_levels || a.no_alpha_test != b.no_alpha_test)
        return false;
    // The destination blend matters only while blending, so solid batches may differ in it.
    if (a.blends() && a.destination_blend != b.destination_blend) return false;
    const SecondPass &p = a.second, &q = b.second;
    // If either batch lacks a second pass they match only when both do, and the remaining
    // second-pass fields are not looked at.
    if (p.textured == no_second_pass || q.textured == no_second_pass) return p.textured == q.textured;
    return same_texture(p.textured, p.texture_index, q.textured, q.texture_index) && p.fog_colour == q.fog_colour &&
           p.alpha_reference == q.alpha_reference && p.alpha_compare == q.alpha_compare &&
           p.texture_blend == q.texture_blend && p.flags == q.flags && p.linear_filter == q.linear_filter &&
           p.clamp == q.clamp && p.mip_levels == q.mip_levels && p.pass_kind == q.pass_kind &&
           p.first_blend == q.first_blend;
}

// Expects an empty plan whose comparer, see_through and additive are already set, since they steer
// what is stored for each fan. The bounds are gone afterwards, so further draws cannot be added to
// a finished plan.
void build_batches(BatchPlan& plan, const draw_calls::NotedDrawing& frame, std::uint32_t width,
                   std::uint32_t height, const OpaqueTextures* opaque) {
    plan.width = width;
    plan.height = height;
    if (opaque) plan.second_attributes_on = true;
    for (const DrawRecord& draw : frame.draws) {
        if (draw.kind == DrawKind::Clear) {
            add_depth_clear(plan, draw);
            continue;
        }
        // Summed in 64 bits so that a large first vertex cannot wrap round and slip past the range
        // check.
        const std::uint64_t end = std::uint64_t{draw.first_vertex} + draw.vertex_count;
        if (end > frame.vertices.size())
            panic(fmt::format("a fan of {} vertices from {} past the {} noted vertices", draw.vertex_count,
                              draw.first_vertex, frame.vertices.size()));
        const std::size_t n = draw.vertex_count;
        // Fewer than three vertices make no triangle. Such a fan is skipped before the fold test
        // and leaves the pending one in place.
        if (n < 3) continue;
        const ScreenVertex* v = frame.vertices.data() + draw.first_vertex;
        if (opaque) {
            // Every fan takes the pending one away, folding into it or not.
            if (const std::uint8_t kind = fold_kind(plan, v, n, snapshot_of(draw))) {
                fold(plan, draw, v, n, kind);
                continue;
            }
            plan.pending = false;
        }
        add_fan(plan, draw, v, n, opaque);
        if (opaque) record_pending(plan, v, n, draw.kind == DrawKind::TexturedFan, draw.texture, opaque, vertex_bounds(v, n));
    }
    regroup(plan);
    fill_second_pass_attributes(plan);
}

}  // namespace zelk::render::batches
