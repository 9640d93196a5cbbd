/*
 * Copies text to and from the system clipboard, refusing text with a NUL because SDL takes a C
 * string and would stop there.
 */
#include "zelk/platform/ffi/sdl_clipboard.hpp"

#include <SDL.h>

namespace zelk::sdl {

bool set_clipboard_text(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return false;
    const std::string held(text);
    return SDL_SetClipboardText(held.c_str()) == 0;
}

std::optional<std::string> clipboard_text() {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return std::nullopt;
    std::string bytes(text);
    SDL_free(text);
    return bytes;
}

}  // namespace zelk::sdl
