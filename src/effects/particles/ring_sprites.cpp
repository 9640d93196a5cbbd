/*
 * Turns one ring entry into a four-corner fan on the screen. draw_subcell_sprite refuses bad input
 * first, then turn_place moves the world point into view space and leaves its depth in the ring's
 * scratch word, where the fog lookup picks it up. The corners are laid around the projected
 * centre, lay_corners writes them to the recorder's fan, and draw_quad_block clips and draws that
 * fan. Each stage reads what an earlier one left in shared state, so their order matters.
 */
#include "effects/particles/ring_sprites.hpp"

#include <bit>

#include "draw_calls/states/records.hpp"
#include "effects/ring_entries.hpp"
#include "effects/run_shapes.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {
namespace {

using x87::Value;

// The cell factor of place `cell`: word (4 cell) mod 9 - 1 of record (4 cell) / 9, word 8 when
// the remainder is 0.
float cell_factor(const marks::SpriteCells& cells, std::uint32_t cell) {
    // Cell 0 gives record 0, word 8; cell 2 gives n = 8, so record 0, word 7; cell 64, the highest
    // the caller lets through, gives n = 256, so record 28, word 3.
    const std::uint32_t n = 4 * cell, r = n / 9, c = n % 9;
    return cells.cells[r][c == 0 ? 8 : c - 1];
}

// The corners must go round the square in the same order as uv below; another order would twist
// the picture.
void lay_corners(draw_calls::DrawRecorder& recorder, const std::array<std::array<float, 2>, 4>& at, float depth,
                 const marks::Place& place, std::uint32_t colour, std::uint32_t fog) {
    const auto [ua, va, ub, vb] = place;
    const std::array<std::array<float, 2>, 4> uv{{{ua, va}, {ub, va}, {ub, vb}, {ua, vb}}};
    session::borrow_for_writing(recorder.fan_borrow);
    session::WriteHold hold(recorder.fan_borrow);
    for (std::size_t k = 0; k < 4; ++k) {
        draw_calls::ScreenVertex& v = recorder.fan[k];
        v.x = at[k][0];
        v.y = at[k][1];
        v.z = depth;
        v.diffuse = colour;
        v.specular = fog;
        v.u = uv[k][0];
        v.v = uv[k][1];
    }
}

}  // namespace

std::array<float, 3> turn_place(marks::MarksBlock& block, const x87::Matrix4& view, const std::array<double, 3>& world) {
    double out[3];
    place_point(out, view, world.data());
    auto variables = block.ring.variables.write();
    auto scratch = block.draw_scratch.write();
    for (std::size_t c = 0; c < 3; ++c) scratch->point[c] = x87::store_f32(out[c]);
    // Taken from the double, not from the f32 just stored, so that rounding does not reach the fog
    // index.
    variables->ring_scratch = x87::f64_to_i32(out[2]);
    return scratch->point;
}

std::array<float, 2> draw_cell_sprite::turn_pair(float a, float b, float s, float c) {
    return {(Value(b) * Value(c) + Value(a) * Value(s)).f32(), (Value(a) * Value(c) - Value(b) * Value(s)).f32()};
}

Status draw_subcell_sprite(Session& session, const RingDraw& draw, std::int32_t mode, const SpriteBlock& sprite,
                           std::uint64_t index, const std::array<double, 3>& world) {
    marks::MarksBlock& block = session.marks;
    if (mode == 3) {
        if (sprite.cell > 1023) return Error::bad_input(std::string(subcell_past));
    } else {
        if (sprite.cell > 64) return Error::bad_input(std::string(cell_past));
        // The cast catches negative angles too: -1 becomes 4294967295.
        if (static_cast<std::uint32_t>(sprite.angle) > 4095) return Error::bad_input(std::string(angle_past));
    }
    if (index == 0) return Error::bad_input(std::string(null_ring_entry));
    ZELK_TRY(check_fog_length(draw.fog));
    ZELK_TRY(present_settings(block));

    const std::array<float, 3> p = turn_place(block, draw.view_matrix, world);
    // Compares the f32's bits as a signed integer, which orders positive floats as their values
    // do. A negative z has its sign bit set and so reads as a negative integer. A point at or
    // under the limit is dropped without an error, before screen_point divides by z.
    if (std::bit_cast<std::int32_t>(p[2]) <= marks::near_limit_bits) return ok();
    const std::uint32_t fog = ZELK_TRY(fog_alpha(draw.fog, block.ring.variables.read()->ring_scratch));
    const std::uint32_t rgb = ZELK_TRY(ring_entries::entry_rgb(block.ring, index));
    // In modes 1 and 2 a sprite colour of 0x80123456 with an rgb of 0x00FF8040 gives 0x80FF8040.
    const std::uint32_t colour = mode == 3 ? (rgb | 0xFF000000u) : ((sprite.colour & 0xFF000000u) | rgb);

    const auto [k, sx, sy] = screen_point(draw, p);
    const float depth = (Value(p[2]) * Value(block.view_close.read()->inverse_scale)).f32();
    const Value x = sx, y = sy;
    std::array<std::array<float, 2>, 4> at{};
    marks::Place place{};
    if (mode == 3) {
        place = (*block.places.read())[64 + sprite.cell];
        // Half the side: k = 3 and a size of 2.0 give h = 6, a square 12 wide.
        const float h = (Value(k) * Value(std::bit_cast<float>(sprite.size))).f32();
        auto scratch = block.draw_scratch.write();
        scratch->sprite_size = {h, h};
        at = {{{(x - h).f32(), (y - h).f32()}, {(x + h).f32(), (y - h).f32()}, {(x + h).f32(), (y + h).f32()},
               {(x - h).f32(), (y + h).f32()}}};
    } else {
        place = (*block.places.read())[sprite.cell];
        const Value w = Value(k) * Value(static_cast<std::int32_t>(sprite.size));
        const float s = w.f32();
        const float t = (w * Value(cell_factor(*block.cells.read(), sprite.cell))).f32();
        const auto angle = static_cast<std::uint32_t>(sprite.angle);
        const float sine = engine_tables::sine_entry(draw.sines, angle);
        const float cosine = engine_tables::sine_entry(draw.sines, angle + engine_tables::cosine_offset);
        // Each corner is the one before it turned by a quarter, so the shape stays square at every
        // angle. With s = t = 10, sine 0 and cosine 1, a and b are both 10 and the corners are
        // (-10, -10), (10, -10), (10, 10) and (-10, 10) from the centre.
        const auto [a, b] = draw_cell_sprite::turn_pair(s, t, sine, cosine);
        auto scratch = block.draw_scratch.write();
        scratch->cell_extent = {std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b),
                                std::bit_cast<std::uint32_t>(-b), std::bit_cast<std::uint32_t>(a)};
        at = {{{(x - a).f32(), (y - b).f32()}, {(x + b).f32(), (y - a).f32()}, {(x + a).f32(), (y + b).f32()},
               {(x - b).f32(), (y + a).f32()}}};
    }
    lay_corners(draw.recorder, at, depth, place, colour, fog);
    return draw_quad_block(session, draw);
}

}  // namespace zelk::effects
