// The dust cloud behind a wheel on loose ground, thrown after the grit bursts: the wheel adds the
// car's speed up; once the slip and the car's speed figure are large enough, each time the sum
// passes a step they set one cloud particle (ring kind 6) starts beside the contact, with a
// velocity made of the contact's three speeds.
#pragma once

#include <array>
#include <cstdint>

#include "effects/particles/car_marks.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

inline constexpr std::uint32_t dust_cloud_kind = 6;

namespace emitters {

// The rolled sum against the step of the rate (from the slip) and the car's speed figure: whether
// the contact's counter is written and with what, the rate, and whether a particle is due (never
// for a contact whose side and ground speeds are both +0.0).
struct RateStep {
    bool write_counter = false;
    std::int32_t counter = 0;
    std::int32_t rate = 0;
    bool emit = false;
};
RateStep rate_step(const marks::CarPass& pass, const WheelContact& contact, CarMarksC car,
                   const marks::CloudParams& cloud, float roll_speed, float ground_speed);

}  // namespace emitters

namespace dust_cloud {

// (a row0_k + b row2_k) + contact_k, kept extended.
std::array<x87::Value, 3> start_point(std::int32_t a, const x87::Matrix4& m, std::int32_t b,
                                      const std::array<float, 3>& contact_point);
// Per axis: the side cross times the side speed, the turned side times the ground speed and times
// the rolling speed, each by its factor.
std::array<float, 3> start_velocity(const marks::CarPass& pass, const WheelContact& contact,
                                    const marks::CloudParams& cloud);
// n gain + base.
float size_of(std::int32_t n, float gain, float base);

}  // namespace dust_cloud

// At most one cloud particle; a dust word with bits 6 and 7 clear throws none. With a particle due
// and room in the ring, a zero matrix handle fails with "a null car object or matrix" and a dust
// word of 256 or more with "wheel flags of 0x100 or more: the life read past its table", before
// anything changes.
Status emit_wheel_dust_cloud(Session& session, WheelContact& contact, CarMarksC car);

}  // namespace zelk::effects
