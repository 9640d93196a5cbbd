// Moving through a menu screen's items: a direction follows the current item's link in its slot,
// passing over items marked so, turning a paging menu's page on sideways moves, or running the
// link's action; and the screenshot key's file of the screen as it stands.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/screen/screen_world.hpp"
#include "menu_state/menu_shape.hpp"

namespace zelk::menu {

inline constexpr std::string_view no_current_menu = "no current menu";
inline constexpr std::string_view nothing_but_passed_over = "no item that is not passed over along this link";

// The link slot a direction reads: Up and Down their own, Right the fourth, Left the third.
LinkSide link_slot(MoveDirection direction);

// The menu is the menus record's current menu (its word less one).
Status follow_item_link(LoopContext& context, MoveDirection direction);
// The same over a menu's shape (the sound and the action through the screen world).
Status follow_item_link_in(LoopContext& context, const MenuShape& shape, MoveDirection direction);

// No screen open: nothing. Else the screen is locked (if it is not yet), written as the next
// screenshot file and unlocked again if this locked it; a lock that fails ends quietly.
Status menu_screenshot(Owners& owners);

}  // namespace zelk::menu
