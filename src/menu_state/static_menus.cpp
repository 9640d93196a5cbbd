#include "menu_state/static_menus.hpp"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "zelk/base/error.hpp"

namespace zelk::menu {

const std::array<std::uint16_t, menu_count + 1> menu_item_starts{
    0,   10,  13,  16,  22,  30,  35,  42,  46,  49,  52,  58,  64,  72,  84,  92,  104, 112, 124, 132,
    144, 149, 152, 154, 155, 157, 158, 170, 182, 194, 206, 218, 219, 220, 221, 222, 244, 245, 246, 247,
    251, 257, 258, 259, 260, 261, 262, 263, 267, 273, 282, 283, 288, 299, 310, 320, 330, 335, 337, 339,
    341, 343, 344, 345, 346, 348, 350, 358, 366, 367, 368, 377, 380, 381, 382, 383, 384, 385, 386, 391,
    396, 401, 406, 408, 420, 432, 464, 496, 518, 540, 541, 561, 566, 567, 568, 575, 581, 590, 597, 612};

namespace {

// Menus that show one definition list: each menu here takes the list of the first of its group.
struct SharedList {
    std::uint8_t first;
    std::array<std::uint8_t, 4> others;  // 0: none
};
constexpr SharedList shared_lists[] = {
    {13, {15, 17, 19, 0}}, {26, {27, 28, 29, 0}}, {31, {32, 33, 0, 0}}, {41, {92, 0, 0, 0}},
    {42, {43, 44, 45, 46}}, {57, {59, 64, 0, 0}},  {58, {60, 65, 0, 0}}, {61, {62, 63, 69, 0}},
    {72, {73, 74, 75, 76}},
};

std::uint8_t list_owner(std::uint8_t menu) {
    for (const SharedList& shared : shared_lists)
        for (const std::uint8_t other : shared.others)
            if (other != 0 && other == menu) return shared.first;
    return menu;
}

// The project's own layout of a menu's items: one column of rows under the title, the marker
// glyph at the box place and the text beside it.
struct ItemLayout {
    std::int32_t box_x, first_row, row_step, text_dx;
    std::uint8_t look, typeface_choice, lit_typeface_choice;
};
constexpr ItemLayout item_layout{260, 150, 30, 24, 1, 4, 1};

// Items whose skip flag starts set: (menu, item number).
constexpr std::array<std::uint8_t, 2> passed_over_items[] = {{6, 2}};

std::vector<ItemDef> build_list(std::uint8_t menu, std::size_t count) {
    std::vector<ItemDef> items(count);
    for (std::size_t k = 0; k < count; ++k) {
        ItemDef& item = items[k];
        const auto number = static_cast<std::uint32_t>(k + 1);
        item.value = number;
        const auto up = static_cast<std::uint32_t>(k == 0 ? count : k);
        const auto down = static_cast<std::uint32_t>(k + 1 == count ? 1 : k + 2);
        item.links[static_cast<std::size_t>(LinkSide::Up)] = {static_cast<std::uint32_t>(LinkKind::Item), up};
        item.links[static_cast<std::size_t>(LinkSide::Down)] = {static_cast<std::uint32_t>(LinkKind::Item), down};
        item.box_x = item_layout.box_x;
        item.box_y = item_layout.first_row + item_layout.row_step * static_cast<std::int32_t>(k);
        item.text_x = item.box_x + item_layout.text_dx;
        item.text_y = item.box_y;
        item.look = item_layout.look;
        item.typeface_choice = item_layout.typeface_choice;
        item.lit_typeface_choice = item_layout.lit_typeface_choice;
        item.decoration = {0, 0, 0, 0};
        for (const auto& [m, n] : passed_over_items)
            if (m == menu && n == number) item.passed_over = 1;
    }
    return items;
}

struct MenuTable {
    std::array<std::vector<ItemDef>, menu_count> lists;
    std::array<StaticMenu, menu_count> menus;
};

MenuTable build_menu_table() {
    MenuTable table;
    for (std::size_t m = 0; m < menu_count; ++m) {
        const auto menu = static_cast<std::uint8_t>(m);
        if (list_owner(menu) == menu)
            table.lists[m] = build_list(menu, menu_item_starts[m + 1] - menu_item_starts[m]);
    }
    for (std::size_t m = 0; m < menu_count; ++m) {
        const std::vector<ItemDef>& list = table.lists[list_owner(static_cast<std::uint8_t>(m))];
        table.menus[m] = {0, std::span<const ItemDef>(list)};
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
