// The executor of the 161 menu actions: one table, by action number, of the handler each action
// runs and the constant it runs with (menu_state/menu_actions.inc). An action carries out what it
// says to completion (some run a whole nested screen, an event or a race first) and returns.
#pragma once

#include <cstdint>

#include "menu/loops/loop_context.hpp"
#include "menu_state/menu_action.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

// What every handler takes: the screen's loop context, the action and its row's constant.
using ActionHandler = Status (*)(LoopContext&, const MenuAction&, std::uint32_t constant);

// Carries out the action of a packed word (bits 24..31 change nothing); a word that names no
// action is refused. Errors are the action's own refusals (BadInput) or those of what it calls.
Status perform_action(LoopContext& screen, std::uint32_t word);

// The handler of an action, as the table holds it.
ActionHandler action_handler(ActionId id);

}  // namespace zelk::menu
