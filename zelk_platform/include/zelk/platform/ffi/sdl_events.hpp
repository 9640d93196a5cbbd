// SDL's events as the game's loops take them: one at a time, with what they carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelk::sdl {

struct Event {
    enum class Kind : std::uint8_t { Quit, WindowClosed, Key, MouseButton, Drop, Other } kind = Kind::Other;
    std::int32_t scancode = 0;  // Key: SDL's scancode
    bool down = false;          // Key, MouseButton
    bool repeat = false;        // Key
    float x = 0, y = 0;         // MouseButton, in window pixels
    std::string path;           // Drop: the dropped file or folder
};

std::optional<Event> poll_event();
// Puts an event into SDL's queue (quit, key or mouse button); gives whether SDL took it.
bool push_event(const Event& event);

// Scancodes the game's loops use.
inline constexpr std::int32_t scancode_escape = 41, scancode_return = 40, scancode_keypad_enter = 88,
                              scancode_up = 82, scancode_down = 81;

}  // namespace zelk::sdl
