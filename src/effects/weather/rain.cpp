/*
 * Computes each drop afresh from its stored offset, wrapped around the box centre, and draws it as
 * a four-vertex fan. A frame places the box, writes the vertex fields that the drops share, lets
 * the wind move the centre, measures the drift and only then sets the new fall before looping over
 * the drops. Wind, fall, drift and last centres persist in the rain state, while the random seed
 * lives in the handover block.
 */
#include "effects/weather/rain.hpp"

#include <algorithm>
#include <bit>

#include "draw_calls/states/records.hpp"
#include "draw_calls/states/states.hpp"
#include "effects/weather/weather_box.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"

namespace zelk::effects {
namespace {

using x87::Value;

// Vertices 0 and 1 are the trail with alpha 0, vertices 2 and 3 the head with alpha 0x28 (40 of
// 255), so a streak fades out backwards. Across its width it runs from white to black.
constexpr std::array<std::uint32_t, 4> streak_colours{0x00FFFFFFu, 0x00000000u, 0x28000000u, 0x28FFFFFFu};
// Compared as integers, the bits of positive floats keep the order of their values, and a negative
// float becomes a negative integer, so a point behind the view fails too.
constexpr std::int32_t far_depth_bits = 0x48000001;   // past 131072.0
constexpr std::int32_t near_depth_bits = 0x20001;

// Adds modulo 2^18 and shifts the result to -131071..131072, so a drop that leaves one side comes
// back at the other. A sum of 0x40005 wraps to 5 and gives -131066; a sum of -1 gives 131072.
std::int32_t wrap_in_box(std::int32_t a, std::int32_t b, std::int32_t c) {
    const std::uint32_t sum = static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b) + static_cast<std::uint32_t>(c);
    return static_cast<std::int32_t>(sum & 0x3FFFFu) - 0x1FFFF;
}

// These fields are the same for each drop, so they are written once here; draw_rain_streak then
// fills in only x, y and z.
void write_template(const EffectsView& view, float rhw) {
    draw_calls::DrawRecorder& r = view.recorder;
    session::borrow_for_writing(r.fan_borrow);
    session::WriteHold hold(r.fan_borrow);
    for (std::size_t k = 0; k < 4; ++k) {
        draw_calls::ScreenVertex& v = r.fan[k];
        v.rhw = rhw;
        v.diffuse = streak_colours[k];
        v.specular = 0;
        v.u = v.v = 0;
    }
    view.fan_vertices = 4;
}

// The wind of a running frame, and the box centre it displaces.
void blow(marks::RainState& rain, std::uint32_t& seed, std::int32_t clock) {
    if (static_cast<std::uint32_t>(clock - rain.last_gust) >= rain.gust_interval)
        seed = rain_parts::draw_gust(rain, seed, clock);
    // The wind closes a fixed fraction of the gap to its target in each running frame: from 0
    // towards 100 at rate 0.25 it becomes 25, then 43.75. The centre moves by the wind just
    // updated. Height is left out, since the fall handles it.
    rain.wind[0] = (Value(rain.wind[0]) + (Value(rain.wind_target[0]) - Value(rain.wind[0])) * Value(rain.wind_rate_x)).f32();
    rain.centre[0] = (Value(rain.centre[0]) + Value(rain.wind[0])).i32();
    rain.wind[2] = (Value(rain.wind[2]) + (Value(rain.wind_target[2]) - Value(rain.wind[2])) * Value(rain.wind_rate_z)).f32();
    rain.centre[2] = (Value(rain.centre[2]) + Value(rain.wind[2])).i32();
}

// A wrapping difference, so two centres on either side of the integer limit still give the short
// distance between them.
std::int32_t int_less(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The drift of view part e since its last frame, and the streak it makes.
void drift_streak(marks::RainState& rain, std::size_t e, bool measure) {
    // Without a measurement the view part keeps its earlier drift, so streaks hold their length
    // and direction while the frame stands still.
    if (measure) {
        const marks::Vec3i& last = rain.last_centre[e];
        // The fall is still the one set by the previous running frame, because run_rain updates it
        // after this call; the stored last centre includes the fall in the same way, so the two
        // compare.
        const std::int32_t fall_y = static_cast<std::int32_t>(static_cast<std::uint32_t>(rain.fall) + static_cast<std::uint32_t>(rain.centre[1]));
        rain.drift[e] = {(Value(int_less(rain.centre[0], last[0])) * Value(rain.drift_scale[0])).f32(),
                         (Value(int_less(fall_y, last[1])) * Value(rain.drift_scale[1])).f32(),
                         (Value(int_less(rain.centre[2], last[2])) * Value(rain.drift_scale[2])).f32()};
    }
    rain.streak = rain.drift[e];
    const double v[3] = {rain.streak[0], rain.streak[1], rain.streak[2]};
    const double length = x87::length3(v);
    rain.work_depth = x87::store_f32(length);
    rain.compare_word = rain_parts::threshold_word(length, rain.streak_threshold);
    // From the threshold up, the streak is rescaled to streak_limit and then by axis: length 400
    // with limit 100 gives k = 0.25. Shorter streaks stay as measured, without the axis scales.
    if (rain.compare_word != 0x100) {
        const Value k = Value(rain.streak_limit) / Value(length);
        for (std::size_t c = 0; c < 3; ++c)
            rain.streak[c] = (Value(rain.streak[c]) * k * Value(rain.streak_axis_scale[c])).f32();
    }
    // Stored even when nothing was measured, so the next measurement covers one frame only. Each
    // view part has its own entry because the parts see different centres.
    rain.last_centre[e] = {rain.centre[0], (Value(rain.centre[1]) + Value(rain.fall)).i32(), rain.centre[2]};
}

marks::Vec3f stored(const std::array<double, 3>& p) {
    return {x87::store_f32(p[0]), x87::store_f32(p[1]), x87::store_f32(p[2])};
}

// One streak from the far end (the trail) to the near end (the head).
Status draw_rain_streak(marks::MarksBlock& block, const EffectsView& view, marks::RainState& rain) {
    const auto far = project_to_screen(view, rain.far_end[0], rain.far_end[1], rain.far_end[2]);
    const auto near = project_to_screen(view, rain.near_end[0], rain.near_end[1], rain.near_end[2]);
    // The first projected value is the scale at that depth, so the nearer end comes out wider for
    // equal widths.
    rain.trail_half_width = (Value(far[0]) * Value(rain.trail_width)).f32();
    rain.head_half_width = (Value(near[0]) * Value(rain.head_width)).f32();
    rain.trail_point = {x87::store_f32(far[1]), x87::store_f32(far[2])};
    rain.head_point = {x87::store_f32(near[1]), x87::store_f32(near[2])};
    rain.inverse_far = (Value(1.0) / Value(view.far_value)).f32();
    const float depth = (Value(rain.far_end[2]) * Value(rain.inverse_far)).f32();
    const Value dx = Value(rain.head_point[0]) - Value(rain.trail_point[0]);
    // With the sign of dy turned, (dy, dx) is perpendicular to the streak on the screen. For a
    // trail at (10, 10) and a head at (10, 20), dx is 0 and dy is -10, so the offset is purely
    // horizontal.
    const Value dy = -(Value(rain.head_point[1]) - Value(rain.trail_point[1]));
    const Value k = Value(rain.streak_width) / x87::sqrt(dx * dx + dy * dy);
    const Value nx = dy * k, ny = dx * k;
    rain.trail_offset = {(nx * Value(rain.trail_half_width)).f32(), (ny * Value(rain.trail_half_width)).f32()};
    rain.head_offset = {(nx * Value(rain.head_half_width)).f32(), (ny * Value(rain.head_half_width)).f32()};
    // The line from trail to head is itself one edge of the quad; the width is added on one side
    // only, through vertices 1 and 2.
    const std::array<std::array<float, 2>, 4> at{{
        rain.trail_point,
        {(Value(rain.trail_point[0]) - Value(rain.trail_offset[0])).f32(), (Value(rain.trail_point[1]) - Value(rain.trail_offset[1])).f32()},
        {(Value(rain.head_point[0]) - Value(rain.head_offset[0])).f32(), (Value(rain.head_point[1]) - Value(rain.head_offset[1])).f32()},
        rain.head_point,
    }};
    {
        // The hold is confined to this block so that the fan is released before draw_weather_quad
        // gets the recorder.
        draw_calls::DrawRecorder& r = view.recorder;
        session::borrow_for_writing(r.fan_borrow);
        session::WriteHold hold(r.fan_borrow);
        for (std::size_t v = 0; v < 4; ++v) {
            r.fan[v].x = at[v][0];
            r.fan[v].y = at[v][1];
            r.fan[v].z = depth;
        }
    }
    ZELK_TRY(draw_weather_quad(block, view));
    return ok();
}

}  // namespace

std::uint32_t rain_parts::draw_gust(marks::RainState& rain, std::uint32_t seed, std::int32_t clock) {
    seed = next_seed(seed);
    // One seed value serves three draws: bits 0 to 11 and 12 to 23 give factors of -2047..2048 for
    // x and z, and the top byte gives the interval. Seed 0 steps to 71, so x gets -1976 times its
    // range, z -2047 times its range, and the interval is 320.
    rain.wind_target[0] = (Value(static_cast<std::int32_t>(seed & 0xFFF) - 2047) * Value(rain.gust_range_x)).f32();
    rain.wind_target[2] = (Value(static_cast<std::int32_t>((seed >> 12) & 0xFFF) - 2047) * Value(rain.gust_range_z)).f32();
    rain.gust_interval = ((seed >> 24) & 0xFF) * 5 + 320;
    rain.last_gust = clock;
    seed = next_seed(seed);
    // Multiples of 256 taken modulo the box's 2^18 leave 1024 different shifts, so a gust moves
    // all drops together to a new place.
    rain.scatter = static_cast<std::int32_t>((seed & 0xFFFF) * 256);
    rain.second_scatter = static_cast<std::int32_t>((seed >> 16) * 256);
    return seed;
}

std::uint32_t rain_parts::threshold_word(double length, float threshold) {
    if (length < threshold) return 0x100;
    if (length >= threshold) return 0;
    // Reached only when a NaN is involved, since both comparisons are then false.
    return 0x500;
}

Status run_rain(marks::MarksBlock& block, const EffectsView& view) {
    const WeatherSettings settings = ZELK_TRY(weather_settings(block));
    if (settings.view_part >= marks::rain_view_parts) return Error::bad_input(std::string(rain_view_past));
    const std::int32_t count = std::min(settings.drops, static_cast<std::int32_t>(marks::rain_drop_count));
    // Clearing active makes the next rainy frame a silent one: it measures and stores the centres
    // but draws nothing, so no streak stretches back to where the rain last stopped.
    if (count <= 0) {
        block.rain.write()->active = 0;
        return ok();
    }
    const bool running = block.frame.read()->running_copy != 0;
    auto rain = block.rain.write();
    rain->count = count;
    place_box_of(*rain, settings.camera, settings.matrix, rain_reach, rain->box_height);

    draw_calls::DrawRecorder& r = view.recorder;
    namespace states = draw_calls::states;
    states::set_depth(r, 0);
    set_see_through_states(r);
    states::set_texture_if_on(r, view.texture_switch, draw_calls::no_texture);
    write_template(view, rain->streak_rhw);

    if (running) {
        // The seed is copied out, stepped only if a gust is due, and put back before the hold ends
        // with this branch.
        auto handover = block.handover.write();
        std::uint32_t seed = static_cast<std::uint32_t>(handover->marks_seed);
        blow(*rain, seed, view.game_clock);
        handover->marks_seed = static_cast<std::int32_t>(seed);
    }
    drift_streak(*rain, settings.view_part, settings.drift_switch != 0 || running);
    // Set after drift_streak has used the old value. The clock is cut to 20 bits, so the fall
    // starts over every 1048576 ms.
    if (running)
        rain->fall = (Value(static_cast<std::int32_t>(static_cast<std::uint32_t>(view.game_clock) & 0xFFFFFu)) *
                      Value(rain->fall_rate)).i32();

    for (std::int32_t i = count - 1; i >= 0; --i) {
        const auto d = static_cast<std::size_t>(i);
        const std::int32_t x = wrap_in_box(rain->scatter, rain->centre[0], rain->offsets[0][d]);
        const std::int32_t y = wrap_in_box(rain->fall, rain->centre[1], rain->offsets[1][d]);
        const std::int32_t z = wrap_in_box(rain->scatter, rain->centre[2], rain->offsets[2][d]);
        const std::array<double, 3> b{(Value(x) * Value(rain->box_scale[0])).f64(), (Value(y) * Value(rain->box_scale[1])).f64(),
                                      (Value(z) * Value(rain->box_scale[2])).f64()};
        // The trail is stepped back from the position rounded to f32, while the head is
        // transformed from the unrounded one.
        const marks::Vec3f b32 = stored(b);
        rain->near_end = stored(box_point(b, rain->box_matrix, rain->forward));
        rain->work_depth = rain->near_end[2];
        const std::array<double, 3> back{(Value(b32[0]) - Value(rain->streak[0])).f64(), (Value(b32[1]) - Value(rain->streak[1])).f64(),
                                         (Value(b32[2]) - Value(rain->streak[2])).f64()};
        rain->far_end = stored(box_point(back, rain->box_matrix, rain->forward));
        if (std::bit_cast<std::int32_t>(rain->far_end[2]) >= far_depth_bits &&
            std::bit_cast<std::int32_t>(rain->near_end[2]) >= near_depth_bits && rain->active != 0)
            ZELK_TRY(draw_rain_streak(block, view, *rain));
        // Only a refusal matters here: if the settings are gone, the loop ends at this drop.
        ZELK_TRY(present_settings(block));
    }
    rain->active = 1;
    return ok();
}

}  // namespace zelk::effects
