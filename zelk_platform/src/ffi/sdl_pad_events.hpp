// SDL2's joystick and game-controller events in the binding's event record, both ways.
#pragma once

#include <SDL.h>

#include "zelk/platform/ffi/sdl_events.hpp"

namespace zelk::sdl {

// Fills the event from a pad event of SDL's; leaves it alone for any other.
void take_pad_event(const SDL_Event& raw, Event& event);
// SDL's event for a pad event of the binding's; false for any other kind.
bool fill_pad_event(const Event& event, SDL_Event& raw);

}  // namespace zelk::sdl
