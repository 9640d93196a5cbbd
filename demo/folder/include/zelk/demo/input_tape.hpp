// A scripted input tape that drives the players' cars in tests, through the players' state words
// as a device would. Each entry holds one car's input (throttle A, keys, steering B, brake C) from
// a due step on; a car takes the last entry of its own whose step has come, and no input before
// its first.
#pragma once

#include <cstdint>
#include <vector>

#include "drive/race_records.hpp"
#include "input/store.hpp"

namespace zelk::test {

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
drive::InputRecord taped_input(const InputTape& tape, std::uint32_t car, std::uint32_t step);

// Sets the input hook to play the tape: before the race reads the current car's input from the
// store, the tape's input for a player's car becomes its player's state words (the tape is
// copied; the store must outlive the hooks).
void use_input_tape(drive::RaceHooks& hooks, input::InputStore& store, InputTape tape);

// The tape a race of the demo folder drives by: every player's car at full throttle in the
// countdown, first gear taken at the start, then a light throttle and, past the start's
// straight, a little steering to the left that takes the car round the demo stage's loop.
InputTape scripted_tape(std::uint32_t players);

}  // namespace zelk::test
