// The menu keys that pads deliver: to the menus as the key codes and signals they read, or, while
// the on-screen keyboard is shown, as its moves, its typing into the typed-text queue and its
// function keys.
#pragma once

#include <cstdint>

#include "shell/window/loop_handles.hpp"

namespace zelk::shell {

enum class MenuKey : std::uint8_t {
    Up,
    Down,
    Left,
    Right,
    Enter,
    Back,
    EscapeHeld,
    EscapeReleased,
    Delete,
    Tab,
};

// The game key codes the menu keys give.
inline constexpr std::uint8_t code_escape = 0x01, code_backspace = 0x0E, code_tab = 0x0F, code_return = 0x1C,
                              code_delete = 0x38, code_up = 0x66, code_left = 0x68, code_right = 0x69,
                              code_down = 0x6B;

// The keyboard's layout, selection and echo back to their start (as it opens or closes); the
// caller holds the text-entry mutex.
void clear_keyboard_keys(TextEntry& entry);

// Delivers a menu key; takes the text-entry mutex.
void send_menu_key(input::InputStore& input, MenuKey key);

// The pads' menu-key mode, under the text-entry mutex: the on-screen keyboard hidden and its keys
// cleared, pad typing off, so that a pad's buttons arrive as the menus' key codes (a page of its
// own opens in it, whatever text field was left before).
void pads_to_menu_keys();

}  // namespace zelk::shell
