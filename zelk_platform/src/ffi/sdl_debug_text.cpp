// SDL2 has no debug-text font. Until the program has an 8 by 8 font of its own, each printable
// character is drawn as a 6 by 7 outline in its 8 by 8 cell, so layouts and colours can still be
// seen and checked; blanks and control bytes leave their cell empty.
#include <SDL.h>

#include "ffi/sdl_checks.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"

namespace zelk::sdl {

void draw_debug_text(SDL_Renderer* renderer, RendererToken token, std::uint32_t colour, std::string_view text,
                     float x, float y) {
    check_live(token);
    set_draw_colour(renderer, colour);
    check_live(token);
    std::string bytes = drop_nul_bytes(text);
    float cell = x;
    for (unsigned char c : bytes) {
        if (c > 0x20 && c != 0x7F) {
            SDL_FRect outline{cell + 1, y, 6, 7};
            SDL_RenderDrawRectF(renderer, &outline);
        }
        cell += 8;
    }
}

}  // namespace zelk::sdl
