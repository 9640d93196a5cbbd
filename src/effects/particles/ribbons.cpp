/*
 * Runs the second particle pass: sprite states, the ring walk over live entries, then the ribbons
 * of kind 18 in a walk of their own. Each ribbon is aged and moved, and its old tail is joined to
 * its new head in view space. Both ends are projected, and a quad is built across the line between
 * them. The tail is kept in the ring entry itself, which is what carries a ribbon's last place
 * from one frame to the next. The scratch record receives the intermediate values along the way.
 */
#include "effects/particles/ribbons.hpp"

#include <bit>

#include "draw_calls/states/records.hpp"
#include "draw_calls/states/states.hpp"
#include "effects/particles/ring_steps.hpp"
#include "effects/ring_entries.hpp"
#include "effects/run_shapes.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {
namespace {

namespace w = marks::ring_word;
namespace ms = marks_settings;
namespace st = draw_calls::state;
using x87::Value;
using Vec = std::array<float, 3>;

float word_f32(std::uint32_t word) {
    return std::bit_cast<float>(word);
}

ring_entries::Placement placement_of(const x87::Matrix4& m) {
    ring_entries::Placement p;
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c) p.rotation[r][c] = m.at(r, c);
    for (std::size_t c = 0; c < 3; ++c) p.position[c] = m.at(3, c);
    return p;
}

// Rounds the placed position to f32, the form in which a tail is stored in the ring, so head and
// tail can be compared and drawn alike.
Vec placed(const ring_entries::Placement& place, marks::ParticleRing& ring, std::uint64_t index) {
    const std::array<double, 3> p = ring_entries::placed_position(place, ring, index);
    return {x87::store_f32(p[0]), x87::store_f32(p[1]), x87::store_f32(p[2])};
}

// The tail occupies the three words straight after the position, pos_x + 3 to pos_x + 5.
void write_tail(marks::ParticleRing& ring, std::uint64_t index, const Vec& tail) {
    for (std::size_t c = 0; c < 3; ++c)
        ring_entries::or_refuse(ring_field_setter::set_f32(ring, index, static_cast<RingField>(w::pos_x + 3 + c), tail[c]));
}

void set_sprite_states(draw_calls::DrawRecorder& recorder) {
    namespace states = draw_calls::states;
    states::set_state(recorder, 4, st::texture_blend);
    states::set_state(recorder, 5, st::source_blend);
    states::set_state(recorder, 6, st::destination_blend);
    states::set_state(recorder, 1, st::fog);
    states::set_state(recorder, 1, st::blending);
    states::set_state(recorder, 0, st::depth_write);
}

// Lays one ribbon's quad into the quad block and draws it; a ribbon whose two ends meet on the
// screen has no direction and is not drawn.
Status draw_ribbon(Session& session, const RingDraw& draw, const Vec& head, const Vec& tail,
                   std::uint32_t colour, std::uint32_t fog) {
    marks::MarksBlock& block = session.marks;
    const auto [hs, hx, hy] = screen_point(draw, head);
    const auto [ts, tx, ty] = screen_point(draw, tail);
    // The ends are rounded to f32 before the direction is taken, so ends that differ only below
    // that precision count as meeting.
    const float hxf = x87::store_f32(hx), hyf = x87::store_f32(hy), txf = x87::store_f32(tx), tyf = x87::store_f32(ty);
    const float hsf = x87::store_f32(hs), tsf = x87::store_f32(ts);
    const float dx = (Value(txf) - Value(hxf)).f32(), dy = (Value(tyf) - Value(hyf)).f32();
    const Value length = x87::sqrt(Value(dx) * Value(dx) + Value(dy) * Value(dy));
    // Must come before the division by the length.
    if (length.f64() == 0.0) return ok();
    const Value q = Value(1.0) / length;
    // The direction turned by a right angle, at unit length. A head at (100, 100) and a tail at
    // (100, 140) give dx = 0 and dy = 40, so the ribbon widens along x alone.
    const float px = (q * Value(dy)).f32(), py = (-(q * Value(dx))).f32();
    // The half width of 1024 is scaled by each end's own perspective factor, so the nearer end
    // comes out wider on the screen.
    const float a0 = (Value(px) * Value(1024) * Value(hsf)).f32(), a1 = (Value(py) * Value(1024) * Value(hsf)).f32();
    const float b0 = (Value(px) * Value(1024) * Value(tsf)).f32(), b1 = (Value(py) * Value(1024) * Value(tsf)).f32();
    const float inverse = block.view_close.read()->inverse_scale;
    const float head_depth = (Value(head[2]) * Value(inverse)).f32(), tail_depth = (Value(tail[2]) * Value(inverse)).f32();
    std::array<float, 4> corners{};
    {
        auto ribbons = block.ribbons.write();
        marks::RibbonScratch& scratch = ribbons->scratch;
        scratch.head_screen = {hxf, hyf};
        scratch.tail_screen = {txf, tyf};
        scratch.head_scale = hsf;
        scratch.tail_scale = tsf;
        scratch.perpendicular = {px, py};
        scratch.offsets = {a0, a1, b0, b1};
        corners = ribbons->streak_corners;
    }
    const auto [u0, v0, u1, v1] = corners;
    // The corners run round the quad: both head corners, then the tail's in reverse, so the edges
    // do not cross.
    const std::array<std::array<float, 5>, 4> at{{{(Value(hxf) - Value(a0)).f32(), (Value(hyf) - Value(a1)).f32(), head_depth, u0, v0},
                                                 {(Value(hxf) + Value(a0)).f32(), (Value(hyf) + Value(a1)).f32(), head_depth, u1, v0},
                                                 {(Value(txf) + Value(b0)).f32(), (Value(tyf) + Value(b1)).f32(), tail_depth, u1, v1},
                                                 {(Value(txf) - Value(b0)).f32(), (Value(tyf) - Value(b1)).f32(), tail_depth, u0, v1}}};
    {
        // The hold on the fan ends with this block, before the quad is clipped and drawn from it.
        session::borrow_for_writing(draw.recorder.fan_borrow);
        session::WriteHold hold(draw.recorder.fan_borrow);
        for (std::size_t k = 0; k < 4; ++k) {
            draw_calls::ScreenVertex& v = draw.recorder.fan[k];
            v.x = at[k][0];
            v.y = at[k][1];
            v.z = at[k][2];
            v.u = at[k][3];
            v.v = at[k][4];
            v.diffuse = colour;
        }
        draw.recorder.fan[0].specular = fog;
    }
    return draw_quad_block(session, draw);
}

// One ribbon of the second walk: aged, moved, its tail renewed while the clock runs, then drawn
// when both its ends lie past the near limit.
Status step_ribbon(Session& session, const RingDraw& draw, const ring_entries::Placement& place, std::uint64_t index) {
    marks::MarksBlock& block = session.marks;
    marks::ParticleRing& ring = block.ring;
    // This local does not get in the way of the namespace alias of the same name: in
    // ms::event_word the lookup before :: passes over variables.
    const std::int32_t ms = static_cast<std::int32_t>(block.frame.read()->elapsed);
    marks::RingEntry e = ZELK_TRY(ring_entries::entry(ring, index));
    const std::uint32_t life = e[w::life];
    // The unsigned subtraction may wrap, but the test below uses the old life and frees such an
    // entry. A life of 10 with 16 elapsed is freed; a life of exactly 16 stays for this frame with
    // 0 left.
    ZELK_TRY(ring_field_setter::set_word(ring, index, RingField::life, life - static_cast<std::uint32_t>(ms)));
    if (life < static_cast<std::uint32_t>(ms) || word_f32(e[w::pos_y]) < word_f32(e[w::floor_y]))
        return ring_entries::free_entry(ring, index);
    const marks::KindParameters kinds = ring.variables.read()->kinds;
    // An x word of all zero bits marks a ribbon that still needs a tail: its present place becomes
    // the tail and it gets an extra move with the first fall, so that head and tail can differ at
    // once.
    if (e[w::pos_x] == 0) {
        write_tail(ring, index, placed(place, ring, index));
        ring_entries::move_entry(ring, index, ms, kinds.first_fall);
    }
    ring_entries::move_entry(ring, index, ms, kinds.fall18);
    // The copy in e predates the moves, so the entry is read again.
    e = ZELK_TRY(ring_entries::entry(ring, index));
    // Taken before the renewal below, so the quad reaches back to the stored tail while the entry
    // already holds the next one.
    const Vec tail{word_f32(e[w::pos_x + 3]), word_f32(e[w::pos_x + 4]), word_f32(e[w::pos_x + 5])};
    const Vec head = placed(place, ring, index);
    {
        auto ribbons = block.ribbons.write();
        ribbons->scratch.tail = tail;
        ribbons->scratch.head = head;
        ribbons->scratch.half_width = 1024;
    }
    bool renew = false;
    {
        auto* settings = ZELK_TRY(present_settings(block));
        const auto record = settings->read();
        renew = record->u32(ms::event_word) != 0 || record->u32(ms::running_switch) == 1;
    }
    // With the event word at 0 and the switch not 1, the tail stays as it was and the ribbon is
    // not shortened to nothing.
    if (renew) write_tail(ring, index, head);
    // Read again for the lowered life and the tail as now stored; after a renewal the fog
    // therefore goes by the head's depth.
    e = ZELK_TRY(ring_entries::entry(ring, index));
    const std::uint32_t fog = ZELK_TRY(fog_alpha(draw.fog, std::bit_cast<std::int32_t>(e[w::pos_x + 5])));
    // The colour index falls with the life left: a fade of 0.05 and a life of 400 give 20. The
    // same number also becomes the top byte of the colour.
    const std::int32_t c = (Value(word_f32(e[w::fade])) * Value(static_cast<double>(e[w::life]))).i32();
    const bool red = block.frame.read()->mode_copy[0] != 0;
    const std::int32_t limit = red ? static_cast<std::int32_t>(marks::streak_red_count)
                                   : static_cast<std::int32_t>(marks::streak_colour_count);
    // Checked against the table about to be used, since the two differ in their limits.
    if (c < 0 || c >= limit) return Error::bad_input(std::string(streak_colour_past));
    const std::uint32_t base = red ? block.ribbons.read()->streak_red[static_cast<std::size_t>(c)]
                                   : ring.variables.read()->streak_colours[static_cast<std::size_t>(c)];
    const std::uint32_t colour = base | (static_cast<std::uint32_t>(c) << 24);
    ZELK_TRY(present_settings(block));
    // Depths are compared as bit patterns: positive floats keep their order as integers, and a
    // negative depth turns into a negative integer. A ribbon left undrawn here has already been
    // aged and moved.
    if (std::bit_cast<std::int32_t>(head[2]) <= marks::near_limit_bits ||
        std::bit_cast<std::int32_t>(tail[2]) <= marks::near_limit_bits)
        return ok();
    return draw_ribbon(session, draw, head, tail, colour, fog);
}

}  // namespace

Status run_ribbons(Session& session, const RingDraw& draw) {
    marks::MarksBlock& block = session.marks;
    auto* settings = ZELK_TRY(present_settings(block));
    set_sprite_states(draw.recorder);
    settle_effects_texture(draw.recorder, draw.texture);
    const std::uint32_t colour = settings->read()->u32(ms::car_part(0) + ms::colour) & 0x00FFFFFFu;
    block.frame.write()->marks_colour = colour;
    // While it rains the wheels on surface 1 throw the rated rolling particles from the next frame
    // on: the rain step has run this frame, and is active exactly when it had drops to count.
    const std::uint8_t raining = block.rain.read()->active != 0 ? 1 : 0;
    block.ribbons.write()->rated_switch = raining;

    // A copy, so the walk works with one elapsed time and spin throughout.
    const marks::FrameState clock = *block.frame.read();
    const run_ring::StepFrame frame{session, draw, static_cast<std::int32_t>(clock.elapsed), clock.spin};
    ZELK_TRY(run_ring::walk(frame));

    // Only the destination blend changes for the ribbons; the other sprite states are set before
    // the walk and not set again here.
    draw_calls::states::set_state(draw.recorder, 2, st::destination_blend);
    const ring_entries::Placement place = placement_of(draw.view_matrix);
    marks::ParticleRing& ring = block.ring;
    // Count and head are taken after the walk, so the ribbon pass starts from the list as the walk
    // left it.
    const auto [n, head] = [&] {
        const auto vars = ring.variables.read();
        return std::pair{vars->live, vars->head};
    }();
    std::uint32_t at = head;
    for (std::int32_t k = 0; k < n; ++k) {
        const marks::RingEntry e = ZELK_TRY(ring_entries::entry(ring, at));
        // Saved before the step, which may free this entry. The count n is fixed beforehand, so
        // freed ribbons do not cut the walk short.
        const std::uint32_t next = e[w::next];
        settings = ZELK_TRY(present_settings(block));
        // While the first car's smoke input word is 0, ribbons are neither aged nor moved nor
        // drawn.
        const bool smoking = settings->read()->u32(ms::car_part(0) + ms::smoke_input) != 0;
        if (smoking && e[w::kind] == 18) ZELK_TRY(step_ribbon(session, draw, place, at));
        at = next;
    }
    return ok();
}

}  // namespace zelk::effects
