/*
 * Adds steering, slide, four-wheel spin and front-wheel handbrake terms into a wanted yaw spin,
 * then moves the car's spin toward it. Terms and sum are stored on the car before the contact
 * test, so a car without contact shows fresh terms while its yaw spin and the caller's remainder
 * stay as they were. The slide term is weighed against the finished steering term, so the steering
 * part, with its grip limit and handling factor, has to come first.
 */
#include "physics/turn_rate.hpp"

#include <bit>
#include <cmath>
#include <initializer_list>

#include "physics/helpers.hpp"
#include "physics/layout.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"

namespace zelk::physics {

using x87::Value;

namespace {

constexpr float yaw_step = 0.1f;
constexpr std::uint8_t assist_bit = 0x10;

// Adds as unsigned so that an overflowing sum wraps; signed overflow would be undefined behaviour.
std::int32_t wrapping_sum(std::initializer_list<std::int32_t> terms) {
    std::uint32_t sum = 0;
    for (std::int32_t t : terms) sum += static_cast<std::uint32_t>(t);
    return static_cast<std::int32_t>(sum);
}

}  // namespace

void turn_rate(CarWork& work, engine_tables::Payload tables, float& remainder) {
    auto& c = work.car;
    auto& rec = work.record;
    float unit = work.constant(constants::one);
    float pedal = work.constant(constants::throttle_scale);
    bool four_wheel = c.u32(car::drive_kind) == 1;
    bool front_wheel = c.u32(car::drive_kind) == 0;
    std::uint8_t handling = c.u8(car::handling_mode);

    // With a unit of 1, a countdown of 10 gives 1 - 10/50 = 0.8; 50 or more gives 0, and a
    // negative countdown is held at the unit.
    float release = (Value(unit) - Value(static_cast<double>(c.i32(car::countdown_396))) / 50.0).f32();
    if (release < 0) release = 0.0f;
    if (release >= unit) release = unit;
    rec.set_f32(record::release_share, release);

    float forward = c.f32(car::forward_speed);
    // The shift keeps the top 12 bits of the angle, so the table index is 0 to 4095.
    float sine = engine_tables::sine_entry(tables, c.u32(car::steer_trimmed) >> 20);
    float wheelbase = rec.f32(record::wheelbase);
    float unclamped = (Value(forward) * sine / wheelbase).f32();
    float t1 = unclamped;
    // Speed divides the grip limit, so a standing car skips this block and keeps its old
    // yaw_grip_limit and steer_angle.
    if (forward != 0) {
        double grip = four_wheel ? double{2.2f} : 2.0;
        Value limit = Value(rec.f32(record::grip_limit_factor)) * rec.f32(record::gravity) * grip *
                      rec.f32(record::grip_factors) / forward;
        float q = Value(magnitude(limit.f64())).f32();
        rec.set_f32(record::yaw_grip_limit, q);
        if (t1 > q) t1 = q;
        if (t1 < -q) t1 = -q;
        // Front wheels (nearly) stopped on a moving car do not steer.
        if (magnitude(forward) >= 1.0 && !(magnitude(c.f32(car::front_wheel_speed)) >= 1.0)) t1 = 0.0f;
        if ((c.u8(car::assist_byte) & assist_bit) != 0) {
            if (std::bit_cast<std::uint32_t>(unclamped) == 0) {
                c.set_i32(car::steer_angle, 0);
            } else {
                // The steering angle is cut by the share of the turn that survived the limits: 0.5
                // held to 0.25 gives 0.5, and an angle of 4000 becomes 2000.
                float s = (Value(t1) / unclamped).f32();
                if (s > unit) s = unit;
                if (s < 0) s = 0.0f;
                c.set_i32(car::steer_angle, (Value(s) * c.i32(car::steer_angle)).i32());
            }
        }
    }
    if (handling == 1) t1 = (Value(t1) * (four_wheel ? 0.5f : 0.4f)).f32();

    std::int32_t throttle = c.i32(car::throttle), brake = c.i32(car::brake), handbrake = c.i32(car::handbrake);
    float balance = rec.f32(record::brake_balance);
    // A throttle of 256 with both brakes at 0 gives 0 in either branch: 256 - 256, or 128 + (-256
    // >> 1).
    std::int32_t mix =
        front_wheel
            ? wrapping_sum({(Value(2.0) * balance * brake).i32(), 256, handbrake, -throttle})
            : wrapping_sum({(Value(balance) * brake * work.constant(constants::brake_slide_gain)).i32(), 128, handbrake,
                            static_cast<std::int32_t>(static_cast<std::uint32_t>(brake) - static_cast<std::uint32_t>(throttle)) >> 1});
    rec.set_i32(record::pedal_mix, mix);

    float side = c.f32(car::side_velocity);
    float t4 = 0.0f;
    if (front_wheel) {
        float fade = work.constant(constants::handbrake_fade_speed);
        float v = Value(x87::length2(side, forward)).f32();
        // The cap keeps the fade share from turning negative: it is full at a standstill and zero
        // from the fade speed on.
        if (v > fade) v = fade;
        t4 = ((Value(fade) - v) / fade * sine * handbrake / pedal * c.f32(car::front_wheel_speed) *
              work.constant(constants::handbrake_gain) * throttle / pedal)
                 .f32();
    }

    float t2 = (-(Value(static_cast<double>(mix)) / pedal * c.f32(car::side_speed)) * work.constant(constants::slide_scale) *
                rec.f32(record::slide_gain))
                   .f32();
    // A slide term against the steering counts half: with t1 at 0.4, a t2 of -0.2 becomes -0.1.
    if ((Value(t2) * t1).f64() < 0) t2 = (Value(t2) * 0.5).f32();
    if (handling == 2) t2 = (Value(t2) * (four_wheel ? 2.4f : 1.6f)).f32();

    float t3 = 0.0f;
    if (four_wheel) {
        float fade = work.constant(constants::spin_fade_speed);
        double speed = magnitude(forward);
        float a = ((Value(fade) - (speed < fade ? speed : double{fade})) / fade).f32();
        float slip_limit = work.constant(constants::slip_limit);
        float slip = c.f32(car::forward_slip);
        // Slip is capped first, which holds p within -1 to 1 and leaves its sign to choose the
        // direction of the term.
        if (slip > slip_limit) slip = slip_limit;
        if (slip < -slip_limit) slip = -slip_limit;
        float p = (Value(slip) / slip_limit).f32();
        t3 = (Value(sine) / wheelbase * throttle / pedal * p * a * work.constant(constants::spin_gain)).f32();
    }

    float wanted = (((Value(t1) + t2) + t3) + t4).f32();
    c.set_f32(car::wanted_yaw_spin, wanted);
    c.set_f32(car::steering_term, t1);
    c.set_f32(car::slide_term, t2);
    c.set_f32(car::spin_term, t3);
    c.set_f32(car::handbrake_term, t4);

    std::size_t front = record::body(record::front_couple), rear = record::body(record::rear_couple);
    // Cleared before the early return, or a car without contact would keep the last step's axle
    // forces.
    rec.set_f32(front + record::force_x, 0.0f);
    rec.set_f32(rear + record::force_x, 0.0f);
    if (c.u8(car::no_contact) != 0) return;
    float start = c.f32(car::yaw_spin_start);
    // A start of 0.5 and a wanted 0.2 leave 0.3; one step of 0.1 makes the remainder 0.2 and the
    // new spin 0.4.
    float rest = (Value(start) - wanted).f32();
    toward_zero(rest, yaw_step);
    remainder = rest;
    float spin = (Value(rest) + wanted).f32();
    c.set_f32(car::yaw_spin, spin);
    float couple = ((Value(spin) - start) / work.constant(constants::step_length) * work.constant(constants::half) /
                    work.constant(constants::turn_up))
                       .f32();
    float front_z = c.f32(car::wheel_z), rear_z = c.f32(car::wheel_z + 12);
    // Dividing by the axle's own z makes force times lever the same couple at both axles; z values
    // of opposite sign give side forces that point opposite ways.
    rec.set_f32(front + record::force_x, (Value(couple) / front_z).f32());
    rec.set_f32(front + record::point_z, front_z);
    rec.set_f32(rear + record::force_x, (Value(couple) / rear_z).f32());
    rec.set_f32(rear + record::point_z, rear_z);
}

}  // namespace zelk::physics
