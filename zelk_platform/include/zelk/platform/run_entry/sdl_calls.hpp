// The few SDL calls the program's entry and the run entry make before any window exists:
// a simple message box, the controller parts, and hints.
#pragma once

#include <string_view>

namespace zelk::run_entry {

enum class BoxKind { Information, Warning, Error };

// A simple message box titled "Oskevar"; nothing happens when no display can show one.
void show_message_box(BoxKind kind, std::string_view text);

// Starts SDL's joystick, haptic and game controller parts; false when they do not start.
bool start_controllers();

// Sets an SDL hint ("SDL_VIDEODRIVER", "SDL_AUDIODRIVER", ...).
void set_hint(const char* name, const char* value);

}  // namespace zelk::run_entry
