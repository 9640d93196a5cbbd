// The OpenGL backend for the benchmarks: a window of its size on a virtual display with Mesa's
// software GL, the GL state started on it and driven on the benchmark's own thread, and a noted
// frame drawn through it as the backend takes one (batched, its textures uploaded the first
// time, drawn into the frame target, waited for).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/ffi/sdl_gl.hpp"
#include "zelk/platform/render/gl_batches.hpp"
#include "zelk/platform/render/gl_frame.hpp"
#include "zelk/platform/render/gl_thread.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::test {

struct GlSide {
    VirtualDisplay display;
    SDL_Window* window = nullptr;
    std::optional<gl::GlState> state;
    std::string why;
    std::uint32_t width = 0, height = 0;

    GlSide(std::uint32_t frame_width, std::uint32_t frame_height) : width(frame_width), height(frame_height) {
        if (!display.running()) {
            why = "no X display: " + display.why();
            return;
        }
        ::setenv("DISPLAY", display.name().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = SDL_GetError();
            return;
        }
        sdl::request_gl_core_33();
        window = sdl::create_gl_window("zelk bench", static_cast<int>(width), static_cast<int>(height), true);
        if (!window) {
            why = SDL_GetError();
            return;
        }
        auto started = gl::start_gl(window);
        if (!started) {
            why = started.error().text;
            return;
        }
        state.emplace(std::move(started).value());
    }
    GlSide(const GlSide&) = delete;
    GlSide& operator=(const GlSide&) = delete;
    ~GlSide() {
        state.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The noted frame as the backend takes it: batched, the textures uploaded with the first
    // (texels of one grey: their time, not their look, is measured).
    void draw(const draw_calls::NotedDrawing& drawing, bool first) {
        render::gles::request::Frame request;
        request.drawing = drawing;
        request.width = width;
        request.height = height;
        if (first) {
            for (const draw_calls::TextureItem& item : drawing.textures) {
                render::GlTextureUpload upload;
                upload.item = item;
                upload.rgba.assign(static_cast<std::size_t>(item.width) * static_cast<std::size_t>(item.height) * 4, 0x80);
                request.uploads.push_back(std::move(upload));
            }
        }
        render::batches::OpaqueTextures opaque;
        render::GlCommand command = render::gles::make_command(std::move(request), opaque, false);
        render::gles::draw_frame(*state, std::get<render::gles::command::Frame>(command));
        state->gl.glFinish();
    }
};

}  // namespace zelk::test
