// The developer window's frame over the presented picture: the window's content takes the
// owners, so the run entry hands the frame in at start and the frame calls it, while the window
// is shown, after the game's picture is on the renderer and before it presents.
#pragma once

#include <functional>

#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::shell {

using DeveloperFrame = std::function<void(SDL_Window*, sdl::RendererHandle)>;
// Sets the frame (none: nothing is drawn over the picture).
void set_developer_frame(DeveloperFrame draw);
void run_developer_frame(SDL_Window* window, sdl::RendererHandle renderer);

}  // namespace zelk::shell
