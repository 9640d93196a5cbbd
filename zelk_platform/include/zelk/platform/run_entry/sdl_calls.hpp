// The few SDL calls the run entry makes before any window exists: the controller parts and hints.
#pragma once

#include <string>
#include <string_view>

namespace zelk::run_entry {

// Starts SDL's joystick, haptic and game controller parts; false when they do not start.
bool start_controllers();

// Sets an SDL hint ("SDL_VIDEODRIVER", "SDL_AUDIODRIVER", ...).
void set_hint(const char* name, const char* value);
// The hint's value, or "" when it is not set.
std::string hint(const char* name);

}  // namespace zelk::run_entry
