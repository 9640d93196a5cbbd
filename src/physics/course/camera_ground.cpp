/*
 * Places the race camera from the car, then keeps it over course faces and at least one unit above
 * them. camera_clear_of_ground runs the sequence: ease the angles, place the camera, turn it back
 * if it has left the course, then search for a pitch that clears the ground. The ground tests read
 * the camera position stored in the car, not the angles, so camera_avoid_ground must run between a
 * change of angle and the next test. The probe hints kept in the car carry the last found faces
 * from one test to the next.
 */
#include "physics/course/camera_ground.hpp"

#include <cmath>

#include "physics/rotate_point_ext.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/wrapping.hpp"

namespace zelk::physics {

namespace {

using x87::Value;
namespace cc = camera_car;
namespace cb = camera_block;

constexpr float fixed = 65536.0f;
constexpr float angle_scale = 0.5f;
constexpr std::uint32_t side_reach = 32768;

// Nearest, ties to even; NaN or out of the 32-bit range gives -2^31.
std::int32_t nearest(float v) {
    // Written as a negated range test because comparisons with NaN are false, so NaN takes this
    // exit too and never reaches the cast.
    if (!(v >= -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
    return static_cast<std::int32_t>(std::nearbyint(v));
}

// The pair (v[i], v[j]) turned by an angle, each result rounded to an integer and kept as a float.
void turn_pair(CameraContext& c, std::array<float, 3>& v, std::size_t i, std::size_t j, std::uint32_t angle) {
    // Index order matters: the turns about the vertical pass (2, 0), so z goes in first and x
    // second.
    float pair[2] = {v[i], v[j]};
    c.turn(pair, angle);
    v[i] = static_cast<float>(nearest(pair[0]));
    v[j] = static_cast<float>(nearest(pair[1]));
}

std::array<std::int32_t, 3> camera_at(CarImage car) {
    return {car.i32(cc::camera_position), car.i32(cc::camera_position + 4), car.i32(cc::camera_position + 8)};
}

// Probes under the camera point; whether it is found at least a unit above the ground.
Result<bool> clear_above(CameraContext& c, CarImage car) {
    std::uint32_t hint = car.u32(cc::probe_hints);
    const auto at = camera_at(car);
    const CameraGround g = ZELK_TRY(count_ground_probe(c, at[0], at[2], hint));
    car.set_u32(cc::probe_hints, hint);
    return g.found && math::wrap_add(at[1], -g.height) >= camera_clearance;
}

// The integer step of an eased angle: factor x the wrapping difference.
std::uint32_t eased(std::uint32_t angle, std::uint32_t target, float factor) {
    // The unsigned difference read as signed takes the shorter way round: from 0xF0000000 to
    // 0x10000000 it is +0x20000000, and a factor of 0.5 lands on 0.
    const std::int32_t d = static_cast<std::int32_t>(target - angle);
    return angle + static_cast<std::uint32_t>((Value(factor) * Value(d)).i32());
}

}  // namespace

Result<CameraGround> count_ground_probe(CameraContext& c, std::int32_t x, std::int32_t z, std::uint32_t& hint) {
    ++c.words.probes;
    const CameraGround g = ZELK_TRY(c.search(x, z, hint));
    if (!g.found) return g;
    ++c.words.finds;
    // Must compare before the hint is overwritten on the next line, or each find would count as a
    // hit.
    if (g.face == hint) ++c.words.hint_hits;
    hint = g.face;
    return g;
}

void camera_avoid_ground(CameraContext& c, CarImage car) {
    const auto& set = c.settings.sets[c.words.split_mode == 2 ? 1 : 0];
    for (std::uint32_t k = 0; k < 3; ++k) {
        c.block.set_f32(cb::record(4 + k, cb::offset + 1), set[2 * k]);
        c.block.set_f32(cb::record(4 + k, cb::offset + 2), set[2 * k + 1]);
        c.block.set_f32(cb::record(4 + k, cb::turns), set[6]);
    }
    // Turned in a local copy, so the work record's offset stays as it was and repeated placements
    // start from the same value.
    std::array<float, 3> offset{};
    for (std::size_t i = 0; i < 3; ++i) offset[i] = static_cast<float>(c.work.offset[i]);
    // Turns do not commute, so this order is part of the result: the offset's own turns first,
    // then roll, pitch and heading. The heading comes last and leaves index 1 alone, so it swings
    // the camera round without changing its height.
    turn_pair(c, offset, 0, 1, car.u32(cc::offset_turns + 8));
    turn_pair(c, offset, 1, 2, car.u32(cc::offset_turns));
    turn_pair(c, offset, 2, 0, car.u32(cc::offset_turns + 4));
    turn_pair(c, offset, 0, 1, car.u32(cc::roll));
    turn_pair(c, offset, 1, 2, car.u32(cc::pitch));
    turn_pair(c, offset, 2, 0, car.u32(cc::heading));

    std::array<float, 15> matrix{};
    for (std::size_t i = 0; i < matrix.size(); ++i) matrix[i] = car.f32(cc::orientation + 4 * i);
    float anchor[3], turned[3];
    for (std::size_t i = 0; i < 3; ++i) anchor[i] = (Value(c.work.anchor[i]) / Value(fixed)).f32();
    scene::rotate_f32(turned, std::span<const float, 15>(matrix), anchor);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::int32_t a = (Value(turned[i]) * Value(fixed)).i32();
        const std::int32_t sum = math::wrap_add(math::wrap_add(c.car_point[i], a), static_cast<std::int32_t>(offset[i]));
        car.set_i32(cc::camera_position + 4 * i, sum);
    }
}

Result<bool> camera_over_ground(CameraContext& c, CarImage car) {
    const auto at = camera_at(car);
    std::uint32_t hints[3] = {car.u32(cc::probe_hints), car.u32(cc::probe_hints + 4), car.u32(cc::probe_hints + 8)};
    auto keep = [&] {
        for (std::size_t i = 0; i < 3; ++i) car.set_u32(cc::probe_hints + 4 * i, hints[i]);
    };
    CameraGround g = ZELK_TRY(count_ground_probe(c, at[0], at[2], hints[0]));
    if (!g.found) {
        keep();
        return false;
    }
    for (std::size_t side = 0; side < 2; ++side) {
        // The pair (z, x) = (0, -+half a unit) turned by the heading.
        std::array<float, 3> v{side == 0 ? -static_cast<float>(side_reach) : static_cast<float>(side_reach), 0, 0};
        // Only x is non-zero before the turn, so the two probes lie on opposite sides of the
        // camera, square to its heading. The first miss ends the test, with the hints gathered so
        // far stored.
        turn_pair(c, v, 2, 0, car.u32(cc::heading));
        g = ZELK_TRY(count_ground_probe(c, math::wrap_add(at[0], static_cast<std::int32_t>(v[0])),
                                        math::wrap_add(at[2], static_cast<std::int32_t>(v[2])), hints[1 + side]));
        if (!g.found) {
            keep();
            return false;
        }
    }
    keep();
    return true;
}

Status heading_search(CameraContext& c, std::uint32_t wanted, CarImage car) {
    // A 64th of a turn. Each round divides it by 8, giving 0x4000000, 0x800000, 0x100000, 0x20000
    // and 0x4000; the last is below 0x8008 and ends the search.
    std::uint32_t step = 0x4000000u;
    for (;;) {
        c.words.heading_step = step;
        for (;;) {
            const std::int32_t d = static_cast<std::int32_t>(wanted - car.u32(cc::heading));
            // Stops before a step could overshoot the wanted heading. The 64-bit absolute value
            // keeps a difference of -2^31 positive.
            if (static_cast<std::uint32_t>(std::abs(static_cast<std::int64_t>(d))) < step) break;
            // Remembered so that a step that leaves the course can be undone completely, then
            // retried with a smaller one.
            const std::uint32_t heading = car.u32(cc::heading);
            const auto placement = camera_at(car);
            const std::uint32_t hint = car.u32(cc::probe_hints);
            car.set_u32(cc::heading, d > 0 ? heading + step : heading - step);
            camera_avoid_ground(c, car);
            if (ZELK_TRY(camera_over_ground(c, car))) continue;
            car.set_u32(cc::heading, heading);
            for (std::size_t i = 0; i < 3; ++i) car.set_i32(cc::camera_position + 4 * i, placement[i]);
            car.set_u32(cc::probe_hints, hint);
            break;
        }
        if (step < 0x8008u) return ok();
        step >>= 3;
    }
}

Status camera_clear_of_ground(CameraContext& c, CarImage car) {
    // Factors of 1 make each eased step the whole difference, so a cut jumps straight to the
    // target angles.
    if (c.camera_cut) c.work.ease = {1.0f, 1.0f, 1.0f};
    const auto& ease = c.work.ease;  // pitch, heading, roll
    car.set_u32(cc::heading, eased(car.u32(cc::heading), c.work.target_heading, ease[1]));
    car.set_u32(cc::pitch, eased(car.u32(cc::pitch), c.work.target_pitch, ease[0]));
    car.set_u32(cc::roll, eased(car.u32(cc::roll), c.work.target_roll, ease[2]));
    // The eased heading is both the goal of heading_search and the fallback when no checkpoint
    // bearing works.
    const std::uint32_t e = car.u32(cc::heading);
    camera_avoid_ground(c, car);

    const std::uint32_t mode = car.u32(cc::camera_view);
    if (c.block.i32(cb::record(mode, cb::ground)) != 0 && !ZELK_TRY(camera_over_ground(c, car))) {
        bool found = false;
        const std::int32_t checkpoint = car.i32(cc::checkpoint);
        // Tries the checkpoint one back, then two back. With checkpoint 1 only record 0 is tried,
        // and with 0 none is.
        for (std::int32_t back = 1; back <= 2 && !found; ++back) {
            const std::int32_t k = checkpoint - back;
            if (k < 0) break;
            const auto point = c.course_point(c.checkpoint_record(static_cast<std::uint32_t>(k)));
            const float dx = static_cast<float>(math::wrap_add(car.i32(cc::position), -point[0]));
            const float dz = static_cast<float>(math::wrap_add(car.i32(cc::position + 8), -point[2]));
            const double t = x87::atan2_over_pi(dx, dz);
            // A t of -0.5 gives -0.5 * 0.5 * 65536 = -16384; shifted as unsigned into the upper
            // half, that is the binary angle 0xC0000000.
            const std::int32_t bearing = (Value(t) * Value(angle_scale) * Value(fixed)).i32();
            car.set_u32(cc::heading, static_cast<std::uint32_t>(bearing) << 16);
            camera_avoid_ground(c, car);
            found = ZELK_TRY(camera_over_ground(c, car));
        }
        if (found) {
            ZELK_TRY(heading_search(c, e, car));
        } else {
            car.set_u32(cc::heading, e);
        }
    }

    // Needed because the fallback above restores the heading without moving the camera to match.
    camera_avoid_ground(c, car);
    if (ZELK_TRY(clear_above(c, car))) return ok();
    c.work.pitch_high = 0x40000000;
    // Starting with true makes the first pass set pitch_low, which the downward branch reads.
    // After a failed test the pitch goes halfway to pitch_high, after a clear one halfway back to
    // pitch_low: from 0 it tries 0x20000000, then 0x10000000 if that was clear.
    bool rising = true;
    for (;;) {
        const std::int32_t pitch = car.i32(cc::pitch);
        std::int32_t next = 0;
        if (rising) {
            c.work.pitch_low = pitch;
            c.work.pitch_step = math::wrap_add(c.work.pitch_high, -pitch) >> 1;
            next = math::wrap_add(pitch, c.work.pitch_step);
        } else {
            c.work.pitch_high = pitch;
            c.work.pitch_step = math::wrap_add(pitch, -c.work.pitch_low) >> 1;
            next = math::wrap_add(pitch, -c.work.pitch_step);
        }
        car.set_i32(cc::pitch, next);
        camera_avoid_ground(c, car);
        rising = !ZELK_TRY(clear_above(c, car));
        // A gap of 1 halves to 0, so the pitch has stopped moving and further passes would repeat
        // the same test.
        if (c.work.pitch_step == 0) return ok();
    }
}

}  // namespace zelk::physics
