/*
 * Forwards a few calls of the screen code to the backend, the 2D quads and the frame pacing, and
 * keeps a copy of the last refresh it was told.
 */
#include "gfx/screen/screen_services.hpp"

#include <mutex>

#include <fmt/format.h>

#include <string>

#include "gfx/draw2d/quads.hpp"
#include "gfx/screen/display_refresh.hpp"
#include "gfx/screen/screen.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/backend.hpp"

namespace zelk::screen_services {

namespace {
std::mutex refresh_lock;
DisplayRefresh refresh;
}  // namespace


SDL_Window* backend_window() {
    return render::backend::own_window();
}

void gather_quad_pixels(std::uint32_t offset, std::span<const std::uint8_t> bytes, std::string_view what) {
    gfx::draw2d::gather_before_write(offset, bytes, what);
}

void note_display_refresh(std::optional<double> hertz, bool vsync) {
    {
        // The copy's lock is dropped before the pacing is told, as that call takes a mutex of its
        // own.
        std::lock_guard guard(refresh_lock);
        refresh = {hertz, vsync};
    }
    shell::note_display_refresh(hertz, vsync);
}

DisplayRefresh noted_display_refresh() {
    std::lock_guard guard(refresh_lock);
    return refresh;
}

}  // namespace zelk::screen_services
