// The drive step: one 10 ms step of the whole race. It chooses the shown cars, keeps the replay
// clock and the starting state of each whole second, takes every car in turn as the current car
// (its input or tape, its controls, steering and pedals, its physics step, its messages) and then
// runs the steps after the cars: lit faces, start tables, duel levels, the start countdown, the
// two-car order and the replay staging.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "drive/race_records.hpp"

namespace zelk::drive {

// The countdown samples for the digits 0 to 5.
inline constexpr std::array<std::int32_t, 6> countdown_samples{245, 243, 241, 239, 237, 247};
inline constexpr std::uint32_t player_left_text = 0x20FC;
inline constexpr std::string_view cars_count_refusal = "a cars' count of 0 or past 8";

// The start countdown of cars 0 and 1 (and of cars 2 and 3 with more than two sound views).
Status start_countdown(RaceContext& context);

// One drive step. The first error of a callee ends it and is handed back.
Status replay_check(RaceContext& context);

// The replay viewer's step of every car outside the race loop: the drive step's per-car part
// (the tape's controls, the car's steps when it drives, its block copied back) with the start
// tables after the last car; "a cars' count of 0 or past 8" before anything is changed.
Status step_replay_frame(RaceContext& context);

// A play-back moved to step `step` (below 100) of block `second`: the block staged as at its first
// step (read, checked and its starting state put into the cars), then every car stepped by the
// replay frame step once for each step before `step`, each on its tape row, nothing drawn; the
// play-back clock then stands at (second, step). An error of the staging or of a step is handed
// back.
Status seek_in_block(RaceContext& context, std::uint32_t second, std::uint32_t step);

}  // namespace zelk::drive
