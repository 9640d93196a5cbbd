/*
 * Shows simple message boxes through SDL and tells whether the current video driver would let
 * anyone see one. Text comes in as Windows-1252 or as possibly malformed UTF-8; both are converted
 * and checked for NUL before SDL gets them as C strings.
 */
#include "zelk/platform/ffi/sdl_message_box.hpp"

#include <SDL.h>

#include "zelk/core/strings/code_page.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"

namespace zelk::sdl {
namespace {
std::string checked_utf8(std::string utf8) {
    // SDL reads a C string up to its first NUL, so such text would be cut short; the fixed notice
    // replaces it whole.
    if (utf8.find('\0') != std::string::npos) return std::string(nul_inside);
    return utf8;
}
}  // namespace

std::string message_box_text(std::string_view windows_1252) { return checked_utf8(strings::from_windows_1252(windows_1252)); }

bool show_message_box_utf8(bool warning, std::string_view title, std::string_view text) {
    std::string t = checked_utf8(lossy_utf8(title));
    std::string m = checked_utf8(lossy_utf8(text));
    Uint32 kind = warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    return SDL_ShowSimpleMessageBox(kind, t.c_str(), m.c_str(), nullptr) == 0;
}

bool show_message_box(bool warning, std::string_view title, std::string_view text) {
    std::string t = message_box_text(title);
    std::string m = message_box_text(text);
    Uint32 kind = warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    return SDL_ShowSimpleMessageBox(kind, t.c_str(), m.c_str(), nullptr) == 0;
}

bool message_box_seen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL can show a simple box before video has started, so having no driver counts as seen.
    if (driver == nullptr) return true;
    return SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0;
}

std::string error_text() { return lossy_utf8(SDL_GetError()); }

}  // namespace zelk::sdl
