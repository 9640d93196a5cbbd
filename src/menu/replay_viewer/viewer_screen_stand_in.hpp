// STAND-IN until the replay viewer's screen lands (its lists, items, focus, time bar and keys):
// the least of it that plays a replay through. The screen opens the replay of its slot, sets up
// the viewer race and its status strip's two textures, plays the replay from its start to its
// end with the items' marks worked out and the strip drawn over every frame, and ends as when
// the player leaves it (2); a replay that does not open ends it with 0. A strip that cannot be
// drawn is logged once and the play goes on. A replay rendered to video plays its render range
// without the strip.
#pragma once

#include <cstdint>
#include <string_view>

#include "race/viewer/viewer_race.hpp"

namespace zelk::menu::replay_viewer {

inline constexpr std::uint8_t no_replay_shown = 0, player_left = 2;
inline constexpr std::string_view strip_not_drawn = "menu::replay_viewer: the status strip was not drawn: ";

// The screen on the replay of a slot (0-99, 221 the named file, 222 the last race's).
race::viewer::ViewerScreen screen_on(std::uint32_t slot);

}  // namespace zelk::menu::replay_viewer
