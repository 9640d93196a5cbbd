/*
 * Cuts the current polygon against the screen's clip edges or a depth bound. The polygon is a list
 * of slots in the point table; a slot refers to a point record, which lies in the table, among the
 * extra records or in the work's corners. build_polygon finds which edges are crossed and runs
 * clip_polygon for each of those; a cut takes new slots and records from the work's counters and
 * rewrites the list cells and the vertex count, so the list is collected again before the next
 * edge.
 */
#include "scene/drawing/clip.hpp"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "scene/project_point.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::scene {
namespace {

using x87::Value;

inline constexpr std::uint32_t corner_first = first_quad_index;  // 0x2001
inline constexpr std::uint32_t slot_room = entry_count;           // 128

Error clip_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Where a record reference lies: a byte offset in the table, or one of the work's corners.
struct RecordPlace {
    bool corner = false;
    std::size_t at = 0;       // table records and extra records
    std::uint32_t index = 0;  // corners
};

// References count from 1 and 0 means no record, so reference 1 is the record at index 0. The
// ranges are tested in rising order, each relying on the ones before it; readiness of the table is
// checked for its own records.
Result<RecordPlace> place_of(const PointTable& points, std::uint32_t reference) {
    if (reference == 0) return clip_refused(record_past_block);
    if (reference > last_index) return clip_refused(record_past_records);
    if (reference <= record_count) {
        if (!memory::point_table_ready(points)) return clip_refused(no_point_records);
        return RecordPlace{false, record_at(reference - 1), 0};
    }
    if (reference < first_extra_index) return RecordPlace{true, 0, reference - corner_first};
    return RecordPlace{false, extra_record_at(reference - first_extra_index), 0};
}

PointRecord read_place(const PointTable& points, const PolygonWork& work, const RecordPlace& place) {
    return place.corner ? work.quad[place.index] : read_record(points, place.at);
}

float plane_value(const PointRecord& r, ClipAxis axis) {
    switch (axis) {
        case ClipAxis::screen_x: return r.screen_x;
        case ClipAxis::screen_y: return r.screen_y;
        case ClipAxis::depth: break;
    }
    return r.depth;
}

std::uint32_t slot_reference(const PointTable& points, std::uint32_t slot) {
    return points.u32(entry_at(slot) + layout::point_index);
}

// The new vertex on the edge from slot a (record ra) to slot b (record rb).
struct Edge {
    std::uint32_t slot_a, slot_b;
    const PointRecord &ra, &rb;
    std::uint32_t ref_a;
};

// The slot comes from the vertex count and the record from the clip vertex counter. Both are
// raised at the end, so a refusal on the way leaves them as they were.
Result<std::uint32_t> new_vertex(PointTable& points, PolygonWork& work, const ClipView& view, const ClipPlane& plane,
                                 const Edge& edge) {
    const std::uint32_t slot = work.polygon_vertices;
    if (slot >= slot_room) return clip_refused(no_new_entry);
    const std::uint32_t reference = work.next_clip_vertex;
    if (reference == 0) return clip_refused(no_record_pool);
    const RecordPlace target = ZELK_TRY(place_of(points, reference));

    const PointRecord &a = edge.ra, &b = edge.rb;
    // The share of the way from the end it is measured from.
    Value share;
    const bool depth_clip = plane.axis == ClipAxis::depth;
    if (depth_clip) {
        const Value za(a.depth), zb(b.depth), bound(static_cast<double>(work.depth_bound));
        // The ends lie on different sides of the bound, so their depths differ and the divisor is
        // not 0. Depths 2 and 6 with bound 3 give t = 0.25.
        share = (bound - za) / (zb - za);
    } else {
        const Value za(a.depth), zb(b.depth), sa(plane_value(a, plane.axis)), sb(plane_value(b, plane.axis));
        const Value bound(plane.bound);
        // Screen positions are not linear along the edge, so the depths weigh the share. With A at
        // 0 and depth 1, B at 100 and depth 3 and a bound of 50, s = 150 / 200 = 0.75: the new
        // depth is 1.5, where a plain halfway cut would give 2.
        share = (zb * (sb - bound)) / ((bound * (za - zb) - za * sa) + zb * sb);
    }
    // Screen clips measure s from B (s = 1 at A); the depth clip measures t from A.
    const auto mix = [&](double fa, double fb) {
        return depth_clip ? Value(fa) + share * (Value(fb) - Value(fa)) : Value(fb) + share * (Value(fa) - Value(fb));
    };
    const auto mix_f32 = [&](float fa, float fb) { return mix(fa, fb).f32(); };
    const auto mix_byte = [&](std::uint8_t fa, std::uint8_t fb) {
        return static_cast<std::uint8_t>(static_cast<std::uint32_t>(mix(fa, fb).i32()) & 0xFF);
    };

    PointRecord made = a;
    made.rotated_x = mix_f32(a.rotated_x, b.rotated_x);
    made.rotated_y = mix_f32(a.rotated_y, b.rotated_y);
    made.depth = mix_f32(a.depth, b.depth);
    // The screen position is projected afresh from the mixed coordinates, since mixing the ends'
    // screen positions would not match the new depth.
    const auto screen = project_to_screen({made.rotated_x, made.rotated_y, made.depth}, view.place, view.parallel,
                                          view.divisor_base);
    made.screen_x = screen[0];
    made.screen_y = screen[1];

    // The new slot starts as A's and takes the interpolated attributes.
    const std::size_t sa = entry_at(edge.slot_a), sb = entry_at(edge.slot_b), s = entry_at(slot);
    std::array<std::uint8_t, layout::entry_size> bytes{};
    std::memcpy(bytes.data(), points.bytes(sa, layout::entry_size).data(), layout::entry_size);
    points.put_bytes(s, bytes);
    for (std::size_t at : {layout::uv0, layout::uv0 + 4, layout::uv1, layout::uv1 + 4})
        points.set_f32(s + at, mix_f32(points.f32(sa + at), points.f32(sb + at)));
    for (std::size_t at : {layout::colour, layout::colour + 1, layout::colour + 2, layout::shade, layout::second_alpha})
        points.set_u8(s + at, mix_byte(points.u8(sa + at), points.u8(sb + at)));
    if (depth_clip) points.set_u32(s + layout::point_number, 0xFFFFFFFF);
    // This has to follow the copy of A's bytes, which leaves the slot pointing at A's record.
    points.set_u32(s + layout::point_index, reference);

    if (target.corner) {
        work.quad[target.index] = made;
    } else {
        // The record keeps A's point number and its eight kept bytes (record bytes 4 to 11).
        const RecordPlace from = ZELK_TRY(place_of(points, edge.ref_a));
        std::array<std::uint8_t, 8> kept{};
        // When A is a corner, the kept bytes stay zero. They are put in after the record itself is
        // written, so that they stand.
        if (!from.corner) std::memcpy(kept.data(), points.bytes(from.at + 4, 8).data(), 8);
        write_record(points, target.at, made);
        points.put_bytes(target.at + 4, kept);
        if (reference <= record_count) mark_filled(points, reference - 1);
    }
    ++work.next_clip_vertex;
    ++work.polygon_vertices;
    return slot;
}

}  // namespace

void refuse_point_record(std::string_view text) {
    host_hooks::report_refused("a point record", text);
}

std::size_t list_cell_at(std::uint32_t cell) {
    if (cell >= cell_count) panic("a polygon list cell past the lists");
    return cell_at(cell);
}

void set_list_cell(PointTable& points, std::uint32_t cell, std::uint32_t slot) {
    points.set_u32(list_cell_at(cell), slot);
}

Result<SlotList> collect_polygon(const PointTable& points, const PolygonWork& work) {
    const auto count = static_cast<std::uint32_t>(work.vertex_count);
    // A negative vertex count turns into a huge unsigned number and is refused here too.
    if (count > list_room) return clip_refused(polygon_too_long);
    SlotList list;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t slot = points.u32(list_cell_at(i));
        if (slot >= slot_room) return clip_refused(entry_past_table);
        list.slots[list.count++] = slot;
    }
    return list;
}

Result<PointRecord> reference_record(const PointTable& points, const PolygonWork& work, std::uint32_t reference) {
    const RecordPlace place = ZELK_TRY(place_of(points, reference));
    return read_place(points, work, place);
}

Status build_polygon(PointTable& points, PolygonWork& work, const ClipView& view) {
    SlotList list = ZELK_TRY(collect_polygon(points, work));
    if (list.count == 0) return clip_refused(polygon_empty);
    for (std::uint32_t i = 0; i < list.count; ++i)
        if (slot_reference(points, list[i]) == 0) return clip_refused(entry_without_record);

    const auto& clip = view.place.clip_f;
    const float left = clip[Clip::left], right = clip[Clip::right], top = clip[Clip::top], bottom = clip[Clip::bottom];
    std::uint32_t all = 0;
    for (std::uint32_t i = 0; i < list.count; ++i) {
        const auto record = reference_record(points, work, slot_reference(points, list[i]));
        if (!record.ok()) refuse_point_record(record.error().text);
        const float x = record->screen_x, y = record->screen_y;
        // The union tells which edges need a pass. A point on the right edge counts as right,
        // while one on the left edge does not count as left; the negated test sends a NaN to left.
        all |= x >= right ? outcode_right : !(left <= x) ? outcode_left : 0;
        all |= y >= bottom ? outcode_bottom : !(top <= y) ? outcode_top : 0;
    }
    work.outcodes_done = 1;
    // A polygon inside the edges leaves the stored outcodes as they were; the done mark above is
    // set either way.
    if (all == 0) return ok();
    work.outcodes = all;

    const std::array<std::pair<std::uint32_t, ClipPlane>, 4> passes{{
        {outcode_left, {ClipAxis::screen_x, left, 0, true}},
        {outcode_right, {ClipAxis::screen_x, right, 0, false}},
        {outcode_top, {ClipAxis::screen_y, top, 0, true}},
        {outcode_bottom, {ClipAxis::screen_y, bottom, 0, false}},
    }};
    for (const auto& [bit, plane] : passes) {
        if ((all & bit) == 0) continue;
        const ClipOutcome outcome = ZELK_TRY(clip_polygon(points, work, view, list, plane));
        if (outcome == ClipOutcome::clipped) {
            // Fewer than three vertices enclose no area, so the remaining passes are skipped. The
            // result is still ok, and the caller can tell from the vertex count.
            if (work.vertex_count < 3) return ok();
            list = ZELK_TRY(collect_polygon(points, work));
        }
    }
    return ok();
}

Result<ClipOutcome> clip_polygon(PointTable& points, PolygonWork& work, const ClipView& view, const SlotList& input,
                                 const ClipPlane& plane) {
    if (input.count == 0) return clip_refused(polygon_empty);
    std::array<PointRecord, list_room> records;
    std::array<bool, list_room> inside{};
    bool any_outside = false;
    const double bound = plane.axis == ClipAxis::depth ? static_cast<double>(plane.depth) : plane.bound;
    for (std::uint32_t i = 0; i < input.count; ++i) {
        const std::uint32_t reference = slot_reference(points, input[i]);
        if (reference == 0) return clip_refused(entry_without_record);
        records[i] = ZELK_TRY(reference_record(points, work, reference));
        const double value = plane_value(records[i], plane.axis);
        // Keeping above needs a value greater than the bound; keeping below also allows one equal
        // to it. With bound 10, a value of 10 is outside when keep_above is set and inside
        // otherwise.
        inside[i] = (bound >= value) != plane.keep_above;
        any_outside = any_outside || !inside[i];
    }
    if (!any_outside) return ClipOutcome::unchanged;
    if (plane.axis == ClipAxis::depth) work.depth_bound = plane.depth;

    std::uint32_t out = 0;
    // Inside vertices are kept, and an edge that crosses the bound adds one new vertex. A triangle
    // with one vertex outside becomes four vertices, with two outside three, and with all outside
    // none. Overwriting the cells does not disturb the walk, which reads the separately collected
    // input.
    for (std::uint32_t j = 0; j < input.count; ++j) {
        const std::uint32_t k = j + 1 == input.count ? 0 : j + 1;
        if (inside[j]) set_list_cell(points, out++, input[j]);
        if (inside[j] != inside[k]) {
            const Edge edge{input[j], input[k], records[j], records[k], slot_reference(points, input[j])};
            const std::uint32_t slot = ZELK_TRY(new_vertex(points, work, view, plane, edge));
            set_list_cell(points, out++, slot);
        }
    }
    work.vertex_count = static_cast<std::int32_t>(out);
    return ClipOutcome::clipped;
}

void keep_made_vertices_in_clip(PointTable& points, const PolygonWork& work, const ClipView& view) {
    const auto& clip = view.place.clip_f;
    for (std::int32_t k = 0; k < work.vertex_count; ++k) {
        const std::uint32_t reference = slot_reference(points, points.u32(list_cell_at(static_cast<std::uint32_t>(k))));
        // Records in the table and the corners are left alone. Rounding in the projection can put
        // a made vertex slightly past the edge it was cut at, and the clamp takes it back.
        if (reference < first_extra_index || reference > last_index) continue;
        const std::size_t at = extra_record_at(reference - first_extra_index);
        PointRecord r = read_record(points, at);
        r.screen_x = std::clamp(r.screen_x, clip[Clip::left], clip[Clip::right]);
        r.screen_y = std::clamp(r.screen_y, clip[Clip::top], clip[Clip::bottom]);
        write_record(points, at, r);
    }
}

std::array<std::int32_t, 2> screen_position(const PointTable& points, const PolygonWork& work, std::uint32_t reference) {
    const auto record = reference_record(points, work, reference);
    if (!record.ok()) refuse_point_record(record.error().text);
    return {Value(record->screen_x).i32(), Value(record->screen_y).i32()};
}

Status check_polygon_alpha(const PointTable& points, PolygonWork& work, std::uint32_t draw_texture,
                           std::span<const std::uint8_t> texture_infos) {
    if (work.layer0_needed == 0 || work.layer1_present == 0) return ok();
    const SlotList list = ZELK_TRY(collect_polygon(points, work));
    // The AND stays 0xFF when every alpha is 255, and the OR stays 0 when every alpha is 0. Alphas
    // 0x0F and 0xF0 give 0 and 0xFF, so both layers are kept; a fully opaque second layer goes on
    // to the texture check, which may drop the first.
    std::uint8_t all = 0xFF, any = 0;
    for (std::uint32_t i = 0; i < list.count; ++i) {
        const std::uint8_t alpha = points.u8(entry_at(list[i]) + layout::second_alpha);
        all &= alpha;
        any |= alpha;
    }
    if (all != 0xFF) {
        if (any == 0) work.layer1_present = 0;
        return ok();
    }
    if ((draw_texture & 0x80000000u) != 0) return ok();
    if (draw_texture > 255) return clip_refused(texture_past_records);
    // Records are 64 bytes with the word at byte 44: texture 2 is read at 172 and needs 176 bytes.
    const std::size_t at = std::size_t{draw_texture} * 64 + 44;
    if (at + 4 > texture_infos.size()) return clip_refused(texture_past_records);
    std::uint32_t info = 0;
    std::memcpy(&info, texture_infos.data() + at, 4);
    if ((info & 0xFF0000) == 0) work.layer0_needed = 0;
    return ok();
}

std::uint32_t polygon_entry_dword(const PointTable& points, std::uint32_t slot, std::uint32_t offset) {
    if (offset > 64 || offset % 4 != 0) panic(fmt::format("a polygon entry's dword at {}", offset));
    const std::size_t s = entry_at(slot);
    const std::uint32_t k = offset / 4;
    // The offsets follow another order than the entry's bytes: 0 to 28 read from byte 56 on, 32
    // joins the low half of the word at 8 with the 16 bits at the shade, and 36 to 64 read from
    // byte 24 on, so 36 gives 24 and 64 gives 52.
    if (k < 8) return points.u32(s + 56 + offset);
    if (k == 8) return (points.u32(s + 8) << 16) | points.u16(s + layout::shade);
    return points.u32(s + 24 + 4 * (k - 9));
}

}  // namespace zelk::scene
