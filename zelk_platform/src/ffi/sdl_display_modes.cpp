/*
 * Lists the modes of the display a window is on, along with its desktop mode, leaving out modes
 * without a positive size.
 */
#include "zelk/platform/ffi/sdl_display_modes.hpp"

#include <SDL.h>

#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::sdl {

namespace {
std::optional<DisplayMode> usable(const SDL_DisplayMode& mode) {
    if (mode.w <= 0 || mode.h <= 0) return std::nullopt;
    return DisplayMode{static_cast<std::uint32_t>(mode.w), static_cast<std::uint32_t>(mode.h),
                       static_cast<float>(mode.refresh_rate)};
}
}  // namespace

DisplayModes display_modes(SDL_Window* window) {
    DisplayModes found;
    if (!init_video()) return found;
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    // No window, or one whose display SDL cannot tell, falls back to display 0.
    if (display < 0) display = 0;
    const int count = SDL_GetNumDisplayModes(display);
    // A failed query gives a negative count, so the loop does not run and the list stays empty.
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
        if (auto kept = usable(mode)) found.modes.push_back(*kept);
    }
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(display, &desktop) == 0) found.desktop = usable(desktop);
    return found;
}

}  // namespace zelk::sdl
