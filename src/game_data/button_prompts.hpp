// The current player's button prompts: for each (control, text) pair asked, the picture of the
// button that the player's controller profile binds the control to, with the text beside it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "input/input_store.hpp"
#include "owners/owners.hpp"
#include "shell/on_screen_keyboard/osk_screen.hpp"

namespace zelk::game_data {

// The binding of a player's controller: its picture set (0, 1 or 2), the per-device flag and the
// profile's control table.
struct ControllerBinding {
    std::uint8_t picture_set = 0;
    bool per_device_flag = false;
    std::array<std::uint16_t, menu_input::control_count> controls{};
};
// None when the controller has no identity now.
std::optional<ControllerBinding> player_binding(menu_input::InputStore& store, std::uint32_t player, std::uint32_t controller);

// The picture code of a control under a binding, or none.
std::optional<std::uint8_t> picture_code(const ControllerBinding& binding, std::uint8_t control);

// Whether picture set `kind` has a picture of the code.
using HasPicture = bool (*)(std::uint8_t kind, std::uint8_t code);

// The prompts of the pairs whose pictures the set has (the keyboard's player, or none, reads as
// controller 1), and with `with_back` on a controller without its own flag, the last prompt of
// text 8349 with picture 14. None when no prompt is left.
std::optional<shell::PlayerHints> current_player_binding(Owners& owners, menu_input::InputStore& store,
                                                         std::span<const shell::HintAsk> asks, bool with_back,
                                                         HasPicture has_picture);
std::optional<shell::PlayerHints> current_player_binding(Owners& owners, menu_input::InputStore& store,
                                                         std::span<const shell::HintAsk> asks, bool with_back);

}  // namespace zelk::game_data
