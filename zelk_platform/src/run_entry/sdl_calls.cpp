/*
 * Passes a few calls on to SDL: starting its controller subsystems, and setting and reading hints.
 */
#include "zelk/platform/run_entry/sdl_calls.hpp"

#include <SDL.h>

#include <string>

namespace zelk::run_entry {

bool start_controllers() {
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) == 0;
}

void set_hint(const char* name, const char* value) { SDL_SetHint(name, value); }

std::string hint(const char* name) {
    const char* value = SDL_GetHint(name);
    // An unset hint comes back as null, from which no std::string may be built.
    return value != nullptr ? value : "";
}

}  // namespace zelk::run_entry
