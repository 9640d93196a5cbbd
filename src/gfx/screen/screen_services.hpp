// STAND-IN until the draw calls, the texture store and the frame-limit code land: the least of
// each that opening and trying screen modes calls (the backend's own window, the quads' write
// hook, the display refresh). Replace each piece by the real one as it lands; the screen code reaches them only
// through these names.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "gfx/owner.hpp"
#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::screen_services {

// The backend's own window when it draws into one (the OpenGL backend's).
SDL_Window* backend_window();
// The write hook of the screen's pixels: gathers pending 2D quads before pixels are written.
void gather_quad_pixels(std::uint32_t offset, std::span<const std::uint8_t> bytes, std::string_view what);

// The display refresh and vsync that frame pacing is told of; the last values told are kept.
struct DisplayRefresh {
    std::optional<double> hertz;
    bool vsync = false;
};
void note_display_refresh(std::optional<double> hertz, bool vsync);
DisplayRefresh noted_display_refresh();

}  // namespace zelk::screen_services
