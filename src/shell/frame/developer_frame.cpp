/*
 * Keeps one callable in file-wide state: setting replaces the one before, and running with none
 * set does nothing.
 */
#include "shell/frame/developer_frame.hpp"

#include <utility>

namespace zelk::shell {

namespace {
DeveloperFrame developer_frame;
}

void set_developer_frame(DeveloperFrame draw) {
    developer_frame = std::move(draw);
}

void run_developer_frame(SDL_Window* window, sdl::RendererHandle renderer) {
    if (developer_frame) developer_frame(window, renderer);
}

}  // namespace zelk::shell
