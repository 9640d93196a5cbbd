// STAND-IN until the input devices land: a scripted input tape that drives the players' cars.
// Each entry holds one car's raw input (throttle A, keys, steering B, brake C) from a due step on;
// a car takes the last entry of its own whose step has come, and no input before its first.
#pragma once

#include <cstdint>
#include <vector>

#include "drive/race_records.hpp"

namespace zelk::drive {

struct TapeInput {
    std::uint32_t from_step = 0;  // the race's due-step count (`race_ticks`) it starts at
    std::uint32_t car = 0;
    std::int32_t a = 0;
    std::uint32_t keys = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
};
using InputTape = std::vector<TapeInput>;

// The input record of `car` at due step `step` by the tape.
InputRecord taped_input(const InputTape& tape, std::uint32_t car, std::uint32_t step);

// Sets the input hook to play the tape for the current car when it is a player's (other cars get
// no input); the tape is copied.
void use_input_tape(RaceHooks& hooks, InputTape tape);

// The tape a race started without input devices drives by: every player's car at full throttle
// in the countdown, first gear taken at the start, then a light throttle and, past the start's
// straight, a little steering to the left that takes the car round the demo stage's loop.
InputTape scripted_tape(std::uint32_t players);

}  // namespace zelk::drive
