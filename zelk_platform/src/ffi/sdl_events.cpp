/*
 * Translates between SDL2 events and the program's own Event in both directions. poll_event takes
 * one event off SDL's queue and push_event puts one on it, so a pushed event can come back through
 * poll_event. Key scancodes pass through the same small table each way, and event types not
 * handled here go to the pad helpers.
 */
#include "zelk/platform/ffi/sdl_events.hpp"

#include <SDL.h>

#include "ffi/sdl_pad_events.hpp"

namespace zelk::sdl {
namespace {

// SDL2's scancode and the game's number for the keys whose numbers differ.
struct ScancodePair {
    std::int32_t sdl2, game;
};
// One table serves both directions, so a key added here is mapped on the way in and back on the
// way out. Scancodes not listed keep their number.
constexpr ScancodePair moved_scancodes[] = {{sdl2_scancode_back, scancode_back},
                                            {sdl2_scancode_sleep, scancode_sleep}};

std::int32_t game_scancode_of(std::int32_t sdl2) {
    for (const ScancodePair& pair : moved_scancodes) {
        if (pair.sdl2 == sdl2) return pair.game;
    }
    return sdl2;
}

std::int32_t sdl2_scancode_of(std::int32_t game) {
    for (const ScancodePair& pair : moved_scancodes) {
        if (pair.game == game) return pair.sdl2;
    }
    return game;
}

}  // namespace

// An empty result means the queue is empty. An event nothing here recognises still returns an
// Event with its kind as constructed, so a loop that runs until empty does not stop early on it.
std::optional<Event> poll_event() {
    SDL_Event raw;
    if (!SDL_PollEvent(&raw)) return std::nullopt;
    Event event;
    switch (raw.type) {
        case SDL_QUIT:
            event.kind = Event::Kind::Quit;
            break;
        case SDL_WINDOWEVENT:
            switch (raw.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    event.kind = Event::Kind::WindowClosed;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    event.kind = Event::Kind::FocusGained;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    event.kind = Event::Kind::FocusLost;
                    break;
                case SDL_WINDOWEVENT_RESIZED:
                    event.kind = Event::Kind::Resized;
                    break;
                default:
                    // Other window events, such as moves, leave the kind as it was constructed.
                    break;
            }
            break;
        // On mobile platforms, going to the background counts as losing focus and coming back as
        // gaining it.
        case SDL_APP_WILLENTERBACKGROUND:
            event.kind = Event::Kind::FocusLost;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            event.kind = Event::Kind::FocusGained;
            break;
        case SDL_TEXTINPUT:
            event.kind = Event::Kind::TextInput;
            event.text.assign(raw.text.text, SDL_strlen(raw.text.text));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.kind = Event::Kind::Key;
            event.scancode = game_scancode_of(raw.key.keysym.scancode);
            event.keycode = raw.key.keysym.sym;
            event.modifiers = raw.key.keysym.mod;
            event.down = raw.type == SDL_KEYDOWN;
            event.repeat = raw.key.repeat != 0;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.kind = Event::Kind::MouseButton;
            event.down = raw.type == SDL_MOUSEBUTTONDOWN;
            event.button = raw.button.button;
            event.x = static_cast<float>(raw.button.x);
            event.y = static_cast<float>(raw.button.y);
            break;
        case SDL_MOUSEMOTION:
            event.kind = Event::Kind::MouseMotion;
            event.x = static_cast<float>(raw.motion.x);
            event.y = static_cast<float>(raw.motion.y);
            break;
        case SDL_MOUSEWHEEL:
            event.kind = Event::Kind::MouseWheel;
            // The precise fields carry fractions of a step, which the whole-number wheel fields
            // would lose.
            event.x = raw.wheel.preciseX;
            event.y = raw.wheel.preciseY;
            break;
        case SDL_DROPFILE:
            event.kind = Event::Kind::Drop;
            // SDL hands the file name over to the receiver, so it is copied and then freed here.
            if (raw.drop.file) {
                event.path = raw.drop.file;
                SDL_free(raw.drop.file);
            }
            break;
        default:
            take_pad_event(raw, event);
            break;
    }
    return event;
}

// Gives false when the text is too long, when the pad helper cannot fill the event, or when SDL
// does not queue it.
bool push_event(const Event& event) {
    // Starts zeroed, so fields not set below, such as the window id, are 0.
    SDL_Event raw{};
    switch (event.kind) {
        case Event::Kind::Quit:
            raw.type = SDL_QUIT;
            break;
        case Event::Kind::WindowClosed:
        case Event::Kind::FocusGained:
        case Event::Kind::FocusLost:
        case Event::Kind::Resized:
            raw.type = SDL_WINDOWEVENT;
            // The case labels let four kinds in, so the last arm can stand for Resized.
            raw.window.event = event.kind == Event::Kind::WindowClosed  ? SDL_WINDOWEVENT_CLOSE
                               : event.kind == Event::Kind::FocusGained ? SDL_WINDOWEVENT_FOCUS_GAINED
                               : event.kind == Event::Kind::FocusLost   ? SDL_WINDOWEVENT_FOCUS_LOST
                                                                        : SDL_WINDOWEVENT_RESIZED;
            break;
        case Event::Kind::TextInput:
            // The test keeps one byte for the closing NUL: SDL2's array has 32 bytes, so 31 is the
            // longest text. copy writes no NUL itself; the zeroed event supplies it.
            if (event.text.size() >= sizeof raw.text.text) return false;
            raw.type = SDL_TEXTINPUT;
            event.text.copy(raw.text.text, event.text.size());
            break;
        case Event::Kind::Key:
            raw.type = event.down ? SDL_KEYDOWN : SDL_KEYUP;
            raw.key.keysym.sym = event.keycode;
            raw.key.keysym.mod = event.modifiers;
            raw.key.state = event.down ? SDL_PRESSED : SDL_RELEASED;
            raw.key.repeat = event.repeat;
            // Maps back to SDL2's number so that poll_event turns it into the same game scancode
            // again.
            raw.key.keysym.scancode = static_cast<SDL_Scancode>(sdl2_scancode_of(event.scancode));
            break;
        case Event::Kind::MouseButton:
            raw.type = event.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            // Button 0 is sent as the left button, so it is read back as SDL_BUTTON_LEFT and not
            // as 0.
            raw.button.button = event.button == 0 ? SDL_BUTTON_LEFT : event.button;
            // SDL2 has whole-number positions here, so a fraction is dropped: 10.7 comes back as
            // 10.
            raw.button.x = static_cast<int>(event.x);
            raw.button.y = static_cast<int>(event.y);
            break;
        case Event::Kind::MouseMotion:
            raw.type = SDL_MOUSEMOTION;
            raw.motion.x = static_cast<int>(event.x);
            raw.motion.y = static_cast<int>(event.y);
            break;
        case Event::Kind::MouseWheel:
            raw.type = SDL_MOUSEWHEEL;
            // Both forms are filled. A scroll of 0.5 gives 0 in the whole field, yet poll_event
            // still reads 0.5 from the precise one.
            raw.wheel.x = static_cast<int>(event.x);
            raw.wheel.y = static_cast<int>(event.y);
            raw.wheel.preciseX = event.x;
            raw.wheel.preciseY = event.y;
            break;
        default:
            if (!fill_pad_event(event, raw)) return false;
            break;
    }
    // SDL answers 1 when queued, 0 when an event filter dropped it and a negative number on
    // failure.
    return SDL_PushEvent(&raw) == 1;
}

void set_text_input(bool on) {
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Tells SDL where typed text appears, so that input method windows can be placed near it.
void set_text_input_area(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    SDL_Rect area{x, y, width, height};
    SDL_SetTextInputRect(&area);
}

}  // namespace zelk::sdl
