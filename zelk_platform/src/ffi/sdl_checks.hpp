// The binding's own helpers shared by its renderer operations.
#pragma once

#include <SDL.h>

#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::sdl {
// Panics with the dead-renderer text when the token is not live.
void check_live(RendererToken token);
// Sets the draw colour from 0x00BBGGRR with alpha 255.
void set_draw_colour(SDL_Renderer* renderer, std::uint32_t colour);
}  // namespace zelk::sdl
