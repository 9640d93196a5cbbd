/*
 * Answers the screen's service calls with a plain SDL renderer: starting it and showing the window
 * go straight to SDL, the display's refresh is kept under a lock and passed on, and the remaining
 * calls do nothing beyond a log line or report that there is nothing.
 */
#include "shell/screen_services.hpp"

#include <mutex>

#include "shell/frame.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::screen_services {

namespace {
std::mutex refresh_lock;
DisplayRefresh refresh;
}  // namespace

void draw_noted() {}

void release_all_textures(gfx::GfxOwner&) {
    draw_noted();
    logfile::write_program_line("SVM: Release all textures");
}

Status make_test_texture(gfx::GfxOwner&) {
    return ok();
}

std::optional<sdl::RendererHandle> start_renderer(SDL_Window* window, std::uint32_t, std::uint32_t) {
    return sdl::create_renderer(window);
}

bool drawing_3d() {
    return false;
}

// Null tells callers that the game's own window presents.
SDL_Window* backend_window() {
    return nullptr;
}

void show_window(SDL_Window* window, std::uint32_t, std::uint32_t, bool) {
    sdl::show_window(window);
}

void resize_targets(std::uint32_t, std::uint32_t) {}

void gather_quad_pixels(std::uint32_t, std::span<const std::uint8_t>, std::string_view) {}

std::optional<IconPixels> window_icon_pixels() {
    return std::nullopt;
}

void note_display_refresh(std::optional<double> hertz, bool vsync) {
    {
        // The block releases the lock before the call below, which therefore runs without it.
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
