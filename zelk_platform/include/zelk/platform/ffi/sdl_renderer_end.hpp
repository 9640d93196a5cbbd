// Ending a renderer on its own (the window stays) and moving a window.
#pragma once

#include <cstdint>

#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::sdl {

// Takes the renderer's token out of the live slots and destroys it only when a slot held it.
void destroy_renderer(const RendererHandle& renderer);
void set_window_position(SDL_Window* window, std::int32_t x, std::int32_t y);

}  // namespace zelk::sdl
