/*
 * Works out, for one car and one update, where its camera stands, which way it turns and how far
 * it zooms. A trackside view is settled on its own: the camera takes a point of the course and is
 * aimed at the car. The other views start at the car's position and mix the records of the current
 * and the next view by the share of the switch between them, then add the view's animation and
 * clear the camera of the ground. The camera block holds the settings per view, the car image
 * keeps the switch and the results from one update to the next, and the work area carries the
 * mixed values between the steps.
 */
#include "physics/course/race_camera.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "physics/course/camera_ground.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/wrapping.hpp"
#include "zelk/base/math/random.hpp"

namespace zelk::physics {

namespace {

using x87::Value;
namespace cc = camera_car;
namespace cb = camera_block;

// The camera's constants with the values the physics constants record is built with.
constexpr float race_camera_fixed = 65536.0f;
constexpr float split_scale = 1.0f / 65536.0f;
constexpr float angle_factor = 4096.0f;
constexpr float turn_factor = 0.15915494f;
constexpr float shake_factor = 0.05f;
constexpr float shake_scale = 3.0f;
constexpr float full_share = 1.0f;
constexpr float zoom_unit = 5.0f;
constexpr float least_trackside_zoom = 384.0f;
constexpr float shake_limit = 0.02f;
constexpr std::int32_t low_gap = 2048;

// The in-car flags by car kind: 0 for kinds 23 to 32.
constexpr bool in_car(std::uint32_t kind) {
    return kind <= 22 || kind == 33;
}

Error race_camera_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The shake of the chase modes 1 to 3.
void shake(CameraContext& c, CarImage car) {
    RaceCameraWords& w = c.words;
    w.shake_amount = 0.0f;
    w.shake_offset = 0.0f;
    const std::uint32_t view = car.u32(cc::camera_view);
    // Outside views 1 to 3 the displacement must still be written as zero, or the last shake would
    // stay in the offsets that half_of adds up.
    if (view < 1 || view > 3 || car.u8(cc::shake_off) != 0) {
        w.displacement[1] = w.shake_amount;
        return;
    }
    float amount = (Value(car.f32(cc::shake_source)) * Value(shake_factor)).f32();
    // A source of 0.2 gives 0.01, while 1.0 gives 0.05 and is held to 0.02. A NaN skips the clamp
    // and passes on.
    if (!std::isnan(amount)) amount = std::max(std::min(amount, shake_limit), -shake_limit);
    if (c.wait_for_turn) c.wait_for_turn();
    // The seed steps even when c.shake_off is set, so switching the shake off does not change the
    // random sequence for later draws.
    w.seed = math::step_random_word(w.seed);
    // The seed is taken as signed and divided by 2^28, which gives -8 to 8; a seed of 2^30 with an
    // amount of 0.02 gives 4 * 3 * 0.02 = 0.24.
    const float offset = (Value(static_cast<std::int32_t>(w.seed)) / Value(race_camera_fixed) / Value(angle_factor) *
                          Value(shake_scale) * Value(amount))
                             .f32();
    w.shake_amount = c.shake_off ? 0.0f : amount;
    w.shake_offset = c.shake_off ? 0.0f : offset;
    w.displacement[1] = w.shake_amount;
}

// Starts a ten-step switch to view 4 when the camera is less than low_gap above the ground. It
// runs before update_camera writes the camera position, so it tests the place left by earlier
// work. The negated comparison lets a NaN value through like a negative one.
Status low_switch(CameraContext& c, CarImage car) {
    const float value = car.f32(cc::low_switch_value);
    if (!(value >= 0.0f) && car.u8(cc::switching) == 0 && car.u32(cc::camera_view) <= 1) {
        std::uint32_t hint = car.u32(cc::probe_hints);
        const CameraGround g =
            ZELK_TRY(count_ground_probe(c, car.i32(cc::camera_position), car.i32(cc::camera_position + 8), hint));
        car.set_u32(cc::probe_hints, hint);
        if (g.found && math::wrap_sub(math::wrap_sub(car.i32(cc::camera_position + 4), g.height), low_gap) < 0) {
            // Must come before next_view is overwritten. The view is stored plus one, so view 0 is
            // kept as 1.
            car.set_u32(cc::low_return_view, car.u32(cc::next_view) + 1);
            car.set_u32(cc::next_view, 4);
            car.set_u8(cc::switching, 1);
            car.set_i32(cc::switch_length, 10);
            car.set_f32(cc::switch_share, 0.0f);
            car.set_u32(cc::switch_start, car.u32(cc::step_clock));
        }
    }
    return ok();
}

// The car model's camera words into the in-car records 1 to 3.
Status car_model_cameras(CameraContext& c, CarImage car) {
    const std::uint32_t kind = car.u32(cc::car_kind);
    // Both bounds are needed: the first holds the kind to the known range, the second to the rows
    // the caller supplied.
    if (kind > 33 || kind >= c.car_models.size()) return race_camera_refused(car_kind_past);
    const auto& m = c.car_models[kind];
    auto scaled = [](std::uint32_t word) {
        return (Value(static_cast<std::int32_t>(word)) * Value(split_scale)).f32();
    };
    const float h = c.in_car_height;
    // Words 0 to 2 go to record 2 and words 4 to 6 to record 3, which passes over word 3. They are
    // 16.16 fixed point, so 0x10000 becomes 1.0, and the in-car height comes off the middle one.
    for (std::uint32_t k = 0; k < 2; ++k) {
        const std::size_t base = 4 * k;
        const std::uint32_t record = 2 + k;
        c.block.set_f32(cb::record(record, cb::anchor), scaled(m[base]));
        c.block.set_f32(cb::record(record, cb::anchor + 1), (Value(scaled(m[base + 1])) - Value(h)).f32());
        c.block.set_f32(cb::record(record, cb::anchor + 2), scaled(m[base + 2]));
    }
    // This word already holds float bits, so it is copied unchanged; scaling it like the anchors
    // would ruin it.
    c.block.set_u32(cb::record(3, cb::turns), m[7]);
    c.block.set_f32(cb::record(1, cb::anchor + 1), Value(std::bit_cast<float>(m[9])).f32());
    // The two sources differ in format: word 8 is fixed point and word 10 is a float.
    c.block.set_f32(cb::record(1, cb::anchor + 2), in_car(kind) ? scaled(m[8]) : std::bit_cast<float>(m[10]));
    return ok();
}

// Picks the camera list along with the answer; list is left untouched when the view is not a
// trackside one.
bool trackside(std::uint32_t view, std::size_t& list) {
    if ((view >= 42 && view <= 45) || view == 9 || view == 10) {
        list = 1;
        return true;
    }
    if (view == 7 || view == 8 || (view >= 46 && view <= 49)) {
        list = 0;
        return true;
    }
    return false;
}

Status trackside_camera(CameraContext& c, CarImage car, std::size_t list) {
    const std::uint32_t view = car.u32(cc::camera_view);
    const std::uint32_t checkpoint = car.u32(cc::checkpoint);
    if (checkpoint >= nearest_camera_entries) return race_camera_refused(checkpoint_past_cameras);
    const std::uint32_t index = c.nearest(list, checkpoint);
    if (index >= camera_list_entries) return race_camera_refused(camera_past_list);
    auto at = c.course_point(c.camera_record(list, index));

    const std::int32_t height_word = c.block.i32(cb::record(view, cb::height));
    if (height_word != 0) {
        // The distance is the one stored by an earlier trackside update, since this update writes
        // its own further down. With 25 against a height distance of 100 the share is 0.25, and a
        // negative height word turns it into 0.75, so the camera then rises as the car comes
        // closer. A NaN from 0 / 0 counts as 0.
        float v = (Value(c.block.f32(cb::look_distance)) / Value(c.block.f32(cb::height_distance))).f32();
        v = std::isnan(v) ? 0.0f : std::max(std::min(v, full_share), 0.0f);
        if (height_word < 0) v = (Value(full_share) - Value(v)).f32();
        const std::int32_t h = (Value(race_camera_fixed) * Value(v) * Value(c.block.f32(cb::height_scale))).i32();
        c.block.set_i32(cb::trackside_height, h);
        at[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(at[1]) + static_cast<std::uint32_t>(h));
    }
    for (std::size_t i = 0; i < 3; ++i) car.set_i32(cc::camera_position + 4 * i, at[i]);

    std::array<float, 3> d{};
    for (std::size_t i = 0; i < 3; ++i)
        d[i] = static_cast<float>(math::wrap_sub(car.i32(cc::position + 4 * i), at[i]));
    const float plan = Value(std::sqrt((Value(d[0]) * Value(d[0]) + Value(d[2]) * Value(d[2])).f64())).f32();
    // engine_angle counts 2^28 to a turn, so the shift by 4 spreads one turn over the full 32 bits
    // and the angle wraps by itself; a quarter turn is about 0x40000000.
    car.set_u32(cc::heading, static_cast<std::uint32_t>(engine_angle(x87::f80_atan2(d[0], d[2]))) << 4);
    // Negated, so a car above the camera gives a negative pitch.
    car.set_u32(cc::pitch, 0u - (static_cast<std::uint32_t>(engine_angle(x87::f80_atan2(d[1], plan))) << 4));
    std::array<float, 3> look{};
    for (std::size_t i = 0; i < 3; ++i) {
        look[i] = (Value(d[i]) / Value(race_camera_fixed)).f32();
        c.block.set_f32(cb::look_vector + 4 * i, look[i]);
    }
    const float distance =
        Value(std::sqrt((Value(look[0]) * Value(look[0]) + (Value(look[1]) * Value(look[1]) + Value(look[2]) * Value(look[2])))
                            .f64()))
            .f32();
    c.block.set_f32(cb::look_distance, distance);

    float zoom = c.work.default_zoom;
    if (c.block.i32(cb::record(view, cb::distance_zoom)) != 0) {
        // A distance of 20 gives 1536 and anything under 5 stays at 384. The negated comparison
        // below also turns a NaN into 384.
        zoom = (Value(384.0f) * Value(distance) / Value(zoom_unit)).f32();
        if (!(zoom >= least_trackside_zoom)) zoom = least_trackside_zoom;
    }
    car.set_f32(cc::zoom, zoom);
    car.set_u32(cc::roll, 0);
    // The other views leave their turns in these words, which would otherwise carry over into the
    // trackside view.
    for (std::size_t i = 0; i < 3; ++i) car.set_u32(cc::offset_turns + 4 * i, 0);
    return ok();
}

// Moves a running switch on, or ends it by making the next view the current one. The times are
// compared by wrapped difference, so a switch survives the clock's overflow. With a length of 10,
// four steps after the start give a share of 0.4.
void timed_switch(CarImage car) {
    if (car.u8(cc::switching) == 0) return;
    const std::int32_t clock = car.i32(cc::step_clock), start = car.i32(cc::switch_start);
    const std::int32_t length = car.i32(cc::switch_length);
    const std::int32_t end = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) + static_cast<std::uint32_t>(length));
    if (math::wrap_sub(clock, end) < 0) {
        float share = (Value(math::wrap_sub(clock, start)) / Value(length)).f32();
        share = std::max(std::min(share, full_share), 0.0f);
        car.set_f32(cc::switch_share, share);
        return;
    }
    car.set_u8(cc::switching, 0);
    car.set_f32(cc::switch_share, 0.0f);
    const std::uint32_t next = car.u32(cc::next_view);
    // A next view past 6 ends the switch in view 0, while next_view itself keeps its number.
    car.set_u32(cc::camera_view, next > 6 ? 0 : next);
    car.set_i32(cc::after_switch_count, 8);
}

// Gathers what one view adds to the mix. The displacement goes into the offsets here, so both
// halves carry the same shake. Halving is an arithmetic shift that rounds down, making -3 into -2.
CameraHalf half_of(CameraContext& c, CarImage car, std::uint32_t mode, bool halve) {
    CameraHalf h;
    for (std::size_t i = 0; i < 3; ++i) {
        h.offset[i] = (Value(c.block.f32(cb::record(mode, cb::offset + i))) + Value(c.words.displacement[i])).f32();
        h.anchor[i] = c.block.f32(cb::record(mode, cb::anchor + i));
        h.turns[i] = c.block.f32(cb::record(mode, cb::turns + i));
        h.ease[i] = c.block.f32(cb::record(mode, cb::ease + i));
    }
    h.copied = c.block.i32(cb::record(mode, cb::copied));
    h.zoom = c.block.i32(cb::record(mode, cb::zoom));
    h.heading = car.i32(cc::car_heading);
    h.pitch = car.i32(cc::body_pitch);
    h.roll = car.i32(cc::body_roll);
    if (halve) {
        h.pitch >>= 1;
        h.roll >>= 1;
    }
    return h;
}

// Mixes the halves linearly, so offsets 2 and 4 at a share of 0.25 give 2.5, stored as 163840.
// Both halves read the same car angles and differ at most by the halving, so the angles need no
// care about wrapping round. Ease and zoom are not mixed: they stay with the current view until
// the switch ends.
void blend(CameraContext& c, CarImage car) {
    const std::uint32_t view = car.u32(cc::camera_view), next = car.u32(cc::next_view);
    CameraWork& w = c.work;
    w.a = half_of(c, car, view, c.block.i32(cb::record(view, cb::ground)) != 0);
    w.b = half_of(c, car, next, next < 1 || next > 3);
    const double s = car.f32(cc::switch_share);
    auto mix = [s](double a, double b) { return Value(a) + (Value(b) - Value(a)) * Value(s); };
    w.target_heading = static_cast<std::uint32_t>(mix(w.a.heading, w.b.heading).i32());
    w.target_roll = static_cast<std::uint32_t>(mix(w.a.roll, w.b.roll).i32());
    w.target_pitch = static_cast<std::uint32_t>(mix(w.a.pitch, w.b.pitch).i32());
    for (std::size_t i = 0; i < 3; ++i) {
        w.offset[i] = (mix(w.a.offset[i], w.b.offset[i]) * Value(race_camera_fixed)).i32();
        w.anchor[i] = (mix(w.a.anchor[i], w.b.anchor[i]) * Value(race_camera_fixed)).i32();
        const std::int32_t turn = (mix(w.a.turns[i], w.b.turns[i]) * Value(race_camera_fixed)).i32();
        // Only the fraction of a turn survives the shift: 0.25 and 1.25 both end as 0x40000000.
        car.set_u32(cc::offset_turns + 4 * i, static_cast<std::uint32_t>(turn) << 16);
    }
    w.ease = w.a.ease;
    w.zoom_word = w.a.zoom;
    float zoom = static_cast<float>(w.a.zoom);
    const float least = c.block.f32(cb::least_zoom);
    if (!(zoom >= least)) zoom = least;
    car.set_f32(cc::zoom, zoom);
}

// The mode's animated turns and, with an ease direction, its eased zoom and distance.
void animate(CameraContext& c, CarImage car) {
    const std::uint32_t view = car.u32(cc::camera_view);
    const std::int32_t period = c.block.i32(cb::record(view, cb::period));
    if (period == 0) return;
    // Counted from the start of the last switch, not its end: after a ten-step switch, a view with
    // a period of 50 begins its animation at 0.2.
    const std::int32_t since = std::max(math::wrap_sub(car.i32(cc::step_clock), car.i32(cc::switch_start)), 0);
    const float f = (Value(std::min(since, period)) / Value(period)).f32();
    c.words.ease_factor = f;
    for (std::size_t i = 0; i < 3; ++i) {
        const float turn = c.block.f32(cb::record(view, cb::animation + i));
        const std::int32_t add = (Value(turn) * Value(f) * Value(race_camera_fixed)).i32();
        // Adds to the turns blend has just rewritten; without that rewrite on each update the
        // animation would pile up.
        car.set_u32(cc::offset_turns + 4 * i, car.u32(cc::offset_turns + 4 * i) + (static_cast<std::uint32_t>(add) << 16));
    }
    const std::int32_t direction = c.block.i32(cb::record(view, cb::ease_direction));
    if (direction == 0) return;
    const float e = direction < 0 ? (Value(full_share) - Value(f)).f32() : f;
    c.words.ease_factor = e;
    auto ease_view_blend = [e](float a, float b) { return (Value(a) + (Value(b) - Value(a)) * Value(e)).f32(); };
    car.set_f32(cc::zoom, ease_view_blend(c.work.zoom_from, c.work.zoom_to));
    // Replaces the mixed third offset, as the line above replaces the zoom. Easing from 2 to 6 at
    // 0.25 gives 3, stored negated as -196608.
    c.work.offset[2] = (-(Value(ease_view_blend(c.work.distance_from, c.work.distance_to)) * Value(race_camera_fixed))).i32();
}

// Squares are summed in floating point because they would overflow 32 bits: {0, 196608, -262144}
// gives 327680.
std::int32_t offset_length(const CameraWork& w) {
    Value sum = 0.0;
    for (std::int32_t v : w.offset) sum = sum + Value(v) * Value(v);
    return Value(std::sqrt(sum.f64())).i32();
}

}  // namespace

// Turns radians into units of 2^28 to a turn, so pi / 2 comes out at about 2^26.
std::int32_t engine_angle(double radians) {
    return (Value(radians) * Value(race_camera_fixed) * Value(angle_factor) * Value(turn_factor)).i32();
}

Status update_camera(CameraContext& c, CarImage car) {
    shake(c, car);
    ZELK_TRY(low_switch(c, car));
    for (std::size_t i = 0; i < 3; ++i) c.car_point[i] = car.i32(cc::position + 4 * i);
    ZELK_TRY(car_model_cameras(c, car));

    std::size_t list = 0;
    // A trackside view is taken only when no switch is running; this path returns early and leaves
    // course_view as it was.
    if (car.u8(cc::switching) == 0 && trackside(car.u32(cc::camera_view), list)) {
        return trackside_camera(c, car, list);
    }
    for (std::size_t i = 0; i < 3; ++i) car.set_i32(cc::camera_position + 4 * i, c.car_point[i]);
    c.course_view.car_position = c.car_point;
    c.course_view.car_heading = car.u32(cc::car_heading);

    timed_switch(car);
    // Checked after timed_switch, which can change the current view, and before blend uses both
    // numbers to find records.
    if (car.u32(cc::camera_view) >= cb::record_count || car.u32(cc::next_view) >= cb::record_count)
        return race_camera_refused(camera_mode_past);
    blend(c, car);
    animate(c, car);
    ZELK_TRY(camera_clear_of_ground(c, car));
    // Measured at the end because animate may have replaced the third offset.
    c.course_view.offset_length = offset_length(c.work);
    c.course_view.view_flags = c.block.u32(cb::view_flags);
    return ok();
}

}  // namespace zelk::physics
