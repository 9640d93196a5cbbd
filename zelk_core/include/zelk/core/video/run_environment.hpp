// What the run's environment says about the replay video's surroundings, each read once for the
// whole run: whether the run is headless (SDL_VIDEODRIVER names "offscreen", in any case), and
// whether the sound hash trace is asked for (ZELK_SOUND_HASH present).
#pragma once

#include <string_view>

namespace zelk::video {

bool is_headless();
bool sound_hash_wanted();

// The rule itself over a driver name (none when the variable is not set).
bool names_offscreen(const char* driver);

}  // namespace zelk::video
