// The front end's road into a race that the command line asked for: the launch request taken on
// the front end's first pass, the stage and car it names found, the event set up as a single
// rally of one player, the event runner run over launch operations made from the owners, and
// after it the menus again or, with `--then quit`, the closing path.
#pragma once

#include <atomic>
#include <cstdint>

#include "menu/launch/race_switches.hpp"
#include "owners/owners.hpp"
#include "race/launch/launch_steps.hpp"
#include "zelk/base/error.hpp"

namespace zelk::system::launch {

// The race's then-cell: `--then quit` (1) waits here for the event runner, which takes it after
// the race.
std::atomic<std::uint8_t>& then_cell();

// STAND-IN until the stage-choice launch lands: a place r-s is looked up in the Simulation set's
// stage lists (the course of the stage record's track entry); a name is a course folder, "level" and the track's one
// or two digits (letter case, spaces and signs aside), or the track's number alone. Gives the
// track, 0..99.
Result<std::uint32_t> stage_track(Owners& owners, const menu::launch::StageChoice& stage);

// STAND-IN until the stage-choice launch's car choice lands: a number below 34 is that car
// number; a name is matched (folded, the whole name first, then a single name holding it) against
// the cars of the first car list.
Result<std::uint32_t> car_number(Owners& owners, const menu::launch::NameOrNumber& car);

// The launch context of the owners: their launch operations, with the closing path and the
// then-cell of this layer.
race::LaunchContext launch_context(Owners& owners);

// An event flow's race (flow step 63): the next-player flag into the arcade store, then the event
// runner run with the mode (the flag is its straight-on word: the next player's race follows).
Status event_race(Owners& owners, std::uint8_t mode, std::uint8_t next_player);

// The launched race: stage and car found (a refusal ends the program), player 1 made the single
// rally's one player in that car, the seed left for the race start, `then` kept, and the event
// runner run.
Status launch_race(race::LaunchContext& context, const menu::launch::Launch& launch);

// The front end's launch step: the first call takes the command line's request and carries it
// out; every later call, and a run without a launch, does nothing. A race that fails is treated
// as a failed menu step (a refusal ends the program, a fatal error goes to the fault report, a
// recoverable one back to the main menu); with `--then quit` the program then leaves through the
// closing path with exit code 1.
void run_launch(Owners& owners);

}  // namespace zelk::system::launch
