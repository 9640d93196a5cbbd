/*
 * Plays one frame of a bat-and-ball game and draws it as white boxes on the windscreen plane.
 * run_pong reads the control word, moves the bat, then steps the ball, and draws ball, bat and the
 * two counts from the resulting state. That state lives in the marks block; run_pong holds it for
 * writing through the frame and hands it down by reference. A miss restarts the game from within
 * the ball's steps, while the best count stays.
 */
#include "effects/windscreen/pong.hpp"

#include <bit>
#include <cmath>

#include "draw_calls/fans/polygon_to_fan.hpp"
#include "effects/weather/weather_box.hpp"
#include "effects/windscreen/draw_shadow.hpp"
#include "effects/windscreen/flakes.hpp"
#include "effects/windscreen/marks_quad.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {

using x87::Value;

namespace {

// A start value copied only when its bits change, a NaN made quiet.
void copy_start_value(float& field, float value) {
    // Bits are compared, not values, so -0 does replace +0 and an unchanged NaN is not written
    // again. Setting bit 22 turns the signalling 0x7F800001 into the quiet 0x7FC00001.
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    if (std::isnan(value)) bits |= 0x00400000;
    if (std::bit_cast<std::uint32_t>(field) != bits) field = std::bit_cast<float>(bits);
}

void copy_start_pair(std::array<float, 2>& field, const std::array<float, 2>& value) {
    copy_start_value(field[0], value[0]);
    copy_start_value(field[1], value[1]);
}

// Whether two boxes overlap, a comparison with NaN not ruling it out.
bool boxes_meet(const std::array<float, 2>& a, const std::array<float, 2>& a_size, const std::array<float, 2>& b,
                const std::array<float, 2>& b_size) {
    // Boxes that merely touch also meet: one at 0 of size 32 and one at 32 give 32 > 32, which is
    // false and rules nothing out.
    return !(a[0] > b[0] + b_size[0]) && !(b[0] > a[0] + a_size[0]) && !(a[1] > b[1] + b_size[1]) &&
           !(b[1] > a[1] + a_size[1]);
}

// The return off the bat: the step undone, the new direction of the centres' difference.
void return_ball(marks::PongState& s, float ball_speed) {
    // The faster pace starts with the next frame, since step_ball has already taken its step
    // count: 5 steps become 9 after one return and 13 after two.
    ++s.returns;
    s.steps_per_frame += 4;
    // The ball is taken back out of the bat before the centres are measured; otherwise the next
    // step could start inside the bat and count as another return.
    s.ball[0] = (Value(s.ball[0]) - Value(s.ball_step[0])).f32();
    s.ball[1] = (Value(s.ball[1]) - Value(s.ball_step[1])).f32();
    const auto& f = s.centre_factors;
    s.ball_centre = {(Value(s.ball[0]) + Value(s.ball_size[0]) * Value(f[0])).f32(),
                     (Value(s.ball[1]) + Value(s.ball_size[1]) * Value(f[1])).f32()};
    s.bat_centre = {(Value(s.bat[0]) + Value(s.bat_size[0]) * Value(f[2])).f32(),
                    (Value(s.bat[1]) + Value(s.bat_size[1]) * Value(f[3])).f32()};
    s.direction = {(Value(s.ball_centre[0]) - Value(s.bat_centre[0])).f32(),
                   (Value(s.ball_centre[1]) - Value(s.bat_centre[1])).f32()};
    // Centres level in x would send the ball straight along y, and coinciding centres would make
    // the length below zero. The nudge gives x a share before the division.
    if (std::bit_cast<std::uint32_t>(s.direction[0]) == 0) s.direction[0] = (Value(s.direction[0]) - Value(s.nudge)).f32();
    const Value dx = s.direction[0], dy = s.direction[1];
    const Value length = x87::sqrt(dx * dx + dy * dy);
    // Scales the direction to the length ball_speed: a difference of (3, 4) has length 5, so at
    // speed 10 k is 2 and the direction is (6, 8). The step factors then apply to each axis.
    const Value k = Value(ball_speed) / length;
    s.direction = {(dx * k).f32(), (dy * k).f32()};
    s.ball_step = {(Value(s.direction[0]) * Value(s.step_factors[0])).f32(),
                   (Value(s.direction[1]) * Value(s.step_factors[1])).f32()};
}

}  // namespace

// ball_step and best are left alone, so after a miss the ball sets off from its start place with
// the step it last had.
void pong(marks::PongState& s) {
    copy_start_pair(s.ball, s.start[0]);
    copy_start_pair(s.ball_size, s.start[1]);
    copy_start_pair(s.bat, s.start[2]);
    copy_start_pair(s.bat_size, s.start[3]);
    s.steps_per_frame = 5;
    s.returns = 0;
}

void move_bat(marks::PongState& s, std::int32_t control) {
    s.previous_bat = s.bat;
    const auto& court = s.court;
    if (control < 0) {
        s.bat[1] = s.bat[1] - 32.0f;
        // One court value is the limit and its neighbour the place the bat is put. With both 0, a
        // bat at 16 moves to -16 and is set to 0.
        if (s.bat[1] < court[4]) s.bat[1] = court[5];
    } else if (control > 0) {
        s.bat[1] = s.bat[1] + 32.0f;
        if (court[6] - s.bat_size[1] < s.bat[1]) s.bat[1] = court[7] - s.bat_size[1];
    }
    // The bat gives way to the ball here, so a meeting of the two is left for step_ball to find
    // and count as a return.
    if (s.bat[0] <= s.ball[0] + s.ball_size[0] && s.ball[0] <= s.bat[0] + s.bat_size[0] &&
        s.bat[1] <= s.ball[1] + s.ball_size[1] && s.ball[1] <= s.bat[1] + s.bat_size[1])
        s.bat = s.previous_bat;
}

void step_ball(marks::PongState& s, float ball_speed) {
    // Taken once, because a return or a restart inside the loop changes steps_per_frame. Bat and
    // walls are tested after each single step, not just at the frame's end.
    const std::int32_t n = s.steps_per_frame;
    const auto& court = s.court;
    for (std::int32_t step = 0; step < n; ++step) {
        s.ball[0] = (Value(s.ball[0]) + Value(s.ball_step[0])).f32();
        s.ball[1] = (Value(s.ball[1]) + Value(s.ball_step[1])).f32();
        if (boxes_meet(s.bat, s.bat_size, s.ball, s.ball_size)) return_ball(s, ball_speed);
        if (s.ball[0] < court[0]) {
            s.ball[0] = court[1];
            s.ball_step[0] = -s.ball_step[0];
        } else if (!(Value(s.ball[0]) <= (Value(court[2]) - Value(s.ball_size[0])) - Value(court[3]))) {
            // The high x side has no wall: a ball past it is missed. The loop still runs its
            // remaining steps, now from the start place.
            pong(s);
        }
        if (s.ball[1] < court[4]) {
            s.ball[1] = court[5];
            s.ball_step[1] = -s.ball_step[1];
        } else if (!(Value(s.ball[1]) <= Value(court[6]) - Value(s.ball_size[1]))) {
            s.ball[1] = (Value(court[7]) - Value(s.ball_size[1])).f32();
            s.ball_step[1] = -s.ball_step[1];
        }
    }
}

// The first size runs along the plane's u and the second along its v, and callers pass the y size
// first. Edges and corners are stored in the block even when the box is then not drawn.
void draw_pong_box(const ShadowView& view, marks::MarksBlock& block, marks::PongState& s, double first, double second,
                   double y, double x) {
    const float pong_scale = block.shadow_words.read()->pong_scale;
    const float depth_scale = block.shadow_words.read()->depth_scale;
    std::array<marks::Point3f, 4> c;
    {
        auto f = block.flakes_state.write();
        const marks::PlaneFrame& plane = f->plane;
        for (std::size_t k = 0; k < 3; ++k) {
            s.edge_a[k] = ((Value(first) * Value(plane.u[k])) * Value(plane.extent_u)).f32();
            s.edge_b[k] = ((Value(second) * Value(plane.v[k])) * Value(plane.extent_v)).f32();
            s.scaled_edges[0][k] = (Value(s.edge_b[k]) * Value(pong_scale)).f32();
            s.scaled_edges[1][k] = (Value(s.edge_a[k]) * Value(pong_scale)).f32();
        }
        c[0] = plane_point(plane, x, y);
        for (std::size_t k = 0; k < 3; ++k) {
            c[1][k] = (Value(c[0][k]) + Value(s.edge_a[k])).f32();
            c[2][k] = (Value(c[1][k]) + Value(s.edge_b[k])).f32();
            c[3][k] = (Value(c[0][k]) + Value(s.edge_b[k])).f32();
        }
        f->corners = c;
    }
    // A corner exactly at the near value still draws, unlike in the marks quad's test.
    if (s.near_value > c[0][2]) return;
    draw_calls::DrawRecorder& r = view.view.recorder;
    const auto& t = s.texture_box;
    const std::array<std::array<float, 2>, 4> uv{{{t[0], t[1]}, {t[2], t[1]}, {t[2], t[3]}, {t[0], t[3]}}};
    {
        session::borrow_for_writing(r.fan_borrow);
        session::WriteHold hold(r.fan_borrow);
        for (std::size_t i = 0; i < 4; ++i) {
            draw_calls::ScreenVertex& v = r.fan[i];
            place_on_screen(v, view.view, c[i]);
            v.z = (Value(c[i][2]) * Value(depth_scale)).f32();
            v.u = uv[i][0];
            v.v = uv[i][1];
            v.diffuse = 0xFFFFFFFF;
        }
    }
    draw_calls::fans::draw_fan_unclipped(r, true, view.view.fan_vertices);
}

Status pong_digit(const ShadowView& view, marks::MarksBlock& block, marks::PongState& s, std::uint32_t d) {
    if (d >= s.digits.size()) return Error::bad_input(std::string(digit_past_table));
    const auto pattern = s.digits[d];
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == 0) continue;
        // The pattern is read in rows of four cells, so cell 6 is row 1, column 2.
        const std::size_t row = i / 4, column = i % 4;
        const double x = (Value(s.pen[0]) + Value(s.cell_pitch[0]) * Value(static_cast<std::int32_t>(column))).f64();
        const double y = (Value(s.pen[1]) + Value(s.cell_pitch[1]) * Value(static_cast<std::int32_t>(row))).f64();
        draw_pong_box(view, block, s, s.cell_size[1], s.cell_size[0], y, x);
    }
    s.pen[0] += 64;
    return ok();
}

Status run_pong(Session& session, const ShadowView& view) {
    if ((view.cheat_bits & pong_cheat_bit) == 0 || view.game_switch == 0) return ok();
    marks::MarksBlock& block = session.marks;
    // The draw states have to be in place before the first box, as draw_pong_box sets none itself.
    windscreen_flakes_setup(view, block, block.pong.read()->setup_box);
    std::int32_t control = 0;
    {
        const auto car = ZELK_TRY(race::blocks_store::block_ref_or(session, 0, player_one_car));
        control = car.record().i32(pong_control_word);
    }
    const float ball_speed = block.shadow_words.read()->ball_speed;
    auto s = block.pong.write();
    move_bat(*s, control);
    step_ball(*s, ball_speed);
    draw_pong_box(view, block, *s, s->ball_size[1], s->ball_size[0], s->ball[1], s->ball[0]);
    draw_pong_box(view, block, *s, s->bat_size[1], s->bat_size[0], s->bat[1], s->bat[0]);
    // Compared every frame because a miss clears returns; by then best already holds the count of
    // the earlier frames.
    if (s->best < s->returns) s->best = s->returns;
    s->pen = {256, 900};
    const auto three_digits = [&](std::int32_t& number) -> Status {
        // The mask is written back, so the stored count itself wraps from 255 to 0.
        number &= 0xFF;
        const auto r = static_cast<std::uint32_t>(number);
        // Division by 100 for 0 to 255: 199 * 41 = 8159 gives 1 and 200 * 41 = 8200 gives 2. For
        // 255 the digits are 2, 55 / 10 = 5 and 5.
        const std::uint32_t hundreds = (r * 41) >> 12;
        ZELK_TRY(pong_digit(view, block, *s, hundreds));
        ZELK_TRY(pong_digit(view, block, *s, ((r - 100 * hundreds) & 0xFF) / 10));
        return pong_digit(view, block, *s, r % 10);
    };
    ZELK_TRY(three_digits(s->returns));
    // Three digits have moved the pen by 192, so the best count starts at 256 + 192 + 32 = 480.
    s->pen[0] += 32;
    return three_digits(s->best);
}

}  // namespace zelk::effects
