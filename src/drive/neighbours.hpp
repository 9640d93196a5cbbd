// STAND-INs for the replay code's steps (subsystem 28) that the drive step calls and that have
// not landed: the stuck-car watch, the replay's frame move and staging and the replay trace
// line. Each keeps the name the drive step calls it by and does the least the race needs to run
// end to end.
#pragma once

#include <cstdint>

#include "drive/race_records.hpp"

namespace zelk::drive {

// The stuck-car watch: no car is put back yet.
Status watch_stuck_car(RaceContext& context);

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
