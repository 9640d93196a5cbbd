// What the menus keep in the input store beside the devices: each player's chosen controller by
// identity, the settings the menus hand the input side for the controller they drive, and the
// learning of one control on the controls pages.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "zelk/core/options/profiles.hpp"
#include "zelk/platform/input/device_backend.hpp"

namespace zelk::input {

// The active controller (0-based, -1 none), its sensitivity level and response mode (1 for levels
// 0 to 2, 2 for level 3), the player's controller mode, pedal axis codes and the three state words
// that follow.
struct ControllerChoice {
    std::int32_t active = -1;
    std::uint32_t player = 0;  // the player whose controller it is
    std::uint32_t level = 0;
    std::uint8_t response_mode = 0;
    std::uint32_t controller_mode = 0;
    std::array<std::uint8_t, 4> pedal_axis_codes{};
    std::array<std::uint32_t, 3> state_words{};
};

// The learning of one control: the pending-learn word, the active controller's input state as it
// was when the learning began, and that state now.
struct LearningState {
    std::uint32_t pending_learn = 0;
    std::array<std::int32_t, 8> learning_record{};
    std::array<std::int32_t, 8> current_input{};
    // The readings merged while a control is learned (screens::merge_learned_input): whether one
    // is held, and the held one (its axes, its hats and its buttons as the mask).
    std::uint8_t held = 0;
    PadReading held_reading{};
    // The panel switch the player panels read: the count of controllers listed (0: the controller
    // items are dimmed), written by the input thread whenever it lists them.
    std::uint32_t panel_switch = 0;
};

// The controller the key definition page works on: its device kind and identity, and the player
// whose page it is. The input side writes it; keeping a player's keys reads it.
struct PendingDevice {
    std::uint8_t kind = 0;
    options::document::DeviceId id;
    std::uint32_t player = 0;
};

// The change signal's values: new controller settings, or the keyboard chosen.
inline constexpr std::uint32_t choice_settings = 1, choice_keyboard = 2;

}  // namespace zelk::input
