// SDL events as tests put them into SDL's queue: a key and typed text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "zelk/platform/ffi/sdl_events.hpp"

namespace zelk::test {

inline sdl::Event key_event(std::int32_t scancode, bool down, std::uint16_t modifiers = 0,
                            bool repeat = false) {
    sdl::Event event;
    event.kind = sdl::Event::Kind::Key;
    event.scancode = scancode;
    event.down = down;
    event.modifiers = modifiers;
    event.repeat = repeat;
    return event;
}

inline sdl::Event typed_event(std::string text) {
    sdl::Event event;
    event.kind = sdl::Event::Kind::TextInput;
    event.text = std::move(text);
    return event;
}

}  // namespace zelk::test
