/*
 * Draws falling, swaying flakes as textured quads, coloured by the ambient light or by a fade
 * table when the lamp is on. One phase, advanced by the game clock, drives both the fall and the
 * sway, so a flake needs only its stored offsets. run_snow refreshes the lamp and its table, sets
 * the states and the shared vertex fields, then hands draw_snow a context of references to the
 * held blocks. Depth writes are off during the loop and back on after it.
 */
#include "effects/weather/snow.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "draw_calls/states/records.hpp"
#include "draw_calls/states/states.hpp"
#include "effects/weather/weather_box.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::effects {
namespace {

using x87::Value;
namespace st = draw_calls::state;

// An integer depth, compared after the flake's z has been converted; 65536 and below are skipped.
constexpr std::int32_t nearest_flake_depth = 0x10001;

// Adds modulo 2^20 and shifts to -524287..524288, so a sum of 0 and a sum of 0x100000 land on the
// same spot.
std::int32_t wrap_flake(std::int32_t a, std::int32_t b, std::int32_t c) {
    const std::uint32_t sum = static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b) + static_cast<std::uint32_t>(c);
    return static_cast<std::int32_t>(sum & 0xFFFFFu) - 0x7FFFF;
}

std::array<double, 3> turned(const x87::Matrix4& m, bool place, const std::array<double, 3>& v) {
    std::array<double, 3> out{};
    x87::transform_vector(out.data(), m, place, v[0], v[1], v[2]);
    return out;
}

marks::Vec3f stored3(const std::array<double, 3>& p) {
    return {x87::store_f32(p[0]), x87::store_f32(p[1]), x87::store_f32(p[2])};
}

// The lamp's place and axis in view space, from the car's placement and the view matrix.
void place_lamp(marks::SnowLamp& lamp, const EffectsView& view) {
    const std::array<double, 3> offset{lamp.lamp_offset[0], lamp.lamp_offset[1], lamp.lamp_offset[2]};
    const std::array<double, 3> direction{lamp.car_lamp_direction[0], lamp.car_lamp_direction[1], lamp.car_lamp_direction[2]};
    // The placement matrix is applied first and the view matrix second. The position goes through
    // both with the place flag set, the axis with it clear, as a direction has no place.
    lamp.lamp_position = stored3(turned(view.view_matrix, true, turned(view.placement, true, offset)));
    lamp.lamp_axis = stored3(turned(view.view_matrix, false, turned(view.placement, false, direction)));
}

void write_flake_template(const EffectsView& view, const marks::SnowLamp& lamp) {
    const auto& box = lamp.texture_box;
    const std::array<std::array<float, 2>, 4> uv{{{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}}};
    draw_calls::DrawRecorder& r = view.recorder;
    session::borrow_for_writing(r.fan_borrow);
    session::WriteHold hold(r.fan_borrow);
    for (std::size_t k = 0; k < 4; ++k) {
        draw_calls::ScreenVertex& v = r.fan[k];
        v.rhw = lamp.flake_rhw;
        // Full alpha over the ambient colour. It holds for the whole frame while the lamp is off;
        // with the lamp on, draw_snow replaces it for each flake, as it does u and v in either
        // case.
        v.diffuse = view.ambient | 0xFF000000u;
        v.specular = 0;
        v.u = uv[k][0];
        v.v = uv[k][1];
    }
    view.fan_vertices = 4;
}

// The fade colour of a flake in the lamp's beam; refuses an index past the table.
Result<std::uint32_t> lamp_colour(marks::SnowLamp& lamp, const marks::WeatherConstants& constants, float unit,
                                  const marks::Vec3f& flake) {
    const std::array<double, 3> d{(Value(flake[0]) - Value(lamp.lamp_position[0])).f64(),
                                  (Value(flake[1]) - Value(lamp.lamp_position[1])).f64(),
                                  (Value(flake[2]) - Value(lamp.lamp_position[2])).f64()};
    lamp.lamp_difference = stored3(d);
    const Value length = x87::sqrt(Value(d[0]) * Value(d[0]) + Value(d[1]) * Value(d[1]) + Value(d[2]) * Value(d[2]));
    // Scales the vector from lamp to flake to the length given by unit, so the dot product below
    // depends on the angle to the axis and not on the distance.
    const Value k = Value(unit) / length;
    const std::array<Value, 3> n{k * Value(lamp.lamp_difference[0]), k * Value(lamp.lamp_difference[1]),
                                 k * Value(lamp.lamp_difference[2])};
    lamp.lamp_direction = {n[0].f32(), n[1].f32(), n[2].f32()};
    const Value dot = n[1] * Value(lamp.lamp_axis[1]) + (n[0] * Value(lamp.lamp_axis[0]) + n[2] * Value(lamp.lamp_axis[2]));
    lamp.lamp_dot = dot.f32();
    // A flake behind the lamp has a negative dot product and takes entry 0, the plain ambient
    // colour; without the sign test, squaring would light it like one in front. Ahead, a dot of
    // 0.5 with a gain of 100 picks entry 25.
    lamp.fade_index = std::signbit(lamp.lamp_dot) ? 0 : (dot * dot * Value(constants.lamp_gain)).i32();
    if (static_cast<std::uint32_t>(lamp.fade_index) >= marks::snow_fade_colours)
        return Error::bad_input(std::string(snow_fade_past));
    return lamp.fade[static_cast<std::size_t>(lamp.fade_index)];
}

// Holds references only, so it must not outlive the holds that run_snow keeps during its loop.
struct FlakeContext {
    marks::MarksBlock& block;
    const EffectsView& view;
    marks::SnowBox& box;
    marks::SnowLamp& lamp;
    const std::array<std::int32_t, marks::snow_curve_length>& curve;
    const marks::SnowFlakes& flakes;
    const marks::WeatherConstants& constants;
    float unit;
    bool lamp_on;
};

// The index is a flake's own start plus the running step, so it is checked on each lookup; a
// refusal ends the snow for this view.
Result<std::int32_t> curve_at(const FlakeContext& c, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= c.curve.size()) return Error::bad_input(std::string(snow_curve_past));
    return c.curve[static_cast<std::size_t>(index)];
}

Status draw_snow(const FlakeContext& c, std::size_t i) {
    marks::SnowBox& box = c.box;
    const std::int32_t p = static_cast<std::int32_t>(static_cast<std::uint32_t>(box.phase) + static_cast<std::uint32_t>(c.flakes.d[i]));
    // The step changes every 2048 units of p and runs 0..511, so p = 20480 gives step 10. 512
    // steps of 2048 make 2^20, the height of the wrap, so a flake is back at the same point of its
    // sway after each fall through the box.
    const std::int32_t k = (p >> 11) & 0x1FF;
    const std::int32_t ca = ZELK_TRY(curve_at(c, c.flakes.a[i] + k));
    const std::int32_t cb = ZELK_TRY(curve_at(c, c.flakes.b[i] + k));
    // The curve values sway the flake sideways in x and z, while y takes p itself, which makes the
    // fall and the sway keep step.
    const std::int32_t x = wrap_flake(box.centre[0], c.flakes.c[i], ca);
    const std::int32_t y = wrap_flake(box.centre[1], p, 0);
    const std::int32_t z = wrap_flake(box.centre[2], c.flakes.e[i], cb);
    const std::array<double, 3> point = box_point({double(x), double(y), double(z)}, box.box_matrix, box.forward);
    box.flake_point = stored3(point);
    const std::int32_t depth = Value(point[2]).i32();
    box.work_depth = std::bit_cast<float>(depth);
    // Leaves before the projection, so a flake too near or behind the view is neither drawn nor
    // counted.
    if (depth < nearest_flake_depth) return ok();
    std::uint32_t colour = 0;
    if (c.lamp_on) colour = ZELK_TRY(lamp_colour(c.lamp, c.constants, c.unit, box.flake_point));
    const auto [scale, sx, sy] = project_to_screen(c.view, box.flake_point[0], box.flake_point[1], box.flake_point[2]);
    box.work_depth = x87::store_f32(scale);
    const Value s = Value(c.lamp.flake_size) * Value(scale);
    const float X = x87::store_f32(sx), Y = x87::store_f32(sy);
    // The projected point is the flake's upper left corner, not its middle; the quad extends right
    // and down by s, which grows with the scale at that depth.
    const float right = (Value(X) + s).f32(), left = ((Value(X) + s) - s).f32(), bottom = (Value(Y) + s).f32();
    const float dz = (Value(box.flake_point[2]) * Value(box.inverse_far)).f32();
    // Each flake has its own left u, so flakes can show different pieces of one texture strip of
    // equal widths.
    const float u0 = c.flakes.f[i], u1 = (Value(c.lamp.flake_u_width) + Value(c.flakes.f[i])).f32();
    const float v0 = c.lamp.flake_v[0], v1 = c.lamp.flake_v[1];
    {
        draw_calls::DrawRecorder& r = c.view.recorder;
        session::borrow_for_writing(r.fan_borrow);
        session::WriteHold hold(r.fan_borrow);
        const std::array<std::array<float, 4>, 4> at{{{X, Y, u0, v0}, {right, Y, u1, v0}, {right, bottom, u1, v1}, {left, bottom, u0, v1}}};
        for (std::size_t v = 0; v < 4; ++v) {
            draw_calls::ScreenVertex& vx = r.fan[v];
            vx.x = at[v][0];
            vx.y = at[v][1];
            vx.z = dz;
            vx.u = at[v][2];
            vx.v = at[v][3];
            if (c.lamp_on) vx.diffuse = colour;
        }
    }
    // Only a true result counts the flake as drawn.
    if (ZELK_TRY(draw_weather_quad(c.block, c.view))) ++box.drawn;
    return ok();
}

}  // namespace

std::array<std::uint32_t, marks::snow_fade_colours> make_fade_colours(std::uint32_t c, float step) {
    const std::int32_t R = static_cast<std::int32_t>((c >> 16) & 0xFF), G = static_cast<std::int32_t>((c >> 8) & 0xFF),
                       B = static_cast<std::int32_t>(c & 0xFF);
    std::array<std::uint32_t, marks::snow_fade_colours> fade{};
    float t = 0.0f;
    for (std::uint32_t& f : fade) {
        const auto r = static_cast<std::uint32_t>((Value(255 - R) * Value(t)).i32());
        const auto g = static_cast<std::uint32_t>((Value(255 - G) * Value(t)).i32());
        const auto b = static_cast<std::uint32_t>((Value(255 - B) * Value(t)).i32());
        // Each entry adds to c a share t of what every channel lacks to 255: a red of 55 at t =
        // 0.5 gains 100 and becomes 155. While t is at most 1 no channel carries into the next.
        // The top byte of c must be 0, because alpha 0xFF is already in the sum.
        f = ((r << 16) | ((g << 8) & 0xFFFF) | (b & 0xFF) | 0xFF000000u) + c;
        t = (Value(t) + Value(step)).f32();
    }
    return fade;
}

Status run_snow(marks::MarksBlock& block, const EffectsView& view) {
    const WeatherSettings settings = ZELK_TRY(weather_settings(block));
    const marks::WeatherConstants constants = *block.weather.read();
    auto lamp = block.snow_lamp.write();
    // Done before the flake count is looked at, so the lamp and the fade table stay current in
    // frames without snow.
    place_lamp(*lamp, view);
    lamp->fade = make_fade_colours(view.ambient, constants.fade_step);
    if (settings.flakes <= 0) return ok();
    const std::int32_t count = std::min(settings.flakes, static_cast<std::int32_t>(marks::snow_flake_count));
    auto box = block.snow_box.write();
    place_box_of(*box, settings.camera, settings.matrix, snow_reach, lamp->box_height);

    draw_calls::DrawRecorder& r = view.recorder;
    namespace states = draw_calls::states;
    states::set_texture_if_on(r, view.texture_switch, static_cast<std::int32_t>(view.mask.textures.mask));
    // Flakes are tested against the scene's depth, which the rain had switched off, but do not
    // write their own, so they cannot hide one another.
    states::set_depth(r, 1);
    states::set_state(r, 0, st::depth_write);
    set_see_through_states(r);
    write_flake_template(view, *lamp);
    box->inverse_far = (Value(1.0) / Value(view.far_value)).f32();
    if (settings.running != 0)
        box->phase = (Value(static_cast<std::int32_t>(static_cast<std::uint32_t>(view.game_clock) - static_cast<std::uint32_t>(box->last_clock))) * Value(lamp->phase_rate) + Value(box->phase)).i32();
    // 2^28 is a multiple of the 2^20 wrap, so cutting the phase here moves no flake and changes no
    // step of the sway.
    box->phase &= 0x0FFFFFFF;
    // Taken even when the race is not running, so the time of a pause does not reach the phase
    // afterwards.
    box->last_clock = view.game_clock;
    if (count > static_cast<std::int32_t>(marks::snow_flake_count)) return Error::bad_input(std::string(more_than_0x800_flakes));
    box->count = box->count_copy = count;
    box->drawn = 0;
    {
        // Both read holds last for the whole loop, since the context refers to the curve and the
        // flakes directly.
        const auto curve = block.snow_curve.read();
        const auto flakes = block.snow_flakes.read();
        const FlakeContext c{block, view, *box, *lamp, *curve, *flakes, constants, block.screen.read()->inset,
                               block.frame.read()->lamp_copy != 0};
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) ZELK_TRY(draw_snow(c, i));
    }
    states::set_state(r, 1, st::depth_write);
    return ok();
}

}  // namespace zelk::effects
