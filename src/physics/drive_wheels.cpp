/*
 * Carries the axle speeds and tyre forces through one step. Engine torque raises the wheel speeds,
 * the brakes lower them, and what grip is left decides how much of the slip against the car
 * becomes a lengthwise force; the sideways velocity is opposed in the same spirit by the side
 * grip. The car's own velocity is only read here: the answer to it leaves as forces in the physics
 * record, which must already hold the step's torque, wheel loads and brake settings. The readouts
 * and slip measures are filled last, from the finished values.
 */
#include "physics/drive_wheels.hpp"

#include <cmath>

#include "physics/engine.hpp"
#include "physics/helpers.hpp"
#include "physics/layout.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"

namespace zelk::physics {

using x87::Value;
namespace fr = sections::force_readouts;

namespace {

constexpr float front_wheel_rolling = 0.0045f;
constexpr float other_rolling = 0.0025f;
constexpr float low_speed = 20.0f;
constexpr std::int32_t start_hold_steps = 800;

// With a unit of 1 and a floor of 0.25, a word of -0.3 gives 0.7 and a word of 0.9 gives 0.25. The
// sign of the word does not matter.
float drive_wheels_share_of(float unit, float floor, float word) {
    float share = (Value(unit) - magnitude(word)).f32();
    if (share < floor) share = floor;
    if (share >= unit) share = unit;
    return share;
}

float length_of(float a, float b) {
    return Value(x87::length2(a, b)).f32();
}

// Borrows the work and reads it afresh at each call, so a load or weight is the one the record
// holds at that moment. Wheels 0 and 1 are the front axle, 2 and 3 the rear.
struct Axles {
    CarWork& w;
    float step() const { return w.constant(constants::step_length); }
    float half() const { return w.constant(constants::half); }
    float unit() const { return w.constant(constants::one); }
    float load(std::size_t wheel) const { return w.record.f32(record::body(wheel) + record::force_y); }
    float weight(std::size_t wheel) const { return w.record.f32(record::wheel_weights + 4 * wheel); }
};

// Works from the wheel speeds stored in the car, not from the step's local copies, so those must
// be written back before the call.
void measures(CarWork& w) {
    auto& c = w.car;
    float forward = c.f32(car::forward_speed), front = c.f32(car::front_wheel_speed);
    float rear = c.f32(car::rear_wheel_speed), side = c.f32(car::side_velocity);
    c.set_f32(car::forward_slip, (Value(front) - forward).f32());
    float front_slip = magnitude((Value(front) - forward).f32());
    float rear_slip = magnitude((Value(rear) - forward).f32());
    float wheel_skid = (Value(front_slip) - w.constant(constants::wheel_skid_threshold)).f32();
    float side_skid = (Value(magnitude(side)) - w.constant(constants::side_skid_threshold)).f32();
    // Only what exceeds the thresholds counts: wheel slip 3 over and side speed 4 over give 5, and
    // a part under its threshold adds nothing.
    c.set_f32(car::skid_amount, length_of(wheel_skid > 0 ? wheel_skid : 0.0f, side_skid > 0 ? side_skid : 0.0f));
    c.set_f32(car::slide_speeds, length_of(front_slip, magnitude(side)));
    c.set_f32(car::slide_speeds + 4, length_of(rear_slip, magnitude(side)));
}

// Applies an axle's traction s to its speed v; gives the applied part m.
float apply_traction(CarWork& w, float& v, float s, std::size_t ratio_at, std::size_t first_record, float step,
                     float half) {
    float response = w.record.f32(record::wheel_response);
    // The ratio is the traction that would end the slip: at v = 12, forward speed 10 and response
    // 4 it is 0.5.
    float ratio = ((Value(v) - w.car.f32(car::forward_speed)) / response).f32();
    w.record.set_f32(ratio_at, ratio);
    // Grip limits the size and the slip gives the sign, so traction cannot push past the point
    // where wheel and car agree.
    float size = s < magnitude(ratio) ? magnitude(s) : magnitude(ratio);
    float m = std::copysign(size, ratio);
    // The wheel gives up response - 1 parts for each part the car gains. In the example, with grip
    // to spare, m is 0.5 and v falls to 10.5, just the speed a car at 10 reaches by gaining 0.5.
    // With s = 0.2 v falls only to 11.4.
    v = (Value(v) - (Value(response) - w.constant(constants::one)) * m).f32();
    // Each of the axle's two wheels carries half, so that over the step the pair together amounts
    // to m.
    float force = (Value(m) / step * half).f32();
    for (std::size_t n = 0; n < 2; ++n) w.record.set_f32(record::body(first_record + n) + record::force_z, force);
    return m;
}

}  // namespace

// Runs one step of both axles. An error from through_gear ends it midway, with new wheel speeds in
// the car but this step's tyre forces not yet written.
Status drive_wheels_step(CarWork& w, ReadoutsImage readouts) {
    auto& c = w.car;
    auto& rec = w.record;
    Axles axles{w};
    const float unit = axles.unit(), step = axles.step(), half = axles.half();
    const float pedal = w.constant(constants::throttle_scale);
    const float response = rec.f32(record::wheel_response);
    const float finished = rec.f32(record::finished_factor);

    float share_a = drive_wheels_share_of(unit, w.constant(constants::share_floor), c.f32(car::orientation_156));
    float share_b = drive_wheels_share_of(unit, w.constant(constants::share_floor), c.f32(car::orientation_188));
    // Falls twice as fast as share_b: with a unit of 1, a share_b of 0.9 gives 0.8, and 0.5 or
    // less gives 0.
    float share_c = (Value(2.0) * share_b - unit).f32();
    if (share_c < 0) share_c = 0.0f;
    if (share_c >= unit) share_c = unit;
    rec.set_f32(record::grip_shares, share_a);
    rec.set_f32(record::grip_shares + 4, share_b);
    rec.set_f32(record::grip_shares + 8, share_c);

    // With the driven wheels free only the grip shares and slip measures are renewed; wheel
    // speeds, forces and readouts keep what they held.
    if (c.u8(car::driven_wheels_free) == 1) {
        measures(w);
        return ok();
    }
    std::int32_t gear = c.i32(car::gear);
    // Clearing the torque in the record matters for drive kind 0, whose branch below adds it
    // without looking at the gear.
    if (gear == 0) rec.set_f32(record::wheel_torque, 0.0f);

    float forward = c.f32(car::forward_speed);
    float front = c.f32(car::front_wheel_speed), rear = c.f32(car::rear_wheel_speed);
    // The front wheels may outrun the car by 20 at a standstill, by 800 / 25 - 20 = 12 at speed 5,
    // and not at all from speed 20 on. The limit is applied before this step's torque is added, so
    // the torque can still carry them past it.
    float allowance = (Value(800.0) / (Value(20.0) + magnitude(forward)) - 20.0).f32();
    if (allowance < 0) allowance = 0.0f;
    float spin_top = (Value(forward) + allowance).f32();
    if (front >= spin_top) front = spin_top;

    bool braking = c.i32(car::brake) != 0;
    std::size_t pairs = braking ? record::tyre_pairs_braking : record::tyre_pairs_free;
    auto traction = [&](std::size_t pair_at, std::size_t first_wheel, float grip) {
        const float pair[2] = {rec.f32(pair_at), rec.f32(pair_at + 4)};
        const float loads[2] = {axles.load(first_wheel), axles.load(first_wheel + 1)};
        return Value(drag_work(w.constants, pair, loads, finished, grip)).f32();
    };
    float grip_front = traction(pairs, 0, c.f32(car::tyre_grip));
    float grip_rear = traction(pairs + 8, 2, c.f32(car::tyre_grip + 4));

    Value weights = ((Value(axles.weight(0)) + axles.weight(1)) + axles.weight(2)) + axles.weight(3);
    float rolling = (-(weights * axles.load(0)) * step * finished).f32();
    float side = c.f32(car::side_velocity);
    // The throttle strengthens the side drag: 256 of it doubles the value at 0, before the cap
    // tied to the rolling resistance.
    float drag = ((Value(256.0) + c.i32(car::throttle)) / pedal *
                  magnitude((Value(side) * rec.f32(record::side_drag_coefficient)).f64()) * finished)
                     .f32();
    float cap = (Value(rolling) * w.constant(constants::rolling_cap)).f32();
    if (drag >= cap) drag = cap;
    // The larger of the two by size becomes the side grip; rolling is also taken when either one
    // is NaN.
    bool rolling_wins = magnitude(rolling) > magnitude(drag) || std::isnan(rolling) || std::isnan(drag);
    float side_grip = rolling_wins ? rolling : drag;
    rec.set_f32(record::rolling_resistance, rolling);
    rec.set_f32(record::side_drag, drag);

    float torque = (Value(rec.f32(record::wheel_torque)) * step * response).f32();
    std::uint32_t kind = c.u32(car::drive_kind);
    // Kind 0 sends the whole torque to the front axle, and kind 1 splits it evenly, in gear only.
    // Any other kind adds none.
    if (kind == 0) {
        front = (Value(front) + torque).f32();
    } else if (kind == 1 && gear != 0) {
        torque = (Value(torque) * half).f32();
        front = (Value(front) + torque).f32();
        rear = (Value(rear) + torque).f32();
    }
    // through_gear is given only the work, so the new speeds go into the car first. The local
    // copies are not read back after it, and the store after braking overwrites the car's wheel
    // speeds with them.
    c.set_f32(car::front_wheel_speed, front);
    c.set_f32(car::rear_wheel_speed, rear);
    ZELK_TRY(gearing::through_gear(w));

    float balance = rec.f32(record::brake_balance);
    std::int32_t brake = c.i32(car::brake), handbrake = c.i32(car::handbrake);
    // The balance is the rear's part of the foot brake: with a unit of 1, a balance of 0.4 leaves
    // 0.6 for the front.
    float brake_front = ((Value(unit) - balance) * rec.f32(record::brake) * brake / pedal * step *
                         c.f32(car::brake_efficiency) * response)
                            .f32();
    rec.set_f32(record::last_brake, brake_front);
    toward_zero(front, brake_front);
    float brake_rear =
        (Value(balance) * rec.f32(record::brake) * brake / pedal * step * c.f32(car::brake_efficiency + 4) * response)
            .f32();
    rec.set_f32(record::last_brake, brake_rear);
    toward_zero(rear, brake_rear);
    // The handbrake acts on the rear axle alone, on top of the foot brake. Its amount is the last
    // written to last_brake, so that is the one which stays.
    float hand = (Value(static_cast<double>(handbrake)) * rec.f32(record::handbrake) / pedal * step * response * finished).f32();
    rec.set_f32(record::last_brake, hand);
    toward_zero(rear, hand);
    // Stops the creep of a nearly standing car: speeds of 0.4 and 0.3 add up to 0.7, below a unit
    // of 1, so both become 0. Written as a negated test, it also clears them when the sum is NaN.
    if (handbrake != 0 && !(magnitude((Value(front) + rear).f32()) >= unit)) {
        front = 0.0f;
        rear = 0.0f;
    }
    c.set_f32(car::front_wheel_speed, front);
    c.set_f32(car::rear_wheel_speed, rear);
    ZELK_TRY(gearing::through_gear(w));

    float slip_front = magnitude((Value(front) - forward).f32());
    float slip_rear = magnitude((Value(rear) - forward).f32());
    // In reverse gear while the car still rolls forward the slips are large, and the cap bounds
    // the grip they add below.
    if (gear == -1 && forward >= 0) {
        float limit = w.constant(constants::reverse_slip_cap);
        if (slip_front > limit) slip_front = limit;
        if (slip_rear > limit) slip_rear = limit;
    }
    float roll = effects::sum4_scaled(axles.weight(0), axles.weight(1), axles.weight(2), axles.weight(3),
                                      kind == 0 ? front_wheel_rolling : other_rolling);
    grip_front = (Value(grip_front) + Value(roll) * slip_front * share_c).f32();
    grip_rear = (Value(grip_rear) + Value(roll) * slip_rear * share_c).f32();

    float low = 1.0f;
    // Grip along the car fades at low speed: half at a standstill, 0.75 at speed 10, whole from 20
    // on. The side grip is left out of this.
    if (!(magnitude(forward) >= low_speed)) low = (Value(0.5) * (Value(1.0) + Value(magnitude(forward)) / low_speed)).f32();
    rec.set_f32(record::low_speed_share, low);
    grip_front = (Value(grip_front) * low).f32();
    grip_rear = (Value(grip_rear) * low).f32();
    side_grip = (Value(side_grip) * share_a).f32();
    grip_front = (Value(grip_front) * share_b).f32();
    grip_rear = (Value(grip_rear) * share_b).f32();
    if (c.u8(car::handling_mode) != 0) {
        grip_front = (Value(grip_front) * half).f32();
        grip_rear = (Value(grip_rear) * half).f32();
    }
    rec.set_f32(record::side_grip, side_grip);

    float applied_front = apply_traction(w, front, grip_front, record::slip_ratios, record::length_first, step, half);
    float applied_rear = apply_traction(w, rear, grip_rear, record::slip_ratios + 4, record::length_first + 2, step, half);
    c.set_f32(car::front_wheel_speed, front);
    c.set_f32(car::rear_wheel_speed, rear);

    float moved = side;
    toward_zero(moved, side_grip);
    // The change has the opposite sign to the slide: a side speed of 3 with a grip of 0.5 becomes
    // 2.5, a change of -0.5.
    float change = (Value(moved) - side).f32();
    float side_force = (Value(change) / step * w.constant(constants::side_force_gain)).f32();
    for (std::size_t n = 0; n < 4; ++n) rec.set_f32(record::body(record::side_first + n) + record::force_x, side_force);
    rec.set_f32(record::rolling_copy, rolling);
    float centre = rec.f32(record::centre_height);
    float side_height = centre;
    // A change beyond the rolling resistance lowers the height given for the side force. With a
    // change of -5, rolling 1 and a gain of 0.25 the excess is 4 x 0.25 + 1 = 2, so the height is
    // 2/5 of the centre's.
    if (magnitude(change) > rolling) {
        float excess = ((Value(magnitude(change)) - rolling) * w.constant(constants::excess_slide_gain) + rolling).f32();
        readouts.set_f32(fr::excess_slide, excess);
        side_height = (Value(magnitude((Value(excess) / change).f64())) * centre).f32();
    }
    rec.set_f32(record::side_force_height, side_height);
    rec.set_f32(record::length_force_height, (Value(side_height) * w.constant(constants::length_height_factor)).f32());

    std::size_t speed_drag = record::body(record::speed_drag_record);
    // Cleared first, so that a step under the threshold does not repeat the last drag.
    rec.fill(speed_drag, 12, 0);
    float threshold = rec.f32(record::speed_drag_threshold);
    float ground = length_of(side, forward);
    if (!std::isnan(threshold) && ground > threshold) {
        // The drag has a fixed size and points against the motion: a side speed of 3 and a forward
        // speed of 4 give -0.6 and -0.8 of the force.
        Value f = Value(rec.f32(record::speed_drag_force)) / ground;
        rec.set_f32(speed_drag + record::force_x, (-(f * side)).f32());
        rec.set_f32(speed_drag + record::force_z, (-(f * forward)).f32());
    }

    // Outside simulation mode the wheels are held still early in the start clock. Only the speeds
    // are cleared; the forces already written for this step stand.
    if (w.inputs.game_mode != mode_simulation && c.i32(car::start_clock) < start_hold_steps) {
        c.set_f32(car::front_wheel_speed, 0.0f);
        c.set_f32(car::rear_wheel_speed, 0.0f);
    }

    for (auto [couple, first] : {std::pair{record::front_couple, record::side_first},
                                 std::pair{record::rear_couple, record::side_first + 2}}) {
        // Each couple's side force is shared equally by its axle's two side records, then cleared
        // so that it is not counted twice. This must follow the loop that sets those records,
        // which would overwrite the shares.
        float share = (Value(half) * rec.f32(record::body(couple) + record::force_x)).f32();
        for (std::size_t n = 0; n < 2; ++n) {
            std::size_t at = record::body(first + n) + record::force_x;
            rec.set_f32(at, (Value(rec.f32(at)) + share).f32());
        }
        rec.set_f32(record::body(couple) + record::force_x, 0.0f);
    }

    readouts.set_f32(fr::front_slip, slip_front);
    readouts.set_f32(fr::rear_slip, slip_rear);
    // These are the grips available after all the scaling; the applied values below are what the
    // slip really used.
    readouts.set_f32(fr::front_traction, grip_front);
    readouts.set_f32(fr::rear_traction, grip_rear);
    readouts.set_f32(fr::side_grip_used, change);
    readouts.set_f32(fr::front_applied, applied_front);
    readouts.set_f32(fr::rear_applied, applied_rear);
    measures(w);
    return ok();
}

}  // namespace zelk::physics
