#include "zelk/platform/ffi/sdl_events.hpp"

#include <SDL.h>

namespace zelk::sdl {

std::optional<Event> poll_event() {
    SDL_Event raw;
    if (!SDL_PollEvent(&raw)) return std::nullopt;
    Event event;
    switch (raw.type) {
        case SDL_QUIT: event.kind = Event::Kind::Quit; break;
        case SDL_WINDOWEVENT:
            if (raw.window.event == SDL_WINDOWEVENT_CLOSE) event.kind = Event::Kind::WindowClosed;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.kind = Event::Kind::Key;
            event.scancode = raw.key.keysym.scancode;
            event.down = raw.type == SDL_KEYDOWN;
            event.repeat = raw.key.repeat != 0;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.kind = Event::Kind::MouseButton;
            event.down = raw.type == SDL_MOUSEBUTTONDOWN;
            event.x = static_cast<float>(raw.button.x);
            event.y = static_cast<float>(raw.button.y);
            break;
        case SDL_DROPFILE:
            event.kind = Event::Kind::Drop;
            if (raw.drop.file) {
                event.path = raw.drop.file;
                SDL_free(raw.drop.file);
            }
            break;
        default: break;
    }
    return event;
}

bool push_event(const Event& event) {
    SDL_Event raw{};
    switch (event.kind) {
        case Event::Kind::Quit: raw.type = SDL_QUIT; break;
        case Event::Kind::Key:
            raw.type = event.down ? SDL_KEYDOWN : SDL_KEYUP;
            raw.key.state = event.down ? SDL_PRESSED : SDL_RELEASED;
            raw.key.repeat = event.repeat;
            raw.key.keysym.scancode = static_cast<SDL_Scancode>(event.scancode);
            break;
        case Event::Kind::MouseButton:
            raw.type = event.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            raw.button.button = SDL_BUTTON_LEFT;
            raw.button.x = static_cast<int>(event.x);
            raw.button.y = static_cast<int>(event.y);
            break;
        default: return false;
    }
    return SDL_PushEvent(&raw) == 1;
}

}  // namespace zelk::sdl
