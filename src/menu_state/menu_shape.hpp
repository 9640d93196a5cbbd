// One menu as its drawing and its moves see it: its run-time item records, the definitions they
// name by index, and its label list.
#pragma once

#include <cstdint>
#include <span>

#include "menu_state/menus_store.hpp"

namespace zelk::menu {

struct MenuShape {
    std::span<InlineSection<MenuItem>> items;
    std::span<const ItemDef> definitions;
    std::uint32_t label_list = 0;
};

// Menu m of the store and the static menus (99 or more stops the program).
MenuShape menu_shape(MenusStore& store, std::uint16_t menu);
// The definition an item names (an index past the menu's definitions stops the program).
const ItemDef& definition_in(const MenuShape& shape, const MenuItem& item);
// Item n (from 1): 0 is "item number 0: ...", past the menu's items "an item past its menu's end".
Result<InlineSection<MenuItem>*> item_in(const MenuShape& shape, std::uint32_t number);

}  // namespace zelk::menu
