#include "zelk/platform/run_entry/sdl_calls.hpp"

#include <SDL.h>

#include <string>

namespace zelk::run_entry {

void show_message_box(BoxKind kind, std::string_view text) {
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (kind == BoxKind::Warning) flags = SDL_MESSAGEBOX_WARNING;
    if (kind == BoxKind::Error) flags = SDL_MESSAGEBOX_ERROR;
    std::string shown(text);
    if (shown.find('\0') != std::string::npos) shown = "(a text with a NUL inside)";
    SDL_ShowSimpleMessageBox(flags, "Oskevar", shown.c_str(), nullptr);
}

bool start_controllers() {
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) == 0;
}

void set_hint(const char* name, const char* value) { SDL_SetHint(name, value); }

}  // namespace zelk::run_entry
