/*
 * Gathers one menu's run-time records and its static definitions into a view that owns nothing, so
 * the store must outlive it, and looks things up in that view with bounds checks. A bad definition
 * index ends the program, while a bad item number comes back as an error.
 */
#include "menu_state/menu_shape.hpp"

#include <string>

#include <fmt/format.h>

namespace zelk::menu {

MenuShape menu_shape(MenusStore& store, std::uint16_t menu) {
    const StaticMenu& entry = static_menu(menu);
    return {menus_store::menu_items(store, menu), entry.items, entry.first_label};
}

const ItemDef& definition_in(const MenuShape& shape, const MenuItem& item) {
    if (item.index >= shape.definitions.size())
        panic(fmt::format("an item record past its menu's definitions: {}", item.index));
    return shape.definitions[item.index];
}

Result<InlineSection<MenuItem>*> item_in(const MenuShape& shape, std::uint32_t number) {
    if (number == 0) return Error::bad_input(std::string(menus_store::item_number_zero));
    if (number > shape.items.size()) return Error::bad_input(std::string(menus_store::item_past_end));
    return &shape.items[number - 1];
}

}  // namespace zelk::menu
