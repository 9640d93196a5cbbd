// SDL's events as the game's loops take them: one at a time, with what they carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelk::sdl {

struct Event {
    enum class Kind : std::uint8_t {
        Quit,
        WindowClosed,
        Key,
        MouseButton,
        Drop,
        TextInput,
        FocusGained,  // also the program coming back to the foreground
        FocusLost,    // also the program about to go to the background
        Resized,
        PadAdded,        // a joystick or gamepad was plugged in (or was present at start)
        PadRemoved,      // a joystick or gamepad was unplugged
        GamepadButton,   // control: the gamepad button (SDL's gamepad numbering), down
        GamepadAxis,     // control: the gamepad axis, value: its value
        JoystickHat,     // control: the hat, value: its direction bits (up 1, right 2, down 4, left 8)
        JoystickButton,  // control: the joystick button from 0, down
        MouseMotion,
        MouseWheel,
        Other
    } kind = Kind::Other;
    std::int32_t scancode = 0;    // Key: the scancode in the game's numbering (Back is 282)
    std::int32_t keycode = 0;     // Key: SDL's key code (the letter's code for a-z)
    std::uint16_t modifiers = 0;  // Key: the modifier mask (Shift 0x0003, Ctrl 0x00C0, Alt 0x0300)
    bool down = false;            // Key, MouseButton
    bool repeat = false;          // Key
    std::uint8_t button = 0;      // MouseButton: 1 left, 2 middle, 3 right
    float x = 0, y = 0;           // MouseButton, MouseMotion: in window pixels; MouseWheel: amounts
    std::string path;             // Drop: the dropped file or folder
    std::string text;             // TextInput: UTF-8 as SDL gives it
    std::int32_t pad = 0;         // pad events: the device's instance id
    std::uint8_t control = 0;     // pad events: the button, axis or hat number
    std::int32_t value = 0;       // GamepadAxis, JoystickHat
};

std::optional<Event> poll_event();
// Puts an event into SDL's queue (quit, window closed, key, mouse button, motion and wheel, text
// of at most 31 bytes, focus, resize, pad buttons, axes and hats); gives whether SDL took it.
bool push_event(const Event& event);

// SDL's text input for the window: started or stopped.
void set_text_input(bool on);
// Where input methods place their text: the rectangle in window units.
void set_text_input_area(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

// Scancodes are given in the game's numbering, which differs from SDL2's above 257: SDL2 numbers
// the application Back key 270 and the Sleep key 282, the game 282 and 258.
inline constexpr std::int32_t sdl2_scancode_back = 270, scancode_back = 282;
inline constexpr std::int32_t sdl2_scancode_sleep = 282, scancode_sleep = 258;

// Scancodes the game's loops use.
inline constexpr std::int32_t scancode_escape = 41, scancode_return = 40, scancode_keypad_enter = 88,
                              scancode_up = 82, scancode_down = 81;

}  // namespace zelk::sdl
