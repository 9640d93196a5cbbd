// The save-code page as the options menu's action runs it: the page's error is the action's.
#pragma once

#include <cstdint>

#include "menu/actions/perform_action.hpp"

namespace zelk::menu::pages {

Status save_code_page(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

}  // namespace zelk::menu::pages
