/*
 * Fills the windscreen with flakes that stay where they land until age, the stage mask or a
 * sweeping shape ends them, and draws each live one as a four-corner fan. The frame function lays
 * the plane, turns back if it faces the wrong way or the amount comes to nothing, then sets up,
 * spawns and draws, and last replays the sweep. Set-up must come before drawing, which uses its
 * reciprocal and vertex count. State lives in the marks block and is reached through short read
 * and write holds, dropped before calling a function that takes the same one.
 */
#include "effects/windscreen/flakes.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "draw_calls/fans/polygon_to_fan.hpp"
#include "draw_calls/states/states.hpp"
#include "effects/run_shapes.hpp"
#include "effects/shapes/turns.hpp"
#include "effects/weather/weather_box.hpp"
#include "effects/windscreen/draw_shadow.hpp"
#include "effects/windscreen/drops.hpp"
#include "effects/windscreen/marks_quad.hpp"
#include "effects/windscreen/pong.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {

using x87::Value;
using marks::Point3f;
namespace ms = marks_settings;

namespace {

// The cursor counts in units of 60, so the end is 2,048 * 60 = 122,880 and the last valid cursor
// is 2,047 * 60 = 122,820.
constexpr std::uint32_t flake_cursor_end = 0x1E000, flake_cursor_unit = 60, last_flake_cursor = 0x1DFC4;

// Does no range check: callers keep n within the slots, the draw and sweep loops by their bound
// and the spawner by checking its cursor first.
std::uint8_t* flake_slot(marks::Flakes& flakes, std::size_t n) {
    return flakes.records.data() + flake_at::bytes * n;
}
// Fields are copied out byte by byte, since a record is raw bytes and a typed pointer into it
// would break the aliasing rules.
template <typename T>
T flake_get(const std::uint8_t* slot, std::size_t at) {
    T v;
    std::memcpy(&v, slot + at, sizeof v);
    return v;
}
template <typename T>
void flake_set(std::uint8_t* slot, std::size_t at, T v) {
    std::memcpy(slot + at, &v, sizeof v);
}

// The flakes' spawning of one frame, on its own 10 ms grid.
Status spawn_flakes(marks::MarksBlock& block, float race_value) {
    // A due spawn also records the time, so this test may run only once for each spawning pass.
    if (!spawn_due(last_flake_spawn_time(), static_cast<std::uint32_t>(block.frame.read()->now_copy))) return ok();
    const float angle = *block.angle_c.read();
    float phase = 0, forward = 0;
    {
        const auto w = block.windscreen.read();
        phase = w->phase;
        forward = w->forward;
    }
    const Value a = Value(angle) + Value(phase);
    float amount = 0, threshold = 0, fraction_scale = 0;
    {
        auto f = block.flakes_state.write();
        // With b the amount, c forward and d the spawn factor, an angle of 0 leaves -(b c) d: an
        // amount of 2, forward of -3 and factor of 0.5 give 3, while a positive forward gives a
        // negative amount.
        amount = spawn_amount(a.f64(), f->amount, forward, f->spawn_factor);
        f->last_spawn_amount = amount;
        threshold = f->spawn_threshold;
        fraction_scale = f->fraction_scale;
    }
    const SpawnShare share = spawn_share(block, amount, threshold, fraction_scale);
    if (!share.spawns) return ok();
    // The write hold above has ended by now; new_windscreen_flake takes flakes_state for writing
    // itself.
    for (std::int32_t k = 0; k < share.whole; ++k) ZELK_TRY(new_windscreen_flake(block, race_value));
    std::uint32_t g = 0;
    {
        auto f = block.flakes_state.write();
        // Unsigned arithmetic, so the generator wraps modulo 2^32. It steps only on frames whose
        // amount spawns, which keeps its sequence apart from place_generator's.
        f->fraction_generator = f->fraction_generator * 197u + 93u;
        g = f->fraction_generator;
    }
    // Bits 8 to 23 of the generator give a draw of 0..65535. With g = 0x123456 the draw is 0x1234
    // = 4660, so a fraction of 4660 or more adds one flake. A fraction of 0 still adds one when
    // the draw is 0.
    if (share.fraction >= static_cast<std::int32_t>((g & 0xFFFFFF) >> 8)) ZELK_TRY(new_windscreen_flake(block, race_value));
    return ok();
}

// Steps 8 to 10: the set-up, the spawning and every live flake aged, masked and drawn.
Status draw_flakes(const ShadowView& view, marks::MarksBlock& block, bool running) {
    // A whole copy, not a hold: windscreen_flakes_setup writes flakes_state while it is still
    // reading setup_box.
    const marks::FlakesState setup = *block.flakes_state.read();
    windscreen_flakes_setup(view, block, setup.setup_box);
    draw_calls::DrawRecorder& r = view.view.recorder;
    {
        session::borrow_for_writing(r.fan_borrow);
        session::WriteHold hold(r.fan_borrow);
        const auto& b = setup.quad_box;
        const std::array<std::array<float, 2>, 4> uv{{{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}}};
        for (std::size_t i = 0; i < 4; ++i) {
            r.fan[i].u = uv[i][0];
            r.fan[i].v = uv[i][1];
        }
    }
    // Must come before the write holds on flakes_state and flakes below, as spawning takes both. A
    // flake born here is aged by this frame's elapsed time in the same pass.
    if (running) ZELK_TRY(spawn_flakes(block, view.race_value));
    const std::uint32_t elapsed = block.frame.read()->elapsed;
    const float bias = block.shadow_words.read()->plane_depth_bias;
    const auto mask = block.stage_mask.read();
    auto f = block.flakes_state.write();
    auto flakes = block.flakes.write();
    const marks::PlaneFrame& plane = f->plane;
    const auto& box = f->base_box;
    for (std::size_t n = 0; n < marks::windscreen_slots; ++n) {
        std::uint8_t* slot = flake_slot(*flakes, n);
        if (flake_get<std::int32_t>(slot, flake_at::live) != 1) continue;
        std::int32_t age = flake_get<std::int32_t>(slot, flake_at::age);
        if (running) {
            // Added as unsigned so that an overflow wraps instead of being undefined. From 3983,
            // 16 more gives 3999 and the flake is still drawn; from 3984 it reaches 4000 and its
            // slot is freed.
            age = static_cast<std::int32_t>(static_cast<std::uint32_t>(age) + elapsed);
            flake_set(slot, flake_at::age, age);
            if (age > 3999) {
                flake_set<std::int32_t>(slot, flake_at::live, 0);
                continue;
            }
        }
        const float x = flake_get<float>(slot, flake_at::x), y = flake_get<float>(slot, flake_at::y);
        std::int32_t xi = Value(x).i32(), yi = Value(y).i32();
        // The minimum integer marks a coordinate that could not be converted; it is taken as 0.
        if (xi == std::numeric_limits<std::int32_t>::min()) xi = 0;
        if (yi == std::numeric_limits<std::int32_t>::min()) yi = 0;
        // The mask has 128 rows of 256 cells, each covering 8 by 8 units. For x = 100, y = 50 the
        // row is 6 and the column 12, so the cell is 6 * 256 + 12 = 1548.
        const std::uint32_t cell = ((static_cast<std::uint32_t>(yi) << 5) & 0x7F00) | ((static_cast<std::uint32_t>(xi) >> 3) & 0xFF);
        if ((*mask)[cell] != 0) {
            flake_set<std::int32_t>(slot, flake_at::live, 0);
            continue;
        }
        const std::uint32_t colour = flake_colour(age, f->fade_divisor);
        // y runs down from the plane's height, so it is turned over before the point is placed.
        const Point3f c = plane_point(plane, x, (Value(f->height) - Value(y)).f64());
        auto& k = f->corners;
        for (std::size_t i = 0; i < 3; ++i) {
            // Each later corner starts from the stored, already rounded one before it, so the
            // order of these four lines affects the result. Corner 0 to 1 runs along sv and corner
            // 1 to 2 along su; the texture's u therefore follows sv and its v follows su.
            k[0][i] = ((Value(c[i]) - Value(plane.su_second[i])) - Value(plane.sv_second[i])).f32();
            k[1][i] = (Value(k[0][i]) + Value(plane.sv[i])).f32();
            k[2][i] = (Value(k[1][i]) + Value(plane.su[i])).f32();
            k[3][i] = (Value(k[2][i]) - Value(plane.sv[i])).f32();
        }
        // Compares the float's bits as a signed integer: 0x45800000 is 4096.0, so a first corner
        // at 4096 or nearer, or at any negative depth, is not drawn. The flake stays live.
        if (std::bit_cast<std::int32_t>(k[0][2]) < 0x45800001) continue;
        const float pu = flake_get<float>(slot, flake_at::picture), sv = flake_get<float>(slot, flake_at::second);
        const std::array<std::array<float, 2>, 4> uv{{{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}}};
        {
            session::borrow_for_writing(r.fan_borrow);
            session::WriteHold hold(r.fan_borrow);
            for (std::size_t i = 0; i < 4; ++i) {
                draw_calls::ScreenVertex& v = r.fan[i];
                place_on_screen(v, view.view, k[i]);
                // Written after place_on_screen so that this biased depth, scaled by the
                // reciprocal from the set-up, is the one that stands.
                v.z = ((Value(k[i][2]) + Value(bias)) * Value(plane.far_reciprocal)).f32();
                v.diffuse = colour;
                v.u = (Value(uv[i][0]) + Value(pu)).f32();
                v.v = (Value(uv[i][1]) + Value(sv)).f32();
            }
        }
        draw_calls::fans::draw_fan_unclipped(r, true, view.view.fan_vertices);
    }
    return ok();
}

}  // namespace

// Fades by alpha alone, leaving the other three bytes 0. Age 2000 with a divisor of 16 gives 125,
// and the inverted low byte is 130, so the colour is 0x82000000. Only the low byte of the quotient
// counts: 256 would give full alpha again.
std::uint32_t flake_colour(std::int32_t age, float fade_divisor) {
    const std::int32_t k = (Value(age) / Value(fade_divisor)).i32();
    return ~static_cast<std::uint32_t>(k) << 24;
}

// Takes the fan and flakes_state for writing, so the caller must hold neither.
void windscreen_flakes_setup(const ShadowView& view, marks::MarksBlock& block, const std::array<float, 4>& box) {
    draw_calls::DrawRecorder& r = view.view.recorder;
    namespace states = draw_calls::states;
    namespace st = draw_calls::state;
    states::set_depth(r, 1);
    states::set_texture_if_on(r, view.view.texture_switch, view.effects_texture);
    states::set_state(r, 2, st::mag_filter);
    states::set_state(r, 2, st::min_filter);
    set_see_through_states(r);
    {
        session::borrow_for_writing(r.fan_borrow);
        session::WriteHold hold(r.fan_borrow);
        const std::array<std::array<float, 2>, 4> uv{{{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}}};
        for (std::size_t i = 0; i < 4; ++i) {
            draw_calls::ScreenVertex& v = r.fan[i];
            v.rhw = 256.0f;
            v.diffuse = 0xFFFFFFFF;
            v.specular = 0xFF000000;
            v.u = uv[i][0];
            v.v = uv[i][1];
        }
    }
    view.view.fan_vertices = 4;
    block.flakes_state.write()->plane.far_reciprocal = (Value(1.0) / Value(view.view.far_value)).f32();
}

// One generator step supplies the whole placing: 11 bits for x (0..2047), 10 for y (0..1023) and 3
// for the picture (0..7). For example, 0xA19064 gives x = 100, y = 50 and picture 5.
Status new_windscreen_flake(marks::MarksBlock& block, float race_value) {
    auto f = block.flakes_state.write();
    f->place_generator = f->place_generator * 197u + 93u;
    const std::uint32_t g = f->place_generator;
    auto flakes = block.flakes.write();
    // At most 32 slots are tried. If all are live the flake is dropped and the result is still ok,
    // with the cursor 32 slots further on for the next call.
    for (int probe = 0; probe < 32; ++probe) {
        const std::uint32_t cursor = f->cursor;
        if (cursor >= flake_cursor_end || cursor % flake_cursor_unit != 0)
            return Error::bad_input(std::string(flake_cursor_off));
        // Moves on before the slot is tested, so a taken slot is not tried again at once; after
        // 122,820 it returns to 0.
        f->cursor = cursor == last_flake_cursor ? 0 : cursor + flake_cursor_unit;
        std::uint8_t* slot = flake_slot(*flakes, cursor / flake_cursor_unit);
        if (flake_get<std::int32_t>(slot, flake_at::live) != 0) continue;
        flake_set<std::int32_t>(slot, flake_at::live, 1);
        flake_set(slot, flake_at::x, x87::int_to_f32(static_cast<std::int32_t>(g & 0x7FF)));
        flake_set(slot, flake_at::y, x87::int_to_f32(static_cast<std::int32_t>((g >> 11) & 0x3FF)));
        const Value picture = Value(static_cast<std::int32_t>((g >> 21) & 7)) * Value(f->picture_step) + Value(f->picture_base);
        flake_set(slot, flake_at::picture, picture.f32());
        flake_set(slot, flake_at::second, f->second_offset);
        flake_set(slot, flake_at::stamp, race_value);
        flake_set<std::int32_t>(slot, flake_at::age, 0);
        return ok();
    }
    return ok();
}

// Replays every shape step since the last sweep, so a frame that spans several steps misses none
// of the positions between.
Status sweep_flakes(marks::MarksBlock& block) {
    std::uint32_t position = 0, last = 0;
    {
        auto w = block.windscreen.write();
        w->flakes_sweep = 0;
        last = w->last_swept;
    }
    {
        auto shapes = block.shapes.write();
        // The step index is a byte-sized ring: from 250 to 3 is (3 - 250) & 0xFF = 9 steps.
        const std::uint32_t steps = (shapes->step_index - last) & 0xFF;
        // Wound back for pick_shapes to see each step in turn; the increments at the loop's end
        // bring it back to where it stood.
        shapes->step_index = last;
        const bool second = shapes->set_count >= 2;
        for (std::uint32_t s = 0; s < steps; ++s) {
            auto store = block.mask_store.write();
            ZELK_TRY(pick_shapes(*shapes, *store));
            const auto value = static_cast<std::uint8_t>(store->step_1);
            auto w = block.windscreen.write();
            auto flakes = block.flakes.write();
            for (std::size_t n = 0; n < marks::windscreen_slots; ++n) {
                std::uint8_t* slot = flake_slot(*flakes, n);
                if (flake_get<std::int32_t>(slot, flake_at::live) != 1) continue;
                // An unconvertible coordinate comes back as 0x80000000, which has none of the bits
                // used below and so falls in row or column 0.
                const std::int32_t xi = nearest_even_i32(flake_get<float>(slot, flake_at::x));
                const std::int32_t yi = nearest_even_i32(flake_get<float>(slot, flake_at::y));
                w->last_cell = {xi, yi};
                // Gives the same cell number as the stage mask lookup in draw_flakes, with y
                // masked before the shift instead of after.
                const std::uint32_t cell =
                    ((static_cast<std::uint32_t>(yi) & 0x3F8) << 5) | ((static_cast<std::uint32_t>(xi) >> 3) & 0xFF);
                // A cell is hit only when it equals this step's value, not when it is merely
                // non-zero; the second mask counts only with two or more sets.
                if (store->masks[0][cell] == value || (second && store->masks[1][cell] == value))
                    flake_set<std::int32_t>(slot, flake_at::live, 0);
            }
            shapes->step_index = (shapes->step_index + 1) & 0xFF;
        }
        position = shapes->step_index;
    }
    block.windscreen.write()->last_swept = position;
    return ok();
}

Status windscreen_flakes_frame(Session& session, const ShadowView& view) {
    marks::MarksBlock& block = session.marks;
    InlineSection<MarksSettingsImage>* settings = ZELK_TRY(present_settings(block));
    float facing = 0;
    {
        const auto record = settings->read();
        std::array<std::array<std::int32_t, 3>, 3> points{};
        for (std::size_t k = 0; k < 3; ++k) {
            points[0][k] = record->i32(ms::plane_origin + 4 * k);
            points[1][k] = record->i32(ms::plane_end_a + 4 * k);
            points[2][k] = record->i32(ms::plane_end_b + 4 * k);
        }
        auto f = block.flakes_state.write();
        f->amount = (Value(record->i32(ms::flakes_word)) * Value(f->amount_factor)).f32();
        // Fills in the plane, whose normal the next lines read, and returns the direction that is
        // tested against it.
        const Point3f d = lay_plane(f->plane, points, f->extent_divisors);
        const Point3f& n = f->plane.n;
        facing = ((Value(d[2]) * Value(n[2]) + Value(d[1]) * Value(n[1])) + Value(d[0]) * Value(n[0])).f32();
        auto w = block.windscreen.write();
        w->origin_direction = d;
        w->facing = facing;
    }
    // Goes by the sign bit alone, so -0.0 carries on and +0.0 stops here, before run_pong.
    if (!std::signbit(facing)) return ok();
    ZELK_TRY(run_pong(session, view));
    {
        const auto f = block.flakes_state.read();
        // A product that converts to 0 skips drawing and sweeping, but run_pong has already run by
        // then.
        if ((Value(f->amount) * Value(f->gate_factor)).i32() == 0) return ok();
    }
    const bool running = block.frame.read()->running_copy != 0;
    {
        const turns::KeptRounding kept;
        // Covers spawning and drawing only. The sweep lies outside this scope and rounds through
        // nearest_even_i32, whatever the mode.
        kept.toward_zero();
        ZELK_TRY(draw_flakes(view, block, running));
        draw_calls::states::set_depth(view.view.recorder, 1);
    }
    settings = ZELK_TRY(present_settings(block));
    if (settings->read()->i32(ms::windscreen_switch) != 0 && running) ZELK_TRY(sweep_flakes(block));
    return ok();
}

}  // namespace zelk::effects
