// Joysticks and gamepads through SDL2's joystick and game-controller parts, under the names the
// game's pad code uses. Devices are named by their instance id throughout; SDL's device indices
// stay inside the binding.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

typedef struct _SDL_GameController SDL_GameController;
typedef struct _SDL_Joystick SDL_Joystick;

namespace zelk::sdl {

// Whether SDL takes the device as a gamepad: a known controller, or one opened as a gamepad
// that has not been closed yet (its last events come after it was unplugged).
bool is_gamepad(std::int32_t instance_id);

struct OpenedGamepad {
    SDL_GameController* gamepad = nullptr;
    SDL_Joystick* joystick = nullptr;  // the gamepad's joystick, none when SDL gives none
};
// Opens the device as a gamepad; none when it is no longer plugged in or SDL refuses.
std::optional<OpenedGamepad> open_gamepad(std::int32_t instance_id);
void close_gamepad(SDL_GameController* gamepad);

// Starts SDL's joystick and game-controller parts (for tests; the run entry starts them too).
bool start_pads();

// What a virtual device's rumble motors are told (low, high); the listener outlives the device.
using RumbleListener = std::function<void(std::uint16_t low, std::uint16_t high)>;

// Virtual devices, for tests that need a pad without one: a gamepad with SDL's standard
// buttons (0..14) and axes (0..5), or a plain joystick with the given buttons and hats; with a
// listener the device has rumble motors; vendor and product are its USB ids. Gives the device's
// instance id.
std::optional<std::int32_t> attach_virtual_pad(std::string_view name, bool gamepad, int buttons = 0,
                                               int hats = 0, RumbleListener* rumble = nullptr,
                                               std::uint16_t vendor = 0, std::uint16_t product = 0);
bool detach_virtual_pad(std::int32_t instance_id);
// Sets a button, axis or hat of an opened virtual device; SDL reports the change at its next poll.
bool set_virtual_button(std::int32_t instance_id, int button, bool down);
bool set_virtual_axis(std::int32_t instance_id, int axis, std::int16_t value);
bool set_virtual_hat(std::int32_t instance_id, int hat, std::uint8_t bits);

}  // namespace zelk::sdl
