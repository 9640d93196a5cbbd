// The race loop: one race from its first frame to its end. Each turn reads the keys, watches
// the ways a race ends (the credits race's exits, the host closing the session, every player
// out), opens the quit question on Escape or a player's quit request, runs the sound step and
// the due steps, handles car 0's tyre change and draws and shows one frame. The loop has no
// sleep of its own: the frame's pacing paces it.
#pragma once

#include "drive/race_records.hpp"

namespace zelk::drive {

// Success when the race ends in one of its normal ways; otherwise the first error of a callee,
// unchanged. Every way out turns the game log on again; only a normal end writes FINIS.
Status race_loop(RaceContext& context);

// The marks settings' running switch: 1 while the race's clock runs (the loop, the replay
// viewer's race frames), so that the effects clock advances; 0 before and after.
void set_marks_running(Session& session, std::uint32_t running);

// The quit question's overlay (its plate is drawn by the question's own step).
void quit_question(RaceContext& context);

}  // namespace zelk::drive
