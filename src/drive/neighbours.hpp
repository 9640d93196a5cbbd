// STAND-INs for the drive step's neighbours that have not landed: the stuck-car watch, the
// start tables, the replay code's frame move and staging, the skid trails' restart and the
// current car's write-back. Each keeps the name the drive step calls it by and
// does the least the race needs to run end to end.
#pragma once

#include <cstdint>

#include "drive/race_records.hpp"

namespace zelk::drive {

Status watch_stuck_car(RaceContext& context);
Status fill_start_tables(RaceContext& context);
// The duel sound levels and the two-car order (two_car_order.hpp) on the race's car blocks.
void duel_sound_levels(RaceContext& context);
void two_car_order(RaceContext& context);
// The eight-car replay's step (replay_step.hpp) for the blocks store's current car.
Status replay_v2_step(RaceContext& context);
void reset_car_links(RaceContext& context);

// Writes the current-car record back into its car's block; "the current car's block is null"
// when its place is empty.
Status current_car_block(Session& session);

// Replay staging: a frame move that loads a kept second into the staging record ("a replay
// frame past the recording" when none was kept), and the step's end that keeps the second
// just recorded once its last hundredth is taped, for play-back only: a race whose replay file
// is open keeps nothing here.
Status goto_replay_frame(RaceContext& context, std::uint32_t second);
Status staging_step(RaceContext& context);

// In recording or play-back, a game-log line naming the mode when car 0's step clock is 1 or a
// multiple of 1,000.
void replay_trace_line(RaceContext& context);

}  // namespace zelk::drive
