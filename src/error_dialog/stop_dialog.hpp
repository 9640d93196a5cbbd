// The stop dialog: a panel drawn inside the game's own window with a title, a wrapped message,
// one or two choices and the keys line, run in its own frame loop until a choice is made.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "error_dialog/dialog_port.hpp"

namespace zelk::error_dialog {

enum class DialogChoice : std::uint8_t { Quit = 0, Continue = 1, MainMenu = 2, Yes = 3, No = 4 };
inline constexpr std::uint8_t dialog_not_shown = 255;

// The dialog's added texts.
namespace text_id {
inline constexpr std::uint16_t error = 0x20E9, notice = 0x20EA, quit = 0x20EB, continue_ = 0x20EC,
                               log = 0x20ED, keys = 0x20EE, keys_touch = 0x21B0, main_menu = 0x20F9,
                               delete_title = 0x21A2, yes = 0x21A3, no = 0x21A4, delete_question = 0x21A1;
}

// The scale of the logical screen: max(window height / 600, 1).
int dialog_scale(int window_height);

// Runs the dialog; gives the chosen choice's code, or 255 when it cannot be shown.
std::uint8_t show_stop_dialog(DialogPort& port, std::uint16_t title, std::string_view message,
                              std::span<const DialogChoice> choices, std::size_t initial, int countdown_seconds);

}  // namespace zelk::error_dialog
