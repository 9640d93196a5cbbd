// The current car's controls before its physics step: the controls record fitted to the car's
// state, the steering from an analog request or from the keys (moved by a fixed rate toward the
// held side, back to the centre at twice the rate), the steering pull, the pedals (ramped by 16
// a step on the digital keys) and the physics call itself.
#pragma once

#include <cstdint>

#include "drive/race_records.hpp"

namespace zelk::drive {

inline constexpr std::int32_t full_lock = 0x20000000;

// Fits the controls record to the car: tyre change, gearbox, start, stand timers, finish (each
// of which but the gearbox and the start also puts the car in neutral).
void guard_controls(ImageRef<blocks::car_size> car, std::array<std::int32_t, 7>& controls, std::uint32_t race_mode);

// The keyboard rate: 0xA00000 times the rate factor, rounded.
std::int32_t keyboard_rate(float factor);

// One keyboard step of a steering value toward the request's side (or the centre at 0).
std::int32_t key_steer(std::int32_t value, std::int32_t request, std::int32_t rate);

// The steering values of the current-car record from the controls record's steering request.
void steer_from_keys(RaceContext& context);

// The next pedal value: with the digital key ramped by 16 toward 256 or 0, else the request.
std::int32_t ramp_pedal(std::int32_t value, std::int32_t request, bool digital);

// Throttle, brake and handbrake of the current-car record from the controls record.
void apply_pedals(RaceContext& context);

// The physics step of the current car with the controls' gear requests and the shown cars, or
// the race's own car step when one is set; "a current car past 7 (the per-car table's room)"
// when the current car is 8 or more.
Status step_physics(RaceContext& context);

}  // namespace zelk::drive
