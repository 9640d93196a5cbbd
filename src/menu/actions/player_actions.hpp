// The player pages' actions that decide something: beginning a player's name entry, the gearing
// and its caption, keeping the edited key bindings, the two-way captions, the two colours, the
// key to learn, the controls screen's pages and the axes page's steps.
#pragma once

#include <cstdint>

#include "menu/actions/perform_action.hpp"

namespace zelk::menu::pages {

// The handler of the player pages' family of actions (the action says which).
Status player_page_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// AxisOpen's note of the axis opened.
void edit_axis(Owners& owners, std::uint8_t axis);

}  // namespace zelk::menu::pages
