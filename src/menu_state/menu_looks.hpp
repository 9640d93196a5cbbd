// The menus' look, the project's own data: where every item of the 99 menus stands on the
// 800 x 600 menu picture, its text, look, typefaces and decoration, and each menu's title label.
// The table is menu_looks.cpp: a row for each menu with a list of its own (or menus that look
// alike) with its flow, its place and its items' text keys, and a title key for every menu. The
// texts are added texts (zelk_core's english.cpp, mostly its table "menus"), so that the menus
// read the same in every game folder: a word is changed there, a place in the row.
#pragma once

#include <cstdint>
#include <span>

#include "menu_state/static_menus.hpp"

namespace zelk::menu {

// The typeface choices of the items (of the typeface list of static_menus.hpp): names in a column
// end at their x (slot 42), names in a row are centred on it (slot 40), an item that starts passed
// over is dimmed (slot 51). The lit item's pulse blends towards a slot of the same alignment (39
// for a column, 37 for a row): half the pulse draws with the lit slot's own alignment.
inline constexpr std::uint8_t column_face_choice = 5, row_face_choice = 4, dimmed_face_choice = 11;
inline constexpr std::uint8_t column_lit_choice = 3, row_lit_choice = 1;

// The title label of every menu: centred on the title band in slot 43.
inline constexpr std::int32_t title_x = 400, title_y = 48;
inline constexpr std::uint32_t title_typeface = 43;

// Whether menu m has a row of its own in the table (a menu with another's items may look its own way).
bool has_own_looks(std::uint8_t menu);

// Gives the definitions of menu m (the catalogue's items of a menu that has its own list) their
// places, texts, looks, typefaces and decorations; a menu without a row in the table, or a row
// whose text count differs from the items', stops the program (the table is the program's own).
void give_looks(std::uint8_t menu, std::span<ItemDef> items);

// The text id of menu m's title.
std::uint32_t menu_title_text(std::uint8_t menu);

}  // namespace zelk::menu
