// Loop step `check_cheat_name`: the fourth player's name looked up in the cheat list on every
// frame of that player's details page.
#pragma once

#include "menu/loops/loop_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

// A match sets its cheat bit, plays menu sound 8 and applies the cheats; always Ok(false).
Result<bool> check_cheat_name(LoopContext& context);

}  // namespace zelk::menu
