// The program's side of the command line's launch: the launch context of the owners (their
// launch operations, the closing path, the race's then-cell), an event flow's race over it, and
// the replay and lobby launches; the launch step itself is the menus' (`menu::launch::run_launch`).
#pragma once

#include <cstdint>

#include "menu/launch/launch_request.hpp"
#include "menu/loops/loop_context.hpp"
#include "owners/owners.hpp"
#include "race/launch/launch_steps.hpp"
#include "zelk/base/error.hpp"

namespace zelk::system::launch {

// The launch context of the owners: their launch operations, with the closing path and the
// race's then-cell.
race::LaunchContext launch_context(Owners& owners);

// An event flow's race (flow step 63): the next-player flag into the arcade store, then the event
// runner run with the mode (the flag is its straight-on word: the next player's race follows).
Status event_race(Owners& owners, std::uint8_t mode, std::uint8_t next_player);

// A replay (checked first: one that is not a whole replay ends the program with the saved
// replays listed) through the viewer, or the network lobby; with `--then quit` the program then
// leaves through the closing path.
Status launch_replay_or_lobby(menu::LoopContext& context, const menu::launch::LaunchRequest& request);

// The main menu's launch step. A launched race that fails is treated as a failed menu step (a
// refusal ends the program, a fatal error goes to the fault report, a recoverable one back to the
// main menu); with `--then quit` the program then leaves through the closing path with exit
// code 1.
Status launch_from_command_line(menu::LoopContext& context);

}  // namespace zelk::system::launch
