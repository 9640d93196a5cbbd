// The display's modes as SDL lists them: the full-screen modes and the desktop mode of the
// display a window is on (or the primary display without a window).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct SDL_Window;

namespace zelk::sdl {

struct DisplayMode {
    std::uint32_t width = 0, height = 0;
    float refresh = 0;
};

struct DisplayModes {
    std::vector<DisplayMode> modes;  // SDL's order; modes without a width or height left out
    std::optional<DisplayMode> desktop;
};

// Starts SDL's video part first; when it does not start, no modes and no desktop.
DisplayModes display_modes(SDL_Window* window);

}  // namespace zelk::sdl
