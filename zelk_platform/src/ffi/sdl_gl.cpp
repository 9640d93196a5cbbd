/*
 * Wraps SDL's calls for OpenGL windows and contexts. SDL reads the requested attributes when a
 * window and its context are created, so request_gl_core_33 has to come before both. The context
 * must then be current before the swap interval is set or a window is swapped.
 */
#include "zelk/platform/ffi/sdl_gl.hpp"

#include <SDL.h>

namespace zelk::sdl {

void request_gl_core_33() {
    // Clears attributes left from an earlier request, which would otherwise still apply.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

// Emptying context_ makes a second release do nothing. The window must still exist, as it is used
// to take the context off the thread first.
void GlContext::release() {
    if (!context_) return;
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(std::exchange(context_, nullptr)));
}

Result<GlContext> create_gl_context(SDL_Window* window) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return Error::bad_input(std::string("no OpenGL context: ") + SDL_GetError());
    return GlContext(window, context);
}

Status make_gl_current(const GlContext& context) {
    if (SDL_GL_MakeCurrent(context.window(), static_cast<SDL_GLContext>(context.context())) != 0) {
        return Error::bad_input(std::string("the OpenGL context is not made current: ") + SDL_GetError());
    }
    return ok();
}

// The result is dropped, so a driver that refuses the interval keeps its own.
void set_swap_interval(int interval) { (void)SDL_GL_SetSwapInterval(interval); }

void* gl_proc_address(const char* name) { return SDL_GL_GetProcAddress(name); }

void swap_gl_window(SDL_Window* window) { SDL_GL_SwapWindow(window); }

SDL_Window* create_gl_window(const std::string& utf8_title, int width, int height, bool hidden) {
    Uint32 flags = SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : 0);
    return SDL_CreateWindow(utf8_title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
}

}  // namespace zelk::sdl
