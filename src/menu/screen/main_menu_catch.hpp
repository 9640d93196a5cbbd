// The main menu screen's catch: a recovery that unwound to the main menu's pick is traced, the
// leaving flags are cleared and the player is told in the stop dialog, then the main menu goes
// on as after any action.
#pragma once

#include <string>

#include "menu/loops/loop_context.hpp"

namespace zelk::menu {

inline constexpr std::uint16_t back_to_menu_text = 0x20FF;

// Traces "menu::run_front_end: back at the main menu: {text}", clears `event_left`,
// `leave_screen`, menu flag 6, `ask_leave`, `event_over`, `question_keys` and `escape_flag`,
// traces "error: {text}" and shows the stop dialog (Main menu, Quit) unless dialogs are off, this
// thread has no window, quitting has begun or another dialog is up; Quit sets the quit flag.
void back_at_main_menu(LoopContext& context, const std::string& text);

}  // namespace zelk::menu
