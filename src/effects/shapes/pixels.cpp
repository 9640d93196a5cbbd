/*
 * Fills each ring's pixel table with byte pairs that name, for every pixel the ring's spans cover,
 * two jittered positions, one measured from each of two facing edges of a quad. The outer routine
 * picks the ring and its quads and leaves the current quad and table in the mask store; the inner
 * one walks one mask run with them. The corner tables, the ring records and the spans in the work
 * block must exist beforehand. One random seed in the handover runs through all pixels, so the
 * order of rings, quads, halves and frames decides the result.
 */
#include "effects/shapes/pixels.hpp"

#include <bit>
#include <cmath>
#include <tuple>

#include "effects/shapes/spans.hpp"
#include "effects/shapes/turns.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::effects::pixels {
namespace {

using marks::Vertex2;
using x87::Value;

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The first four numbers index the quad's corners. The constant is the first of three consecutive
// pixel constants, and the slot byte says which half of a pixel's four bytes the frame fills:
// frame 0 bytes 2 and 3, frame 1 bytes 0 and 1.
struct FrameShape {
    std::size_t origin, next, opposite_first, opposite_second, constant, slot_byte;
};
// Frame 0 stands on inner k with the opposite edge of step k+1; frame 1 on inner k+1 with step k's.
constexpr FrameShape frame_shapes[2] = {{0, 1, 2, 3, 0, 2}, {2, 3, 0, 1, 3, 0}};

// Describes the opposite edge as a line in the frame of the edge from origin to next. With its
// ends at across 10, along 0 and across 14, along 8, the threshold is 8 and the slope 0.5. The
// flipped basis serves to turn a position in the frame back into grid offsets.
void set_up_frame(EdgeFrame& f, const FrameShape& shape, const marks::MaskStore& store,
                  const marks::ShapeValues& values) {
    const Vertex2 o = store.pixel_quad[shape.origin], e = store.pixel_quad[shape.next];
    f.origin = o;
    turns::edge_basis(f.basis, o, e, false);
    turns::scale_basis(f.basis, values);
    const auto seen = [&](Vertex2 c) {
        const auto [across, along] = turns::frame_transform((Value(c.y) - Value(o.y)).f64(),
                                                            (Value(c.x) - Value(o.x)).f64(), f.basis);
        return std::pair{Value(across).f32(), Value(along).f32()};
    };
    std::tie(f.p_across, f.p_along) = seen(store.pixel_quad[shape.opposite_first]);
    std::tie(f.q_across, f.q_along) = seen(store.pixel_quad[shape.opposite_second]);
    // Rounded to a float once, so that threshold, sign and slope all rest on the same number.
    const float w = (Value(f.q_along) - Value(f.p_along)).f32();
    f.threshold = std::fabs(w);
    f.negative = std::signbit(w);
    f.slope = ((Value(f.q_across) - Value(f.p_across)) / Value(w)).f32();
    turns::edge_basis(f.flipped, o, e, true);
    turns::scale_basis(f.flipped, values);
}

// The byte pair of a slot: a slot byte past 0x1FFFE would put its pair past the table.
Status put_pair(marks::PixelTable& table, std::size_t at, std::int32_t first, std::int32_t second) {
    // The last pair that fits starts at 0x1FFFE, which is frame 0 of row 127, column 255. Only the
    // low byte of each number is kept, so 260 is stored as 4.
    if (at > 0x1FFFE || at + 1 >= table.size()) return refused(pixel_past);
    table[at] = static_cast<std::uint8_t>(first);
    table[at + 1] = static_cast<std::uint8_t>(second);
    return ok();
}

}  // namespace

// Walks one mask run, one span to a row. The caller already holds the store and the shapes for
// writing and passes them in, so they are not taken again here. A run without spans succeeds and
// writes nothing.
Status build_pixel_tables(marks::MarksBlock& block, marks::MaskStore& store, marks::ShapeBlock& shapes,
                          std::uint32_t first_run, std::uint32_t run, RunScratch& scratch) {
    const spans::MaskRun record = ZELK_TRY(spans::mask_run(store, first_run, run));
    if (record.spans <= 0) return ok();
    auto values = block.shape_values.write();
    auto handover = block.handover.write();
    store.pixel_row = record.first_row;
    for (std::int32_t i = 0; i < record.spans; ++i) {
        // A span is two words, start column and length, eight bytes in all: span 2 begins 16 bytes
        // past the first. A length of zero or less draws nothing, yet the row still moves on.
        const std::uint32_t at = record.first_span + 8 * static_cast<std::uint32_t>(i);
        const auto start = static_cast<std::int32_t>(ZELK_TRY(spans::work_block_word(block.work_block, at)));
        const auto length = static_cast<std::int32_t>(ZELK_TRY(spans::work_block_word(block.work_block, at + 4)));
        const std::int32_t y = store.pixel_row;
        for (std::int32_t j = 0; j < length; ++j) {
            const std::int32_t x = start + j;
            store.pixel_column = x;
            if (store.pixel_table > 1) return refused(table_names_none);
            // The frames depend only on the quad, which stays the same throughout a run, so they
            // are worked out at the first pixel and then reused.
            if (scratch.set_up == 2) {
                for (int f = 0; f < 2; ++f) set_up_frame(scratch.frames[f], frame_shapes[f], store, *values);
                scratch.set_up = 0;
            }
            for (int f = 0; f < 2; ++f) {
                const EdgeFrame& frame = scratch.frames[f];
                const FrameShape& shape = frame_shapes[f];
                const auto [across, along_wide] = turns::frame_transform(
                    (Value(y) - Value(frame.origin.y)).f64(), (Value(x) - Value(frame.origin.x)).f64(), frame.basis);
                (void)across;
                const float along = Value(along_wide).f32();
                const Value t = Value(along) - Value(frame.p_along);
                // Mirrors the distance when the opposite edge runs backward, so one positive
                // threshold serves both directions: with ends at 10 and 2, a pixel at 7 has t -3
                // and d 3, which is below 8. A NaN counts as not below, and so does a distance
                // equal to the threshold.
                const Value d = frame.negative ? -t : t;
                const bool unordered = std::isnan(d.f64()) || std::isnan(frame.threshold);
                const bool below = !unordered && Value(frame.threshold) > d;
                values->status = unordered ? 0x500 : below ? 0x100 : 0;
                auto seed = static_cast<std::uint32_t>(handover->marks_seed);
                std::uint32_t noise;
                float base;
                // Each side has its own generator step and noise width. From seed 200 the first
                // gives 31471 and, masked, a noise of 15087; from seed 1 the second gives 35867
                // for both. The unsigned arithmetic wraps, and the new seed is stored at once
                // because the other frame and the next pixel continue from it.
                if (below) {
                    seed = 157u * seed + 71u;
                    noise = seed & 0x3FFF;
                    base = values->pixel_constants[shape.constant];
                } else {
                    seed = 24649u * seed + 11218u;
                    noise = seed & 0xFFFF;
                    base = values->pixel_constants[shape.constant + 1];
                }
                handover->marks_seed = static_cast<std::int32_t>(seed);
                // The product of t and the slope, plus the start, is the opposite edge's across
                // value level with this pixel: 12 for t 4 in a frame with slope 0.5 and start 10.
                // The signed t is needed here, not the mirrored d. Noise and constants then scale
                // that reach.
                const float s = ((Value(static_cast<std::int32_t>(noise)) * Value(values->noise_scale) + Value(base)) *
                                 ((t * Value(frame.slope) + Value(frame.p_across)) *
                                  Value(values->pixel_constants[shape.constant + 2])))
                                    .f32();
                const auto [u, v] = turns::frame_transform(s, along, frame.flipped);
                // A row takes 1024 bytes and a pixel four, so row 2, column 3 starts at 2060;
                // frame 0 writes at 2062 and frame 1 at 2060. The column goes into the first byte
                // of the pair, the row into the second.
                const std::size_t slot = static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x) * 4;
                marks::PixelTable& table = shapes.pixels[store.pixel_table];
                ZELK_TRY(put_pair(table, slot + shape.slot_byte, (Value(frame.origin.x) + Value(v)).i32(),
                                  (Value(frame.origin.y) + Value(u)).i32()));
            }
        }
        ++store.pixel_row;
    }
    return ok();
}

Status build_ring_pixels(marks::MarksBlock& block) {
    auto store = block.mask_store.write();
    auto shapes = block.shapes.write();
    const turns::KeptRounding rounding;
    // Set before any pixel is computed, because the mode decides how the values round and with
    // that which bytes are stored.
    rounding.toward_zero();
    for (std::uint32_t r = 0; r < 2; ++r) {
        const marks::RingRecord& ring = store->rings[r];
        const std::int32_t n = ring.quads;
        // Quad k needs the corners of steps k and k + 1, so 128 quads use up all 129 steps.
        if (n < 1 || n > 128) return refused(no_shapes_to_map);
        // All of the ring's runs are checked before its table is cleared, so a bad run leaves the
        // old pixels of this ring standing.
        for (std::uint32_t run = 0; run < 2 * static_cast<std::uint32_t>(n); ++run)
            ZELK_TRY(spans::check_mask_run(*store, block.work_block, ring.first_run, run));
        shapes->mask_ring = r;
        shapes->ring_words = {r, r};
        std::fill(shapes->pixels[r].begin(), shapes->pixels[r].end(), std::uint8_t{0});
        store->pixel_table = r;
        store->ring_centre_x = ring.centre_x, store->ring_centre_y = ring.centre_y;
        const marks::CornerTable& table = r == 0 ? store->corners_a : store->corners_b;
        for (std::int32_t k = 0; k < n; ++k) {
            const auto s = static_cast<std::size_t>(k);
            // The order matters: the frames pick their edges by position, corners 0 and 1 from
            // step k and 2 and 3 from step k + 1.
            store->pixel_quad = {spans::grid_corner(table, s, 0), spans::grid_corner(table, s, 1),
                                 spans::grid_corner(table, s + 1, 0), spans::grid_corner(table, s + 1, 1)};
            ZELK_TRY(spans::check_mask_run(*store, block.work_block, ring.first_run, 2 * s));
            ZELK_TRY(spans::check_mask_run(*store, block.work_block, ring.first_run, 2 * s + 1));
            store->pixel_quad_number = static_cast<std::uint32_t>(k);
            for (std::uint32_t half = 0; half < 2; ++half) {
                // Each quad owns two runs, quad 5 the runs 10 and 11. A new scratch for each keeps
                // frames of an earlier quad from being used on this one.
                RunScratch scratch;
                ZELK_TRY(build_pixel_tables(block, *store, *shapes, ring.first_run,
                                            2 * static_cast<std::uint32_t>(k) + half, scratch));
            }
        }
    }
    return ok();
}

}  // namespace zelk::effects::pixels
