// The save-code page as the options menu's action runs it: the page's error is the action's. The
// page sits above the menus (it reads the run's switches), so the run entry hands it over once,
// before the front end starts.
#pragma once

#include <cstdint>

#include "menu/actions/perform_action.hpp"

namespace zelk::menu::pages {

using SaveCodePage = Status (*)(Owners& owners);
// Also what tests set; none: the action is refused.
void set_save_code_page(SaveCodePage page);

Status save_code_page(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

}  // namespace zelk::menu::pages
