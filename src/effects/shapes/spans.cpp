/*
 * Rasterises two rings of quads into row spans and paints a mask from each ring.
 * convert_corner_tables must run first, since it replaces the integer corners in the mask store
 * with the float grid coordinates that lay_rings draws from. lay_ring counts a ring's rows before
 * drawing any of them, then draw_triangle adds one run record for each triangle and draw_trapezoid
 * appends its spans to the work block. The byte positions work_fill and runs_fill are shared by
 * both rings and only grow while they are drawn. paint_ring then reads the records and spans back
 * and hands them to the mask painter.
 */
#include "effects/shapes/spans.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/shapes/turns.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/core/effects/masks.hpp"

namespace zelk::effects::spans {
namespace {

using marks::MaskStore;
using marks::Trapezoid;
using marks::Vertex2;
using x87::Value;

constexpr std::string_view kind_past = "a marks' kind of 0x22 or more";

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The corner tables declare their x and y words as integers but hold float bits after the
// conversion. This helper and as_bits switch between the two views without changing a bit.
float as_float(std::int32_t bits) {
    return std::bit_cast<float>(bits);
}
std::int32_t as_bits(float f) {
    return std::bit_cast<std::int32_t>(f);
}

// Ascending y, equal (or unordered) y keeping their order.
std::array<Vertex2, 3> sorted_by_y(std::array<Vertex2, 3> v) {
    for (std::size_t i = 1; i < v.size(); ++i)
        for (std::size_t j = i; j > 0 && v[j].y < v[j - 1].y; --j) std::swap(v[j], v[j - 1]);
    return v;
}

// Neither this nor get_word checks its offset; the callers make sure that at + 4 stays within the
// table.
void put_word(std::array<std::uint8_t, marks::runs_table_size>& runs, std::uint32_t at, std::uint32_t value) {
    std::memcpy(runs.data() + at, &value, 4);
}
std::uint32_t get_word(const std::array<std::uint8_t, marks::runs_table_size>& runs, std::uint32_t at) {
    std::uint32_t value;
    std::memcpy(&value, runs.data() + at, 4);
    return value;
}

// The corners of quad k of a ring in the order inner k, inner k+1, outer k+1, outer k.
std::array<Vertex2, 4> quad_of(const marks::CornerTable& table, std::size_t k) {
    // Quad k uses steps k and k + 1, so n quads read n + 1 steps. The corners go round the quad,
    // which makes 0 and 2 the diagonal its two triangles share.
    return {grid_corner(table, k, 0), grid_corner(table, k + 1, 0), grid_corner(table, k + 1, 1),
            grid_corner(table, k, 1)};
}

// When ok is false a part ran away, and rows includes the 4096 count_rows gives up with, so it is
// no real size.
struct Rows {
    bool ok = true;
    std::int32_t rows = 0;
};
// Sorts, splits and counts as draw_triangle does but writes nothing, which lets lay_ring learn the
// space a whole ring needs beforehand.
Rows triangle_rows(const std::array<Vertex2, 3>& triangle, const marks::ShapeValues& values) {
    const auto [top, bottom] = split_triangle(sorted_by_y(triangle));
    const auto a = count_rows(top.top, top.bottom, values);
    const auto b = count_rows(bottom.top, bottom.bottom, values);
    return {a.first && b.first, a.second + b.second};
}

// The spans of one trapezoid written from the work fill on.
Status draw_trapezoid(MaskStore& store, marks::WorkBlock& work, const Trapezoid& part,
                      const marks::ShapeValues& values) {
    const auto [ok_rows, rows] = count_rows(part.top, part.bottom, values);
    if (!ok_rows) return refused(runaway);
    // A span takes 8 bytes, a start word and a length word. The sum is made in 64 bits so that it
    // cannot wrap past the limit.
    if (std::uint64_t{store.work_fill} + std::uint64_t(rows) * 8 > marks::work_block_size) return refused(past_work_block);
    const Value height = Value(part.bottom) - Value(part.top);
    store.row_height = height.f32();
    // A part with no height, such as the top of a triangle with a flat upper edge, gets slope 0
    // instead of a division by zero.
    store.left_slope = store.row_height == 0 ? 0.0f : ((Value(part.left_bottom) - Value(part.left_top)) / height).f32();
    store.right_slope = store.row_height == 0 ? 0.0f : ((Value(part.right_bottom) - Value(part.right_top)) / height).f32();
    float xl = edge_start(part.top, values.sample_left, part.left_top, store.left_slope).second;
    float xr = edge_start(part.top, values.sample_right, part.right_top, store.right_slope).second;
    float yy = static_cast<float>(x87::round_integer(part.top));
    for (;;) {
        const std::int32_t row = x87::f64_to_i32(yy), last = x87::f64_to_i32(part.bottom);
        // yy moves on before the end test, so it finishes one step past the row that stopped the
        // loop. From 10 to 12 with a row step of 1, rows 10 and 11 are drawn and edge_y ends as
        // 13.
        yy = (Value(yy) + Value(values.row_step)).f32();
        if (row >= last) break;
        const float l = xl, r = xr;
        xl = (Value(xl) + Value(store.left_slope)).f32();
        xr = (Value(xr) + Value(store.right_slope)).f32();
        std::int32_t start, length;
        // min and max give a result that depends on argument order when one side is NaN, so this
        // case takes l as the start and r as the end directly.
        if (std::isnan(l) || std::isnan(r)) {
            start = x87::f64_to_i32(l);
            length = (Value(r) - Value(start)).i32();
        } else {
            // The left edge can lie right of the right one, because split_triangle does not order
            // them by x. The length is taken from the rounded start: 3.7 and 9.2 give start 3 and
            // length 6, where the plain difference of 5.5 would give 5.
            start = x87::f64_to_i32(std::min(l, r));
            length = (Value(std::max(l, r)) - Value(start)).i32();
        }
        if (std::uint64_t{store.work_fill} + 8 > marks::work_block_size) return refused(past_work_block);
        ZELK_TRY(set_work_block_word(work, store.work_fill, static_cast<std::uint32_t>(start)));
        ZELK_TRY(set_work_block_word(work, store.work_fill + 4, static_cast<std::uint32_t>(length)));
        store.work_fill += 8;
    }
    store.edge_y = yy, store.edge_left = xl, store.edge_right = xr;
    return ok();
}

// One triangle of the quad record: a run of its two trapezoids' spans.
Status draw_triangle(MaskStore& store, marks::WorkBlock& work, std::array<Vertex2, 3> triangle,
                     const marks::ShapeValues& values) {
    store.triangle = triangle;
    const std::array<Vertex2, 3> sorted = sorted_by_y(triangle);
    const auto [top, bottom] = split_triangle(sorted);
    const auto a = count_rows(top.top, top.bottom, values);
    const auto b = count_rows(bottom.top, bottom.bottom, values);
    // If both failures apply, a full runs table is reported ahead of the runaway.
    if (!a.first || !b.first) return refused(store.runs_fill >= 0x1FF1 ? runs_past : runaway);
    // A record takes 16 bytes, so 0x1FF0 is the last position from which it still ends by 0x2000.
    if (store.runs_fill > 0x1FF0) return refused(runs_past);
    if (std::uint64_t{store.work_fill} + std::uint64_t(a.second + b.second) * 8 > marks::work_block_size)
        return refused(past_work_block);
    const std::uint32_t run = store.runs_fill;
    const std::uint32_t first_span = store.work_fill;
    put_word(store.runs, run, first_span);
    store.runs_fill += 16;
    store.trapezoid = top;
    ZELK_TRY(draw_trapezoid(store, work, top, values));
    // This part starts at the y where the top part ended, and both round it the same way, so no
    // row is repeated between them. The record depends on that: it holds one first row and one
    // count for both parts.
    store.trapezoid = bottom;
    ZELK_TRY(draw_trapezoid(store, work, bottom, values));
    if (run + 8 > 0x1FFC) return refused(mask_runs);
    const std::uint32_t spans = (store.work_fill - first_span) / 8;
    // The words are the first span's offset, the first row and the span count; the record's last 4
    // bytes are left alone.
    put_word(store.runs, run + 4, static_cast<std::uint32_t>(x87::f64_to_i32(sorted[0].y)));
    put_word(store.runs, run + 8, spans);
    store.total_spans += spans;
    return ok();
}

Status lay_ring(marks::MarksBlock& block, MaskStore& store, const marks::ShapeValues& values, std::uint32_t r,
                const turns::KeptRounding& rounding) {
    store.current_ring = r;
    const marks::CornerTable& table = r == 0 ? store.corners_a : store.corners_b;
    marks::RingRecord& ring = store.rings[r];
    const std::int32_t n = ring.quads;
    if (n < 1 || n > 128) return refused(ring_quads);
    std::uint64_t total = 0;
    bool all_ok = true;
    for (std::int32_t k = 0; k < n; ++k) {
        const auto quad = quad_of(table, static_cast<std::size_t>(k));
        // The dry count needs the same rounding as the drawing below, or the two could disagree on
        // rows. Toward zero, a top of 10.6 starts at row 10; to nearest it would start at 11.
        rounding.toward_zero();
        const Rows first = triangle_rows({quad[0], quad[1], quad[2]}, values);
        const Rows second = triangle_rows({quad[0], quad[3], quad[2]}, values);
        rounding.restore();
        total += static_cast<std::uint64_t>(first.rows) + static_cast<std::uint64_t>(second.rows);
        all_ok = all_ok && first.ok && second.ok;
    }
    // Each quad takes two 16-byte runs. The checks from here on cover the whole ring, so one that
    // does not fit is refused before its first span is written.
    if (std::uint64_t{store.runs_fill} + std::uint64_t(n) * 32 > marks::runs_table_size) return refused(runs_past);
    if (!all_ok) return refused(runaway);
    if (std::uint64_t{store.work_fill} + total * 8 > marks::work_block_size) return refused(past_work_block);
    ++store.rings_done;
    // Ring 1 continues where ring 0 stopped, so this offset is what lets mask_run find a ring's
    // own records.
    ring.first_run = store.runs_fill;

    store.a_scaled = (Value(ring.start_angle) * Value(values.ring_scales[0])).f32();
    store.b_scaled = (Value(ring.end_angle) * Value(values.ring_scales[1])).f32();
    store.sweep = ((Value(store.b_scaled) - Value(store.a_scaled)) * Value(values.ring_scales[2])).f32();
    store.middle = (Value(store.sweep) + Value(store.a_scaled)).f32();
    store.angle_step = static_cast<float>(Value(x87::pi_over(static_cast<double>(n))).f32());
    store.t = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        // The cosine eases the swing, with smaller steps near both ends. If the third scale were
        // 0.5, scaled angles 0 and 2 would give sweep 1 and middle 1, and two quads would have
        // their ends at about 0, 1 and 2.
        const float t0 = (Value(store.middle) - Value(store.sweep) * Value(x87::cos(store.t))).f32();
        const float t1 = (Value(store.middle) -
                          Value(store.sweep) * Value(x87::cos((Value(store.t) + Value(store.angle_step)).f64())))
                             .f32();
        if (k >= 128) return refused(ring_angles);
        auto& angles = store.ring_angles[r];
        angles[static_cast<std::size_t>(k)] = {t0, Value(x87::cos(t0)).f32()};
        // The next quad stores its own start over this entry, so only the last quad's end stays as
        // written here. A ring of n quads fills n + 1 entries.
        angles[static_cast<std::size_t>(k) + 1] = {t1, Value(x87::cos(t1)).f32()};
        store.ring_sines = {Value(x87::sin(t0)).f32(), (-Value(x87::cos(t0))).f32(), Value(x87::sin(t1)).f32(),
                            (-Value(x87::cos(t1))).f32()};
        if (store.current_ring >= 2) return refused(other_corner_table);
        store.quad = quad_of(table, static_cast<std::size_t>(k));
        // Only the drawing rounds toward zero; the angles and t are worked out in the restored
        // mode.
        rounding.toward_zero();
        ZELK_TRY(draw_triangle(store, block.work_block, {store.quad[0], store.quad[1], store.quad[2]}, values));
        ZELK_TRY(draw_triangle(store, block.work_block, {store.quad[2], store.quad[3], store.quad[0]}, values));
        rounding.restore();
        store.t = (Value(store.t) + Value(store.angle_step)).f32();
    }
    return ok();
}

Status paint_ring(marks::MarksBlock& block, MaskStore& store, marks::ShapeBlock& shapes, std::uint32_t r) {
    const marks::RingRecord& ring = store.rings[r];
    if (ring.quads <= 0) return refused(masks::no_shapes);
    std::vector<masks::MaskShape> shapes_of_ring;
    // Two runs belong to each quad, in the order lay_ring drew them.
    for (std::uint32_t run = 0; run < 2 * static_cast<std::uint32_t>(ring.quads); ++run) {
        const MaskRun record = ZELK_TRY(mask_run(store, ring.first_run, run));
        masks::MaskShape shape{record.first_row, {}};
        for (std::int32_t i = 0; i < record.spans; ++i) {
            const std::uint32_t at = record.first_span + 8 * static_cast<std::uint32_t>(i);
            const auto start = static_cast<std::int32_t>(ZELK_TRY(work_block_word(block.work_block, at)));
            const auto length = static_cast<std::int32_t>(ZELK_TRY(work_block_word(block.work_block, at + 4)));
            // Spans are gathered and tested for the whole ring before painting, so one span
            // outside the mask leaves this ring's mask unpainted.
            if (!masks::span_inside(record.first_row + i, start, length)) return refused(masks::span_outside);
            shape.spans.emplace_back(start, length);
        }
        shapes_of_ring.push_back(std::move(shape));
    }
    ZELK_TRY(masks::paint_shape_mask(store.masks[r], shapes_of_ring));
    // lay_rings paints ring 1 last, so after a full pass mask_ring is 1 and last_quad belongs to
    // ring 1.
    shapes.mask_ring = r;
    store.last_quad = static_cast<std::uint32_t>(ring.quads - 1);
    return ok();
}

}  // namespace

Vertex2 grid_corner(const marks::CornerTable& table, std::size_t step, std::size_t which) {
    return Vertex2{as_float(table[step][which][0]), as_float(table[step][which][1])};
}

std::pair<Trapezoid, Trapezoid> split_triangle(const std::array<Vertex2, 3>& v) {
    // Finds where the long edge from v[0] to v[2] passes the middle vertex's y. For (0,0), (10,4),
    // (4,8), t is 1/8 and xs is 4 * (4/8) = 2, so the cut at y 4 runs from x 10 to x 2. If all
    // three y are equal, both parts have no rows and xs is not drawn.
    const Value t = Value(1.0) / (Value(v[2].y) - Value(v[0].y));
    const float xs = ((Value(v[2].x) - Value(v[0].x)) * ((Value(v[1].y) - Value(v[0].y)) * t) + Value(v[0].x)).f32();
    return {Trapezoid{v[0].y, v[1].y, v[0].x, v[0].x, v[1].x, xs}, Trapezoid{v[1].y, v[2].y, v[1].x, xs, v[2].x, v[2].x}};
}

std::pair<bool, std::int32_t> count_rows(float top, float bottom, const marks::ShapeValues& values) {
    // The result follows the rounding mode in force. Toward zero with a row step of 1, 10.6 to
    // 13.2 counts rows 10, 11 and 12. A bottom at or above the top gives 0 rows.
    float yy = static_cast<float>(x87::round_integer(top));
    const std::int32_t last = x87::f64_to_i32(x87::round_integer(bottom));
    std::int32_t rows = 0;
    // Round 4097 can still find the bottom reached, so exactly 4096 rows are accepted. The cap
    // also ends the loop when a row step of 0 would never get there.
    for (int round = 0; round < 4097; ++round) {
        if (x87::f64_to_i32(yy) >= last) return {true, rows};
        ++rows;
        yy = (Value(yy) + Value(values.row_step)).f32();
    }
    return {false, 4096};
}

std::pair<std::int32_t, float> edge_start(float top, float offset, float x_top, float slope) {
    const std::int32_t row = x87::f64_to_i32(top);
    // Moves x from the exact top to the sample point of the first row. With top 10.25, offset 0.5,
    // x_top 20 and slope 2, row 10 is sampled at 10.5, giving 0.25 * 2 + 20 = 20.5.
    return {row, (((Value(row) + Value(offset)) - Value(top)) * Value(slope) + Value(x_top)).f32()};
}

Result<std::uint32_t> work_block_word(marks::WorkBlock& work, std::uint32_t offset) {
    return work.with([&](std::vector<std::uint32_t>& words) -> Result<std::uint32_t> {
        // Offsets are in bytes while the block is a vector of 4-byte words, so an offset between
        // words is refused like one past the end.
        if (offset % 4 != 0 || offset / 4 >= words.size()) return refused(work_word_past);
        return words[offset / 4];
    });
}

Status set_work_block_word(marks::WorkBlock& work, std::uint32_t offset, std::uint32_t value) {
    return work.with([&](std::vector<std::uint32_t>& words) -> Status {
        if (offset % 4 != 0 || offset / 4 >= words.size()) return refused(work_word_past);
        words[offset / 4] = value;
        return ok();
    });
}

Result<MaskRun> mask_run(const MaskStore& store, std::uint32_t first_run, std::uint32_t run) {
    const std::uint64_t at = std::uint64_t{first_run} + 16 * std::uint64_t{run};
    // Only the 12 bytes that are read must fit, not the full 16 of the record. The 64-bit sum
    // keeps a large run number from wrapping back into the table.
    if (at + 12 > marks::runs_table_size) return refused(mask_runs);
    const auto a = static_cast<std::uint32_t>(at);
    return MaskRun{get_word(store.runs, a), static_cast<std::int32_t>(get_word(store.runs, a + 4)),
                   static_cast<std::int32_t>(get_word(store.runs, a + 8))};
}

Status check_mask_run(const MaskStore& store, marks::WorkBlock& work, std::uint32_t first_run, std::uint32_t run) {
    const MaskRun record = ZELK_TRY(mask_run(store, first_run, run));
    // An empty run passes whatever its first row is, as it has no spans to look up.
    if (record.spans <= 0) return ok();
    if (record.first_row < 0 || std::int64_t{record.first_row} + record.spans > 128) return refused(pixel_rows);
    for (std::int32_t i = 0; i < record.spans; ++i) {
        const std::uint32_t at = record.first_span + 8 * static_cast<std::uint32_t>(i);
        const auto start = static_cast<std::int32_t>(ZELK_TRY(work_block_word(work, at)));
        const auto length = static_cast<std::int32_t>(ZELK_TRY(work_block_word(work, at + 4)));
        // A span with no length passes whatever its start. From start 250, a length of 6 ends at
        // 256 and passes, while 7 is refused.
        if (length > 0 && (start < 0 || std::int64_t{start} + length > 256)) return refused(pixel_spans);
    }
    return ok();
}

// Converts in place and treats the stored words as integers, so a second call on the same tables
// would take float bits for coordinates. Every pair in both tables is converted, not just those
// the quads use.
Status convert_corner_tables(marks::MarksBlock& block) {
    const std::uint32_t kind = block.handover.read()->marks_kind;
    if (kind >= marks::kind_count) return refused(kind_past);
    const marks::ShapeValues values = *block.shape_values.read();
    auto store = block.mask_store.write();
    const auto shapes = block.shapes.read();
    const marks::MarkArea& area = store->areas[kind];
    const auto& [p0, p1, p2, p3] = area.corners;
    (void)p1;
    // The area's corners give the size of a mask cell: an x extent of 512 across 256 columns makes
    // 2 units per column.
    store->units_per_column = x87::int_quotient_f32(p3[0] - p2[0], static_cast<std::int32_t>(values.mask_width));
    store->units_per_row = x87::int_quotient_f32(p0[1] - p2[1], static_cast<std::int32_t>(values.mask_height));
    const marks::ShapeEntry& working = shapes->entries[0];
    for (int r = 0; r < 2; ++r) {
        marks::CornerTable& table = r == 0 ? store->corners_a : store->corners_b;
        const marks::Point3& pivot = r == 0 ? working.pivot_a : working.pivot_b;
        for (auto& pair : table)
            for (auto& corner : pair) {
                // Offsets are taken from p2, the grid's origin. With p2 at x 100, a pivot at 300,
                // a corner at 20 and 2 units per column, x becomes 220 / 2 = 110.
                const float y = turns::int_over_f32(pivot[1] + corner[1] - p2[1], store->units_per_row);
                const float x = turns::int_over_f32(pivot[0] + corner[0] - p2[0], store->units_per_column);
                corner[1] = as_bits(y), corner[0] = as_bits(x);
            }
    }
    for (int r = 0; r < 2; ++r) {
        marks::CornerTable& table = r == 0 ? store->corners_a : store->corners_b;
        const std::int32_t flip = values.flips[static_cast<std::size_t>(r)];
        // Mirrors y within the grid, each ring by its own flip: a flip of 128 would take y 30 to
        // 98. It has to follow the scaling, since the flip is in rows.
        for (auto& pair : table)
            for (auto& corner : pair) corner[1] = as_bits(turns::int_minus_f32(flip, as_float(corner[1])));
    }
    for (int r = 0; r < 2; ++r) {
        marks::CornerTable& table = r == 0 ? store->corners_a : store->corners_b;
        for (auto& pair : table)
            for (auto& corner : pair) {
                // y comes before x both in the call and in the result; swapping them would compile
                // and exchange the axes.
                const auto [y, x] = turns::snap_to_mask_grid(as_float(corner[1]), as_float(corner[0]), values);
                corner[1] = as_bits(Value(y).f32()), corner[0] = as_bits(Value(x).f32());
            }
    }
    return ok();
}

Status lay_rings(marks::MarksBlock& block) {
    const marks::ShapeValues values = *block.shape_values.read();
    auto store = block.mask_store.write();
    // Restarting the fills lets this pass overwrite the previous spans and runs, so earlier run
    // offsets stop being valid here.
    store->work_fill = 0, store->runs_fill = 0, store->rings_done = 0;
    const turns::KeptRounding rounding;
    // Both rings are drawn before either is painted, so a refusal while drawing leaves both masks
    // as they were.
    for (std::uint32_t r = 0; r < 2; ++r) ZELK_TRY(lay_ring(block, *store, values, r, rounding));
    auto shapes = block.shapes.write();
    for (std::uint32_t r = 0; r < 2; ++r) ZELK_TRY(paint_ring(block, *store, *shapes, r));
    return ok();
}

}  // namespace zelk::effects::spans
