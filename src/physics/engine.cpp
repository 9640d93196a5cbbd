/*
 * Turns revs and throttle into wheel torque, and keeps engine speed and driven axle speed tied
 * together through the gear ratio. engine_step runs the chain in a fixed order: curve torque and
 * engine brake, throttle torque, wheel torque, then the power share, each stored in the physics
 * record. The spin functions advance the engine speed itself when the wheels do not hold it, and
 * reuse the throttle torque that engine_step stored last.
 */
#include "physics/engine.hpp"

#include <string>

#include "physics/helpers.hpp"
#include "physics/layout.hpp"
#include "zelk/base/math/saturate.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::physics {

using x87::Value;
namespace ep = sections::engine_parameters;

namespace {

bool four_wheel_drive(const CarWork& work) {
    return work.car.u32(car::drive_kind) == 1;
}

float power_word(const CarWork& work) {
    return work.engine.f32(ep::torque_scale);
}

}  // namespace

void engine_torque(CarWork& work) {
    auto& rec = work.record;
    float revs = work.car.f32(car::engine_speed);
    float top = work.car.f32(car::engine_speed_max);
    float f = (Value(revs) / top).f32();
    float curve;
    // The negated test also sends a NaN share, such as 0 / 0, to the first curve entry. Revs at or
    // above the top take that entry too, so the lookup below sees only shares from 0 up to but not
    // including 1.
    if (!(f >= 0) || f >= work.constant(constants::one)) {
        curve = rec.f32(record::torque_curve);
    } else {
        // The index truncates whatever the thread's mode, and so does the product it comes from.
        double scaled = Value(f).f64() * work.constant(constants::table_scale);
        scaled = x87::round_product(3, f, work.constant(constants::table_scale), scaled);
        std::int32_t i = math::saturating_i32(scaled);
        if (i < 0 || i > 7) panic("a torque curve index past 7: " + std::to_string(i));
        // Curve entries lie 0.125 apart, and index 7 also reads entry 8. With f = 0.3 and i = 2
        // the result is (0.3 - 0.25) / 0.125 = 0.4 of the way from entry 2 to entry 3.
        double low = 0.125 * i;
        float c0 = rec.f32(record::torque_curve + 4 * static_cast<std::size_t>(i));
        float c1 = rec.f32(record::torque_curve + 4 * static_cast<std::size_t>(i + 1));
        curve = ((Value(f) - low) / (Value(0.125 * (i + 1)) - low) * (Value(c1) - c0) + c0).f32();
    }
    rec.set_f32(record::engine_torque, curve);
    rec.set_f32(record::engine_brake, (Value(0.25) * (Value(revs) / top)).f32());
    rec.set_f32(record::engine_torque, (Value(curve) * work.car.f32(car::engine_power)).f32());
}

// No throttle gives -brake and throttle equal to scale gives the full engine torque. Engine 100,
// brake 20 and half throttle give 120 * 0.5 - 20 = 40.
float throttle_torque(std::int32_t throttle, float scale, float engine, float brake) {
    return ((Value(engine) + brake) * throttle / scale - brake).f32();
}

// The ratio is wheel speed per engine speed, so a smaller ratio yields more torque. Neither ratio
// nor divisor may be zero.
float wheel_torque(float divisor, float throttle, float power_word, float ratio) {
    return (Value(throttle) * power_word / ratio / divisor).f32();
}

// Scales the stored wheel torque in place, so it must run once after each store; a second run
// would apply the share twice.
void power_factor(CarWork& work) {
    float forward = work.car.f32(car::forward_speed);
    float s = (Value(forward < 0 ? -forward : forward) / 1107296256.0).f32();
    float limit = work.constant(constants::one);
    if (s > limit) s = limit;
    double n = four_wheel_drive(work) ? 8.0 : 32.0;
    // A gearing of 8 gives (32 - 8) / 32 = 0.75 with two-wheel drive, while 2 is enough for the
    // same 0.75 with four-wheel drive.
    float w = ((Value(n) - work.car.i32(car::gearing)) / n).f32();
    float share = blend_toward_one(w, s);
    work.record.set_f32(record::power_share, share);
    work.record.set_f32(record::wheel_torque, (Value(work.record.f32(record::wheel_torque)) * share).f32());
}

Result<float> gear_ratio_of(const CarWork& work) {
    std::int32_t gear = work.car.i32(car::gear);
    if (gear < -1 || gear > 7) return Error::bad_input(gear_outside);
    return work.record.f32(record::ratio_of(gear));
}

namespace gearing {

Status through_gear(CarWork& work) {
    if (work.car.i32(car::gear) == 0) return ok();
    float r = ZELK_TRY(gear_ratio_of(work));
    float front = work.car.f32(car::front_wheel_speed);
    // Two-wheel drive reads the front axle alone; four-wheel drive takes the mean of both axles.
    // Axles at 30 and 34 with ratio 0.2 give 32 / 0.2 = 160.
    Value revs = four_wheel_drive(work)
                     ? (Value(front) + work.car.f32(car::rear_wheel_speed)) * work.constant(constants::half) / r
                     : Value(front) / r;
    work.car.set_f32(car::engine_speed, revs.f32());
    return ok();
}

Status wheels_from_engine(CarWork& work) {
    if (work.car.i32(car::gear) == 0) return ok();
    float r = ZELK_TRY(gear_ratio_of(work));
    float speed = (Value(r) * work.car.f32(car::engine_speed)).f32();
    work.car.set_f32(car::front_wheel_speed, speed);
    if (four_wheel_drive(work)) work.car.set_f32(car::rear_wheel_speed, speed);
    return ok();
}

}  // namespace gearing

Status engine_from_wheels(CarWork& work) {
    auto& c = work.car;
    float slowing = c.i32(car::brake) != 0 ? 1.0f : 0.01f;
    std::int32_t gear = c.i32(car::gear);
    // In gear the front axle is tied to the engine, so it coasts down only in neutral. The rear
    // axle below slows in any gear. Both must be done before through_gear reads the axle speeds.
    if (gear == 0 && c.u8(car::front_wheels_free) != 0) {
        float v = c.f32(car::front_wheel_speed);
        toward_zero(v, slowing);
        c.set_f32(car::front_wheel_speed, v);
    }
    if (c.u8(car::rear_wheels_free) != 0) {
        float v = c.f32(car::rear_wheel_speed);
        toward_zero(v, slowing);
        c.set_f32(car::rear_wheel_speed, v);
    }
    if (gear != 0) return gearing::through_gear(work);
    return ok();
}

void spin_engine(CarWork& work) {
    engine_torque(work);
    auto& rec = work.record;
    float neutral = rec.f32(record::neutral_ratio);
    // Uses the neutral ratio even when a gear is in. engine_torque does not refresh
    // throttle_torque, so this is the value from the last engine_step.
    Value torque = Value(power_word(work)) * rec.f32(record::throttle_torque) / neutral /
                   work.constant(constants::drive_divisor) * work.car.i32(car::throttle) /
                   work.constant(constants::throttle_scale);
    float spin = torque.f32();
    rec.set_f32(record::wheel_torque, spin);
    float revs = (Value(work.car.f32(car::engine_speed)) +
                  Value(spin) * work.constant(constants::step_length) / neutral)
                     .f32();
    // The drag is taken from the revs just advanced, and grows with them on top of a fixed part.
    float drag = (Value(revs) * work.constant(constants::drag_per_revs) + work.constant(constants::engine_drag)).f32();
    toward_zero(revs, drag);
    work.car.set_f32(car::engine_speed, revs);
}

void spin_engine_in_neutral(CarWork& work) {
    if (work.car.i32(car::gear) == 0) spin_engine(work);
}

Status spin_engine_in_air(CarWork& work) {
    if (work.car.i32(car::gear) == 0 || work.car.u8(car::driven_wheels_free) != 1) return ok();
    // Checked only for the refusal, so that an out-of-range gear stops the step before any speed
    // changes.
    ZELK_TRY(gear_ratio_of(work));
    spin_engine(work);
    return gearing::wheels_from_engine(work);
}

Status engine_step(CarWork& work) {
    auto& c = work.car;
    auto& rec = work.record;
    float ratio = ZELK_TRY(gear_ratio_of(work));
    float revs = c.f32(car::engine_speed);
    float top = c.f32(car::engine_speed_max);
    if (revs < top && c.i32(car::rev_cut) == 0) {
        engine_torque(work);
    } else {
        // Reaching the top sets the count to 5, and five further steps below the top run it down
        // to 0 without torque; the sixth has torque again.
        if (revs >= top) c.set_i32(car::rev_cut, 5);
        else c.set_i32(car::rev_cut, c.i32(car::rev_cut) - 1);
        // engine_brake keeps its last value during the cut, so the throttle torque then runs from
        // -brake with no throttle to 0 at full throttle.
        rec.set_f32(record::engine_torque, 0.0f);
    }
    float throttle = throttle_torque(c.i32(car::throttle), work.constant(constants::throttle_scale),
                                     rec.f32(record::engine_torque), rec.f32(record::engine_brake));
    rec.set_f32(record::throttle_torque, throttle);
    float wheel = wheel_torque(work.constant(constants::drive_divisor), throttle, power_word(work), ratio);
    rec.set_f32(record::wheel_torque, c.i32(car::drive_cut) != 0 ? 0.0f : wheel);
    power_factor(work);
    return ok();
}

}  // namespace zelk::physics
