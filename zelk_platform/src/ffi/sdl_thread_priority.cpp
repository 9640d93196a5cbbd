/*
 * Gives the calling thread SDL's high priority from 2 up, and normal below that.
 */
#include <SDL.h>

#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::sdl {

bool set_thread_priority(int priority) {
    const SDL_ThreadPriority wanted = priority >= 2 ? SDL_THREAD_PRIORITY_HIGH : SDL_THREAD_PRIORITY_NORMAL;
    return SDL_SetThreadPriority(wanted) == 0;
}

}  // namespace zelk::sdl
