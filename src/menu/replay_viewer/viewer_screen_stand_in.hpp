// STAND-IN until the replay viewer's screen lands (its lists, items, marks, time bar and keys):
// the least of it that plays a replay through. The screen opens the replay of its slot, sets up
// the viewer race, plays the replay from its start to its end (with the render range of a replay
// rendered to video), and ends as when the player leaves it (2); a replay that does not open ends
// it with 0.
#pragma once

#include <cstdint>

#include "race/viewer/viewer_race.hpp"

namespace zelk::menu::replay_viewer {

inline constexpr std::uint8_t no_replay_shown = 0, player_left = 2;

// The screen on the replay of a slot (0-99, 221 the named file, 222 the last race's).
race::viewer::ViewerScreen screen_on(std::uint32_t slot);

}  // namespace zelk::menu::replay_viewer
