// The picked item's action as the screen loop runs it: the action carried out, and an error of it
// handed on with the action's Debug text to the table calls' report (a fatal error or a refusal
// ends the program, a recoverable one goes back to the main menu).
#pragma once

#include <cstdint>

#include "menu/loops/loop_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

Status perform_item_action(LoopContext& context, std::uint32_t word);

}  // namespace zelk::menu
