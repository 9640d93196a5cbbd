// The demo folder's saved replay, recorded for real: a short race on the folder's sprint (stage
// 1-2), its player's car driven by a tape (held at full throttle through the countdown, first
// gear at the start, then up through the gears along the straight to the finish), run by the
// game's own race loop over fresh owners and written by the game's own replay writer. The run is
// the same every time (a fixed race clock, a fixed date stamped in the replay's head), so the
// file's bytes are too.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "zelk/demo/game_folder.hpp"

namespace zelk::test {

// The stage the replay races, as the folder's stage lists name it, and its course.
inline constexpr std::string_view demo_replay_stage = "1-2";
inline constexpr std::uint32_t demo_replay_course = demo_courses[1].course;
static_assert(demo_courses[1].road == DemoRoad::sprint, "stage 1-2 races the demo sprint");

// The race clock's time the recording runs for before the race is closed (the car has finished
// the sprint by then).
inline constexpr std::uint32_t demo_replay_seconds = 24;

// The recording's bytes, under the replay's name (demo_saves.hpp) as the replay pages show it. The
// race runs in a child process over a folder of its own, so that what a race sets for the
// whole process (the current folder, the date, the draw handles) never reaches the caller; it is
// run once for all the processes of the test program (built_once.hpp). Throws
// std::runtime_error, naming the failing step, when it cannot be made.
const std::vector<std::uint8_t>& recorded_demo_replay();
// The same race run and recorded afresh, as recorded_demo_replay does its once.
std::vector<std::uint8_t> record_demo_replay();

}  // namespace zelk::test
