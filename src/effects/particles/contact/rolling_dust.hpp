// What a wheel rolling on surface kind 1 leaves behind it. The rolling dust (while the marks'
// rated switch is clear) adds up a rolled measure from the wheel's speeds and, each time it passes
// 24, may throw a dust particle (ring kind 1) whose life and opacity follow the slip and the
// sideways speed. The rated rolling particles (while it is set) add up the car's speed and throw
// one particle (ring kind 21) each time the sum passes a step set by the wheel's rolling speed
// and the car's speed figure. Each adds at most one ring entry a call and keeps its measure in
// the contact's counter.
#pragma once

#include <array>
#include <cstdint>

#include "effects/particles/car_marks.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

inline constexpr std::uint32_t rolling_dust_kind = 1, rated_rolling_kind = 21;

namespace rolling_dust {

// The rolled measure A (the counter's next value), its integer F, the strength U and what is due:
// 2 the measure is still below 24, 1 too weak for dust, 0 a particle.
struct RollMeasure {
    std::int32_t f = 0;
    float a = 0.0f, u = 0.0f;
    std::int32_t h = 2;
};
RollMeasure roll_measure(const WheelContact& contact);

// contact_k + turned_side_k r, kept extended.
std::array<x87::Value, 3> spread_point(const std::array<float, 3>& contact_point, const marks::CarPass& pass,
                                       std::int32_t r);
// Per axis: row 0 by the side speed, row 2 by the ground speed and the turned side by the rolling
// speed, each by its factor, kept extended.
std::array<x87::Value, 3> start_velocity(const marks::DustParams& dust, const x87::Matrix4& m,
                                         const WheelContact& contact, const marks::CarPass& pass);

}  // namespace rolling_dust

namespace rated_rolling {

// ((R - R / (s k0 k1 + k2)) k3) as an integer.
std::int32_t rate(const marks::CarPass& pass, InlineSection<marks::RatedParams>& rated, float s);
// Per axis: row 0 by the side speed, row 2 by the ground speed and by the rolling speed.
std::array<float, 3> start_velocity(const x87::Matrix4& m, const marks::RatedParams& rated, const WheelContact& contact);

}  // namespace rated_rolling

// A particle due while the car's matrix handle is 0 fails with "a null car object or matrix"
// before anything changes; a full ring adds nothing but the counter still moves on.
Status emit_rolling_dust(Session& session, WheelContact& contact, CarMarksC car);
Status emit_rolling_particles_rated(Session& session, WheelContact& contact, CarMarksC car);

}  // namespace zelk::effects
