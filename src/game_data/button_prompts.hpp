// The current player's button prompts: for each (control, text) pair asked, the picture of the
// button that the player's controller profile binds the control to, with the text beside it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "gfx/buttons/player_binding.hpp"
#include "input/profiles.hpp"
#include "owners/owners.hpp"
#include "shell/on_screen_keyboard/osk_screen.hpp"

namespace zelk::game_data {

// The prompts' view of a player's binding: its picture set (0, 1 or 2), whether the device's
// buttons go by their own numbers (any device but a gamepad) and the menu controls' entries (low
// byte the form, high byte the number).
struct ControllerBinding {
    std::uint8_t picture_set = 0;
    bool per_device_flag = false;
    std::array<std::uint16_t, input::profile::menu_digital_count> controls{};
};
// None when the binding shows no pictures.
std::optional<ControllerBinding> prompt_binding(const gfx::button_pictures::PlayerBinding& binding);

// The picture code of a control under a binding, or none.
std::optional<std::uint8_t> picture_code(const ControllerBinding& binding, std::uint8_t control);

// Whether picture set `kind` has a picture of the code.
using HasPicture = bool (*)(std::uint8_t kind, std::uint8_t code);

// The prompts of the pairs whose pictures the set has (the keyboard's player, or none, reads as
// controller 1), and with `with_back` on a controller without its own flag, the last prompt of
// text 8349 with picture 14. None when no prompt is left.
std::optional<shell::PlayerHints> current_player_binding(Owners& owners, input::InputStore& store,
                                                         std::span<const shell::HintAsk> asks, bool with_back,
                                                         HasPicture has_picture);
std::optional<shell::PlayerHints> current_player_binding(Owners& owners, input::InputStore& store,
                                                         std::span<const shell::HintAsk> asks, bool with_back);

}  // namespace zelk::game_data
