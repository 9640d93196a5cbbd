#include "gfx/screen/screen_services.hpp"

#include <mutex>

#include <fmt/format.h>

#include <string>

#include "gfx/draw2d/quads.hpp"
#include "gfx/screen/display_refresh.hpp"
#include "gfx/screen/screen.hpp"
#include "render/renderer_choice.hpp"
#include "zelk/platform/ffi/sdl_gpu.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/backend.hpp"

namespace zelk::screen_services {

namespace {
std::mutex refresh_lock;
DisplayRefresh refresh;
}  // namespace


std::optional<sdl::RendererHandle> start_renderer(SDL_Window* window, std::uint32_t width,
                                                  std::uint32_t height) {
    render::RendererKind kind = render::chosen_renderer();
    if (kind == render::RendererKind::Gpu) {
        auto device = sdl_gpu::create_device();
        if (device) {
            render::backend::set_gpu_device(*device);
            render::backend::install(render::GpuBackendState{*device});
        } else {
            logfile::write_program_line(
                fmt::format("render: the SDL GPU backend does not start: {}", device.error().text));
            kind = render::RendererKind::Gl;
        }
    }
    if (kind == render::RendererKind::Gl) {
        const Status started = render::backend::start_gl(std::string(shell::window_title), width, height);
        if (!started)
            logfile::write_program_line(
                fmt::format("render: the OpenGL backend does not start: {}", started.error().text));
    }
    auto renderer = sdl::create_renderer(window);
    // No backend takes the 2D layer's quads yet: 2D drawing keeps writing pixels.
    gfx::draw2d::prepare_quads(false);
    return renderer;
}

bool drawing_3d() {
    return false;
}

SDL_Window* backend_window() {
    return render::backend::own_window();
}

void reset_after_switch() {
    gfx::draw2d::gather_quad_pixels();
    gfx::draw2d::reset_quads();
}

void show_window(SDL_Window* window, std::uint32_t width, std::uint32_t height, bool size_changed) {
    render::backend::show_window(window, width, height, size_changed);
}

void resize_targets(std::uint32_t, std::uint32_t) {}

void gather_quad_pixels(std::uint32_t offset, std::span<const std::uint8_t> bytes, std::string_view what) {
    gfx::draw2d::gather_before_write(offset, bytes, what);
}

void note_display_refresh(std::optional<double> hertz, bool vsync) {
    {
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
