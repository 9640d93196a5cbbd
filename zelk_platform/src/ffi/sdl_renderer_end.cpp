/*
 * Destroys a renderer only when its token could still be unregistered, so a repeated call does
 * nothing, and moves non-null windows.
 */
#include "zelk/platform/ffi/sdl_renderer_end.hpp"

#include <SDL.h>

namespace zelk::sdl {

void destroy_renderer(const RendererHandle& renderer) {
    if (renderer.renderer && unregister_renderer(renderer.token)) SDL_DestroyRenderer(renderer.renderer);
}

void set_window_position(SDL_Window* window, std::int32_t x, std::int32_t y) {
    if (window) SDL_SetWindowPosition(window, x, y);
}

}  // namespace zelk::sdl
