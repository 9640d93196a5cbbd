// The menu catalogue: what the items of the 99 static menus do. Each menu is one line of the
// catalogue's notation (menu_catalogue.inc) that says which loops show it, its item count and
// first label, how the four moves go from item to item, and for each item the action its pick
// runs, the actions of its action links, whether its pick keeps the screen and whether it starts
// passed over. One reader expands every line into item definitions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "menu_state/static_menus.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

struct CatalogueMenu {
    std::uint8_t number = 0;
    std::string loops;  // the loop names as the line gives them, or "no loop"
    std::uint8_t first_label = 0;
    // Another menu whose items and moves this one has ("items and moves as menu N").
    std::optional<std::uint8_t> same_as;
    // The items with their values, actions, links, pick kinds and skip flags (the rest of each
    // definition, places and looks, is left as a default ItemDef has it).
    std::vector<ItemDef> items;
};

// The menus of the lines, in order; line k must be menu k. A line that does not read is refused
// with the menu's number and what is wrong.
Result<std::vector<CatalogueMenu>> read_menu_catalogue(std::span<const std::string_view> lines);
// The program's catalogue, read once (a line of its own that does not read stops the program).
const std::vector<CatalogueMenu>& menu_catalogue();

}  // namespace zelk::menu
