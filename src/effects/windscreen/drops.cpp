/*
 * Keeps the windscreen's drops in a ring of fixed slots: moves them by the car's motion, kills
 * those that leave the glass or meet the mask, and projects the rest into a shared vertex buffer
 * drawn in batches of up to 64. windscreen_drops_frame drives this and spawns new drops at its
 * end; a part-filled batch stays in `pending` for the caller to draw, and the caller may then run
 * sweep_drops. The windscreen and drops records are opened for writing by several functions here,
 * so a caller must close its own guards before calling one that opens them. The spawn clocks and
 * share are kept apart from the drops' own data.
 */
#include "effects/windscreen/drops.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "debug/profile_counters.hpp"
#include "draw_calls/states/states.hpp"
#include "effects/flares/pass_view.hpp"
#include "effects/plain_operands.hpp"
#include "effects/run_shapes.hpp"
#include "effects/shapes/turns.hpp"
#include "effects/weather/weather_box.hpp"
#include "effects/windscreen/marks_quad.hpp"
#include "fatal/refuse.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk::effects {

using x87::Value;
using marks::Point3f;
namespace ms = marks_settings;

namespace {

// The cursor is a byte offset: 0x18000 / 48 makes 2,048 slots.
constexpr std::uint32_t drop_cursor_end = 0x18000, drop_bytes = 48;
// 63 earlier drops of 192 bytes each.
constexpr std::uint32_t batch_bytes = 12096;  // the 64th drop's first vertex

float drop_f(const std::uint32_t* slot, std::size_t w) {
    return std::bit_cast<float>(slot[w]);
}
void set_drop_f(std::uint32_t* slot, std::size_t w, float f) {
    slot[w] = std::bit_cast<std::uint32_t>(f);
}

// Flag 0 says that a position has been noted, flag 1 that a motion has. They lie in plain bytes,
// so they are copied in and out rather than read through a cast pointer.
std::uint32_t frame_flag(const marks::Drops& drops, std::size_t k) {
    std::uint32_t flag = 0;
    std::memcpy(&flag, drops.link.data() + 4 * k, 4);
    return flag;
}
void set_frame_flag(marks::Drops& drops, std::size_t k) {
    const std::uint32_t one = 1;
    std::memcpy(drops.link.data() + 4 * k, &one, 4);
}

Point3f motion_since_last(const Point3f& position, const Point3f& previous, float rate) {
    return {((Value(position[0]) - Value(previous[0])) * Value(rate)).f32(),
            ((Value(position[1]) - Value(previous[1])) * Value(rate)).f32(),
            ((Value(position[2]) - Value(previous[2])) * Value(rate)).f32()};
}

// The car's motion turned into the windscreen's wind and forward factor.
Status follow_motion(marks::Windscreen& w, marks::Drops& drops, const Point3f& position, float rate,
                     const marks::Matrix3f& placement) {
    // The wind is cleared first, so the two frames needed to gather a position and a motion leave
    // it at zero.
    w.wind_x = w.wind_y = w.forward = 0;
    // The first frame can do no more than note the position, as there is nothing to subtract it
    // from. The second notes its motion, and from the third on the change of motion is known as
    // well.
    if (frame_flag(drops, 0) == 0) {
        set_frame_flag(drops, 0);
        w.previous_position = position;
        return ok();
    }
    if (frame_flag(drops, 1) == 0) {
        set_frame_flag(drops, 1);
    } else {
        w.motion = motion_since_last(position, w.previous_position, rate);
        Point3f blended;
        for (std::size_t k = 0; k < 3; ++k) {
            w.motion_change[k] = (Value(w.motion[k]) - Value(w.previous_motion[k])).f32();
            // The old motion is weighted by `blend` and the change is added in full: an old motion
            // of 10, a new one of 12 and a blend of 0.5 give 7.
            blended[k] = (Value(w.previous_motion[k]) * Value(w.blend[k]) + Value(w.motion_change[k])).f32();
        }
        const marks::Matrix3f& p = placement;
        // This is the placement transposed.
        w.work = {p[0], p[3], p[6], p[1], p[4], p[7], p[2], p[5], p[8]};
        // Each row {a, b, c, d} stands for work[a] work[b] - work[c] work[d], which together make
        // the adjugate of `work`. There is no division by the determinant, so it equals the
        // inverse when the determinant is 1, as for a pure rotation.
        static constexpr std::array<std::array<std::size_t, 4>, 9> cofactors{
            {{4, 8, 5, 7}, {2, 7, 1, 8}, {1, 5, 2, 4}, {5, 6, 3, 8}, {0, 8, 2, 6}, {2, 3, 0, 5}, {3, 7, 4, 6},
             {1, 6, 0, 7}, {0, 4, 1, 3}}};
        std::array<float, 9> j{};
        for (std::size_t i = 0; i < 9; ++i) {
            const auto& [a, b, c, d] = cofactors[i];
            j[i] = (Value(w.work[a]) * Value(w.work[b]) - Value(w.work[c]) * Value(w.work[d])).f32();
        }
        const auto r1 = matrix_times_vector(j, {blended[0], blended[1], blended[2]});
        const std::array<double, 3> r1f{Value(r1[0]).f32(), Value(r1[1]).f32(), Value(r1[2]).f32()};
        // `work` is reused for the tilt's rotation, so the adjugate must have been taken from it
        // by now.
        ZELK_TRY(x87::axis_rotation_matrix(0, w.work.data(), x87::f64_to_f80(w.tilt)));
        const auto r = matrix_times_vector(w.work, r1f);
        w.relative_motion = {(-Value(r[0])).f32(), Value(r[1]).f32(), Value(r[2]).f32()};
        w.wind_x = (-Value(r[0]) * Value(w.wind_factors[0])).f32();
        w.wind_y = (Value(r[1]) * Value(w.wind_factors[1])).f32();
        w.forward = (Value(r[2]) * Value(w.wind_factors[2])).f32();
    }
    // This needs the old position, so it must come before the position is replaced.
    w.previous_motion = motion_since_last(position, w.previous_position, rate);
    w.previous_position = position;
    return ok();
}

// The drops' states and the quad block's six vertices.
void set_up_drop_drawing(const ShadowView& view, marks::Windscreen& w) {
    draw_calls::DrawRecorder& r = view.view.recorder;
    namespace states = draw_calls::states;
    namespace st = draw_calls::state;
    states::set_depth(r, 1);
    states::set_texture_if_on(r, view.view.texture_switch, view.drops_texture);
    states::set_state(r, 1, st::mag_filter);
    states::set_state(r, 1, st::min_filter);
    set_see_through_states(r);
    states::set_state(r, 1, st::addressing);
    {
        // These vertex fields are the same for every drop, so they are set once a frame. The hold
        // ends before the recorder is used again.
        session::borrow_for_writing(r.fan_borrow);
        session::WriteHold hold(r.fan_borrow);
        const float t = w.texture_extent;
        const std::array<std::array<float, 2>, 4> uv{{{0, 0}, {t, 0}, {t, t}, {0, t}}};
        for (std::size_t i = 0; i < 6; ++i) {
            draw_calls::ScreenVertex& v = r.fan[i];
            v.rhw = 256.0f;
            v.diffuse = 0xFFFFFFFF;
            v.specular = 0xFF000000;
            if (i < 4) {
                v.u = uv[i][0];
                v.v = uv[i][1];
            }
        }
    }
    view.view.fan_vertices = 6;
    w.far_reciprocal = (Value(1.0) / Value(view.view.far_value)).f32();
    // The count starts afresh each frame; the frame's end compares it with the drop limit.
    w.live_count = 0;
}

// One cell covers 8 by 8 drop units, 256 cells to a row and 128 rows. For x = 100, y = 50 the
// column is 12 and the row 6, so the cell is 6 * 256 + 12 = 1548. The masks keep the result within
// 0 to 0x7FFF whatever the input.
std::uint32_t mask_cell(std::int32_t xi, std::int32_t yi) {
    const auto x = static_cast<std::uint32_t>(xi), y = static_cast<std::uint32_t>(yi);
    return ((y << 5) & 0x7F00) | ((x >> 3) & 0xFF);
}

}  // namespace

// Slots are stored four to a record: slot 10 is the third one in records[2].
std::uint32_t* drop_slot(marks::Drops& drops, std::size_t n) {
    return drops.records[n / 4].data() + drop_word::words * (n % 4);
}

// The time lives in a function static, so it is shared by the whole program and starts at 0. The
// flakes have a separate one, so neither spawn uses up the other's time.
std::uint32_t& last_drop_spawn_time() {
    static std::uint32_t last = 0;
    return last;
}

std::uint32_t& last_flake_spawn_time() {
    static std::uint32_t last = 0;
    return last;
}

// Lets a spawn through once 10 clock units have passed. Up to 99 units the remainder is carried
// over: last = 100 and now = 137 store 130, leaving 7 for next time. After a longer gap `now` is
// stored as it is. The unsigned difference stays right when the clock wraps round.
bool spawn_due(std::uint32_t& last, std::uint32_t now) {
    const std::uint32_t d = now - last;
    if (d <= 99) now -= d % 10;
    if (d < 10) return false;
    last = now;
    return true;
}

// The mask keeps the x87 condition bits C0 to C2 and drops C3, so equal operands give 0, just like
// the greater case. 0x100 is the plain "less" result, and an unordered comparison with a NaN gives
// 0x500.
std::uint16_t spawn_comparison(double amount, double threshold) {
    return static_cast<std::uint16_t>(x87::compare_status(threshold, amount) & 0x700);
}

// Rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. The range test
// is written so that a NaN fails it too, and whatever fails it gives the smallest integer.
std::int32_t nearest_even_i32(double x) {
    if (!(x >= -2147483648.5 && x < 2147483647.5)) return std::numeric_limits<std::int32_t>::min();
    double r = std::floor(x);
    const double rest = x - r;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
    if (r > 2147483647.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// Works out b sin a - d b c cos a. With a = 0, b = 2, c = 3 and d = 0.5 the sine part is 0 and the
// result is -3.
float spawn_amount(double a, double b, double c, double d) {
    const int mode = x87::thread_mode();
    const auto toward_zero = [mode](double v, bool apply) {
        if (!apply) return v;
        // A sine or cosine that came out as exactly 1 or -1 is moved one step towards zero when
        // the rounding mode would have cut it there. The cosine of 0 really is 1, so it is exempt
        // below.
        if (v == 1.0 && (mode == 1 || mode == 3)) return x87::next_down(v);
        if (v == -1.0 && (mode == 2 || mode == 3)) return x87::next_up(v);
        return v;
    };
    const Value s = toward_zero(x87::sin(a), true);
    const float p = (Value(b) * s).f32();
    const Value q = -(Value(b) * Value(c));
    const Value k = toward_zero(x87::cos(a), a != 0);
    return (Value(d) * (k * q) + Value(p)).f32();
}

Status new_windscreen_drop(marks::MarksBlock& block) {
    // One random number serves the whole drop, from separate bits: 0 to 10 for x (0 to 2047), 11
    // to 20 for y (0 to 1023) and 22 to 24 for the kind (0 to 7).
    const std::uint32_t seed = next_marks_random(block);
    auto w = block.windscreen.write();
    auto drops = block.drops.write();
    for (int probe = 0; probe < 32; ++probe) {
        const std::uint32_t cursor = w->drop_cursor;
        if (cursor >= drop_cursor_end || cursor % drop_bytes != 0) return Error::bad_input(std::string(drop_cursor_off));
        // The cursor moves on before the slot is tested, so the next probe or call starts behind
        // it. From the last slot, at 98256, it goes back to 0.
        w->drop_cursor = cursor == drop_cursor_end - drop_bytes ? 0 : cursor + drop_bytes;
        std::uint32_t* slot = drop_slot(*drops, cursor / drop_bytes);
        if (slot[drop_word::live] != 0) continue;
        // Clearing the slot also sets both speeds to zero, so nothing of the last drop in it is
        // kept.
        std::fill_n(slot, drop_word::words, 0u);
        slot[drop_word::live] = 1;
        slot[drop_word::kind] = (seed >> 22) & 7;
        set_drop_f(slot, drop_word::x, x87::int_to_f32(static_cast<std::int32_t>(seed & 0x7FF)));
        set_drop_f(slot, drop_word::y, x87::int_to_f32(static_cast<std::int32_t>((seed >> 11) & 0x3FF)));
        return ok();
    }
    // With 32 taken slots in a row no drop is made, and that is no error; the cursor stays
    // advanced, so the next call looks further on.
    return ok();
}

Status windscreen_drops_spawn(marks::MarksBlock& block) {
    if (!spawn_due(last_drop_spawn_time(), static_cast<std::uint32_t>(block.frame.read()->now_copy))) return ok();
    const turns::KeptRounding kept;
    // Rounding is set before the amount is worked out, because spawn_amount depends on the mode in
    // force.
    kept.toward_zero();
    const float angle = *block.angle_c.read();
    float amount = 0, threshold = 0, fraction_scale = 0;
    {
        // The guard must close before the loop below, as new_windscreen_drop opens the same
        // record.
        auto w = block.windscreen.write();
        const Value a = Value(angle) + Value(w->phase);
        amount = spawn_amount(a.f64(), w->drops_amount, w->forward, w->spawn_factor);
        w->spawn_amount = amount;
        threshold = w->spawn_threshold;
        fraction_scale = w->fraction_scale;
    }
    const SpawnShare share = spawn_share(block, amount, threshold, fraction_scale);
    if (!share.spawns) return ok();
    for (std::int32_t k = 0; k < share.whole; ++k) ZELK_TRY(new_windscreen_drop(block));
    const std::uint32_t seed = next_marks_random(block);
    // The fractional part becomes a chance of one more drop, weighed against a random number from
    // 0 to 65535. Were the scale 65536, a fraction of 0.25 would give 16384, about one spawn in
    // four.
    if (share.fraction >= static_cast<std::int32_t>((seed >> 8) & 0xFFFF)) ZELK_TRY(new_windscreen_drop(block));
    return ok();
}

SpawnShare spawn_share(marks::MarksBlock& block, float amount, float threshold, float fraction_scale) {
    const std::uint16_t comparison = spawn_comparison(amount, threshold);
    block.shadow_words.write()->comparison = comparison;
    SpawnShare share;
    if (comparison == 0x100) return share;
    share.spawns = true;
    const std::int32_t whole = Value(amount).i32();
    // A NaN or an amount outside the integer range leaves the whole count at 0. Others are held to
    // 0 to 128, so an amount of 200.5 spawns 128, while the fraction below is still taken from the
    // unlimited whole, 200.
    if (!std::isnan(amount) && !(whole == std::numeric_limits<std::int32_t>::min() && amount != -2147483648.0f))
        share.whole = std::clamp(whole, 0, 128);
    share.fraction = ((Value(amount) - Value(whole)) * Value(fraction_scale)).i32();
    return share;
}

Status windscreen_drops_frame(const ShadowView& view, marks::MarksBlock& block) {
    InlineSection<MarksSettingsImage>* settings = ZELK_TRY(present_settings(block));
    Point3f position{};
    std::int32_t limit = 0;
    {
        const auto record = settings->read();
        for (std::size_t k = 0; k < 3; ++k) position[k] = record->f32(ms::motion_position + 4 * k);
        limit = record->i32(ms::drop_limit);
    }
    {
        auto drops = block.drops.write();
        // The kind indexes the radii and the ring points further down, so every live slot is
        // checked before any drop is moved or drawn.
        for (std::size_t n = 0; n < marks::windscreen_slots; ++n) {
            const std::uint32_t* slot = drop_slot(*drops, n);
            if (slot[drop_word::live] == 1 && slot[drop_word::kind] > 7) return Error::bad_input(std::string(drop_kind_past));
        }
    }
    const marks::FrameState frame = *block.frame.read();
    const bool running = frame.running_copy != 0;
    // Both guards are temporaries that close with this statement, before the same records are
    // opened again below.
    if (running) ZELK_TRY(follow_motion(*block.windscreen.write(), *block.drops.write(), position, frame.rate, view.placement));
    const float bias = block.shadow_words.read()->plane_depth_bias;
    const auto mask = block.stage_mask.read();
    {
        auto w = block.windscreen.write();
        auto drops = block.drops.write();
        set_up_drop_drawing(view, *w);
        const std::array<float, 4> k = drops->values;
        for (std::size_t n = 0; n < marks::windscreen_slots; ++n) {
            std::uint32_t* slot = drop_slot(*drops, n);
            if (slot[drop_word::live] != 1) continue;
            ++w->live_count;
            if (running) {
                const std::int32_t xi = Value(drop_f(slot, drop_word::x)).i32();
                block.shadow_words.write()->scratch = xi;
                // The profile is looked up by column, 8 units of x to an entry, and scales how far
                // the forward motion pushes a drop sideways.
                const float slope = drops->profile[(static_cast<std::uint32_t>(xi) >> 3) & 0xFF];
                const Value tx = Value(w->wind_x) - Value(slope) * Value(w->forward);
                const Value ty = Value(w->wind_y);
                const Value weight = drops->rings.radii[slot[drop_word::kind]];
                const float vx0 = drop_f(slot, drop_word::vx), vy0 = drop_f(slot, drop_word::vy);
                // The speed closes part of the gap to its target each frame: a speed of 2, a
                // target of 10 and a drift rate of 0.25 give 4.
                const float vx = (Value(vx0) + (tx * weight - Value(vx0)) * Value(w->drift_rate)).f32();
                const float vy = (Value(vy0) + (ty * weight - Value(vy0)) * Value(w->drift_rate)).f32();
                set_drop_f(slot, drop_word::vx, vx);
                set_drop_f(slot, drop_word::vy, vy);
                set_drop_f(slot, drop_word::y, (Value(drop_f(slot, drop_word::y)) + Value(vy)).f32());
                set_drop_f(slot, drop_word::x, (Value(drop_f(slot, drop_word::x)) + Value(vx)).f32());
            }
            const std::int32_t xi = Value(drop_f(slot, drop_word::x)).i32();
            const std::int32_t yi = Value(drop_f(slot, drop_word::y)).i32();
            const auto ux = static_cast<std::uint32_t>(xi), uy = static_cast<std::uint32_t>(yi);
            // Bit 11 of x and bit 10 of y mark the far edges, so x = 2048 or y = 1024 ends the
            // drop. Small negative places have those bits set as well and end it too.
            if ((((uy + uy) | ux) & 0x800) != 0 || (*mask)[mask_cell(xi, yi)] != 0) {
                slot[drop_word::live] = 0;
                continue;
            }
            const Value x = Value(xi) * Value(w->sx);
            // Drop rows are counted down from `height`, while v2 runs the other way.
            const Value y = (Value(w->height) - Value(yi)) * Value(w->sy);
            Point3f p;
            for (std::size_t c = 0; c < 3; ++c) p[c] = ((x * Value(w->a[c]) + y * Value(w->b[c])) + Value(w->o[c])).f32();
            w->drop_depth = p[2];
            // Compared as integers, the bits let through depths of 4096.0 and more; smaller and
            // negative ones are skipped. A skipped drop is not drawn but stays live.
            if (std::bit_cast<std::int32_t>(p[2]) <= 0x457FFFFF) continue;
            const Value scale = Value(view.view.focal) / Value(p[2]);
            const auto& shape = drops->ring_points[slot[drop_word::kind]];
            const Value cx = Value(p[0]) * scale + Value(view.view.centre_x);
            const Value cy = Value(view.view.centre_y) - Value(p[1]) * scale;
            const std::size_t at = w->pending;
            for (std::size_t j = 0; j < 6; ++j) {
                const float qx = (Value(p[0]) + Value(shape[3 * j])).f32();
                const float qy = (Value(p[1]) + Value(shape[3 * j + 1])).f32();
                const Value sx = Value(qx) * scale + Value(view.view.centre_x);
                const Value sy = Value(view.view.centre_y) - Value(qy) * scale;
                const std::size_t v = at + 32 * j;
                // A vertex is 32 bytes, with x and y at 0 and 4, depth at 8 and the texture place
                // at 24 and 28. The screen place is also parked in the texture fields, where the
                // next loop picks it up.
                plain::write_f32(block.fan_vertices, v, sx.f64());
                plain::write_f32(block.fan_vertices, v + 24, sx.f64());
                plain::write_f32(block.fan_vertices, v + 4, sy.f64());
                plain::write_f32(block.fan_vertices, v + 28, sy.f64());
            }
            const Value cu = cx * Value(k[0]), cv = cy * Value(k[1]);
            const Value depth = (Value(p[2]) + Value(bias)) * Value(w->far_reciprocal);
            for (std::size_t j = 0; j < 6; ++j) {
                const std::size_t v = at + 32 * j;
                // The texture place is the centre's screen place times one factor plus the
                // vertex's distance from the centre times another. With a centre of 320, a vertex
                // at 330 and factors of 0.001 and 0.002 it is 0.32 + 0.02 = 0.34.
                const Value u = (Value(plain::read_f32(v + 24, block.fan_vertices)) - cx) * Value(k[2]) + cu;
                plain::write_f32(block.fan_vertices, v + 24, u.f64());
                const Value vv = (Value(plain::read_f32(v + 28, block.fan_vertices)) - cy) * Value(k[3]) + cv;
                plain::write_f32(block.fan_vertices, v + 28, vv.f64());
                plain::write_f32(block.fan_vertices, v + 8, depth.f64());
            }
            w->pending = static_cast<std::uint32_t>(at + 192);
            // That was the 64th drop, so the buffer is full at 12288 bytes. It is drawn at once
            // and the next drop starts at 0. draw_drop_batch opens neither of the records held
            // here.
            if (at == batch_bytes) {
                w->pending = 0;
                ZELK_TRY(draw_drop_batch(view.view.recorder, block, 64));
            }
        }
    }
    const bool present = present_settings(block).ok();
    // Spawning opens the windscreen and drops records, so it waits until the block above has
    // closed them. Drops that died this frame were already counted, so their places under the
    // limit come free a frame later.
    if (present && static_cast<std::int32_t>(block.windscreen.read()->live_count) < limit && running)
        ZELK_TRY(windscreen_drops_spawn(block));
    return ok();
}

Status draw_drop_batch(draw_calls::DrawRecorder& recorder, marks::MarksBlock& block, std::uint32_t n) {
    const marks::FanIndices indices = *block.fan_indices.read();
    const auto vertices = block.fan_vertices.read();
    // A drop's six vertices are drawn as four triangles.
    for (std::uint32_t t = 0; t < 4 * n; ++t) {
        if (6ull * t >= 0x1800) fatal::refuse("an index", "past its batch's buffer");
        const std::array<std::uint32_t, 3> i{indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]};
        // An index beyond the batch's own 6n vertices ends the drawing quietly; the triangles
        // before it stay recorded. The 384 below is the whole buffer, 64 drops of 6.
        if (std::any_of(i.begin(), i.end(), [n](std::uint32_t v) { return v >= 6 * n; })) return ok();
        if (std::any_of(i.begin(), i.end(), [](std::uint32_t v) { return v >= 384; }))
            fatal::refuse("a vertex", "past its batch's buffer");
        std::array<draw_calls::ScreenVertex, 3> fan;
        for (std::size_t k = 0; k < 3; ++k)
            std::memcpy(&fan[k], vertices->data() + marks::fan_vertex_bytes * i[k], sizeof(draw_calls::ScreenVertex));
        const debug::TimedTotal timed(debug::profile_counters().fan_microseconds, 1000);
        draw_calls::states::note_fan(recorder, fan);
    }
    return ok();
}

Status sweep_drops(marks::MarksBlock& block) {
    const std::uint32_t position = block.shapes.read()->step_index;
    const auto store = block.mask_store.read();
    auto w = block.windscreen.write();
    auto drops = block.drops.write();
    // The step position wraps at 256: from 250 to 4 makes 10 steps.
    const std::uint32_t steps = (position - w->last_swept) & 0xFF;
    w->sweep_steps = steps;
    for (std::size_t n = 0; n < marks::windscreen_slots; ++n) {
        std::uint32_t* slot = drop_slot(*drops, n);
        if (slot[drop_word::live] != 1) continue;
        const std::int32_t xi = nearest_even_i32(drop_f(slot, drop_word::x));
        const std::int32_t yi = nearest_even_i32(drop_f(slot, drop_word::y));
        w->last_cell = {xi, yi};
        w->generator = w->generator * 197u + 93u;
        // Eleven bits of the generator must all be zero, about one case in 2,048, so drops also
        // vanish at random. This comes before the test of `steps` and therefore happens even when
        // the sweep has not moved.
        if ((w->generator & 0x7FF0000) == 0) slot[drop_word::live] = 0;
        if (steps == 0) continue;
        // The same cell number as mask_cell gives, here from coordinates rounded to the nearest
        // integer.
        const std::uint32_t cell = ((static_cast<std::uint32_t>(yi) & 0x3F8) << 5) | ((static_cast<std::uint32_t>(xi) >> 3) & 0xFF);
        // Goes from the newest step back to the oldest: with last_swept 250 and 10 steps the
        // entries run from 3 down through 0 and 255 to 250. A match in either mask ends the drop.
        for (std::uint32_t k = steps; k >= 1; --k) {
            const std::uint8_t value = static_cast<std::uint8_t>(w->sweep_values[(w->last_swept - 1 + k) & 0xFF]);
            if (store->masks[0][cell] == value || store->masks[1][cell] == value) {
                slot[drop_word::live] = 0;
                break;
            }
        }
    }
    w->last_swept = position;
    return ok();
}

}  // namespace zelk::effects
