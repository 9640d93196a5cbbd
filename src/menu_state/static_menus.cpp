#include "menu_state/static_menus.hpp"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "menu_state/menu_catalogue.hpp"
#include "menu_state/menu_looks.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

const std::array<std::uint16_t, menu_count + 1> menu_item_starts{
    0,   10,  13,  16,  22,  30,  35,  42,  46,  49,  52,  58,  64,  72,  84,  92,  104, 112, 124, 132,
    144, 149, 152, 154, 155, 157, 158, 170, 182, 194, 206, 218, 219, 220, 221, 222, 244, 245, 246, 247,
    251, 257, 258, 259, 260, 261, 262, 263, 267, 273, 282, 283, 288, 299, 310, 320, 330, 335, 337, 339,
    341, 343, 344, 345, 346, 348, 350, 358, 366, 367, 368, 377, 380, 381, 382, 383, 384, 385, 386, 391,
    396, 401, 406, 408, 420, 432, 464, 496, 518, 540, 541, 561, 566, 567, 568, 575, 581, 590, 597, 612};

namespace {

// A menu's definitions: what the catalogue says its items do, with the places, texts and looks
// the menus' looks give them.
std::vector<ItemDef> build_list(const CatalogueMenu& entry) {
    std::vector<ItemDef> items = entry.items;
    const std::size_t count = std::size_t{menu_item_starts[entry.number + 1u]} - menu_item_starts[entry.number];
    if (items.size() != count)
        panic(fmt::format("menu {} has {} items in the catalogue and {} records", entry.number, items.size(), count));
    give_looks(entry.number, items);
    return items;
}

struct MenuTable {
    std::array<std::vector<ItemDef>, menu_count> lists;
    std::array<StaticMenu, menu_count> menus;
};

// A menu with the items and moves of another shows that menu's definitions (its run-time
// records are its own all the same), unless the menus' looks give it a row of its own: then it
// shows those items with its own texts and places.
MenuTable build_menu_table() {
    const std::vector<CatalogueMenu>& catalogue = menu_catalogue();
    MenuTable table;
    for (std::size_t m = 0; m < menu_count; ++m) {
        const CatalogueMenu& entry = catalogue[m];
        std::size_t list = m;
        while (catalogue[list].same_as) list = *catalogue[list].same_as;
        if (list != m && has_own_looks(static_cast<std::uint8_t>(m))) {
            CatalogueMenu own = catalogue[list];
            own.number = entry.number;
            table.lists[m] = build_list(own);
            list = m;
        } else if (list == m) {
            table.lists[m] = build_list(entry);
        }
        table.menus[m] = {entry.first_label, std::span<const ItemDef>(table.lists[list])};
    }
    return table;
}

}  // namespace

std::uint8_t typeface_slot(std::uint8_t choice) {
    if (choice >= typeface_slots.size())
        panic(fmt::format("a typeface choice past the typeface list: {}", choice));
    return typeface_slots[choice];
}

const StaticMenu& static_menu(std::uint32_t menu) {
    static const MenuTable table = build_menu_table();
    if (menu >= menu_count) panic(fmt::format("a menu number past the static menus: {}", menu));
    return table.menus[menu];
}

}  // namespace zelk::menu
