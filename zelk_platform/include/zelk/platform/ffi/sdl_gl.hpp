// The binding's OpenGL context operations: the attributes asked for, the context made on a
// window and its entry points looked up by name. SDL's types stay opaque to callers.
#pragma once

#include <string>
#include <utility>

#include "zelk/base/error.hpp"

struct SDL_Window;

namespace zelk::sdl {

// Resets SDL's GL attributes, then asks for an OpenGL 3.3 core profile with no depth buffer.
void request_gl_core_33();

// A GL context on a window, held by one owner. Letting it go makes no context current on the
// window and destroys the context.
class GlContext {
  public:
    GlContext() = default;
    GlContext(SDL_Window* window, void* context) : window_(window), context_(context) {}
    GlContext(GlContext&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), context_(std::exchange(other.context_, nullptr)) {}
    GlContext& operator=(GlContext&& other) noexcept {
        if (this != &other) {
            release();
            window_ = std::exchange(other.window_, nullptr);
            context_ = std::exchange(other.context_, nullptr);
        }
        return *this;
    }
    ~GlContext() { release(); }
    SDL_Window* window() const { return window_; }
    void* context() const { return context_; }
    void release();

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

// SDL_GL_CreateContext: none gives "no OpenGL context: {SDL's error}".
Result<GlContext> create_gl_context(SDL_Window* window);
// SDL_GL_MakeCurrent with the window and the context: "the OpenGL context is not made current: {SDL's error}".
Status make_gl_current(const GlContext& context);
// SDL_GL_SetSwapInterval; its result is dropped.
void set_swap_interval(int interval);
// SDL_GL_GetProcAddress: the entry point's address or null.
void* gl_proc_address(const char* name);
// Shows the window's back buffer.
void swap_gl_window(SDL_Window* window);
// An SDL window made for OpenGL (hidden when asked); none when SDL makes none.
SDL_Window* create_gl_window(const std::string& utf8_title, int width, int height, bool hidden);

}  // namespace zelk::sdl
