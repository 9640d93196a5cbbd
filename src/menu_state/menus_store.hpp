// The menus store: the 612 run-time item records, each in a borrow cell of its own, grouped by
// menu; the label area of 101 labels; and the menu-number field of each loop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "menu_state/static_menus.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::menu {

// A run-time item record: what screens and drawing programs change while the menus run. Links,
// places, numbers and actions are read from the static definition, reached through `menu` and
// `index`.
struct MenuItem {
    ItemDecoration decoration{};
    std::uint64_t typeface = 0;
    std::uint64_t lit_typeface = 0;
    std::uint32_t text = 0;  // the item value `put_item_value` writes
    std::uint8_t first_flag = 0, second_flag = 0;  // the value's flag bytes (`set_item_value`)
    std::int32_t shift = 0;
    std::uint8_t passed_over = 0;
    std::uint8_t look = 0;
    std::uint16_t menu = 0;
    std::uint16_t index = 0;
};

inline constexpr std::size_t label_count = 101;
inline constexpr std::size_t label_size = 20;

struct MenusStore {
    std::array<InlineSection<MenuItem>, item_record_count> items;
    std::array<InlineSection<Image<label_size>>, label_count> labels;
};

// The record built from definition `index` of menu `menu`.
MenuItem item_from_definition(std::uint16_t menu, std::uint16_t index);
// Every record in menu order, each from its definition.
void build_menu_items(MenusStore& store);

// A label: its x, y, typeface slot and text id, then the word that ends its list (-1).
inline constexpr std::size_t label_end_word = 16;
inline constexpr std::uint32_t label_end = 0xFFFFFFFF;
// The label area as the menus start: each menu's title label at its first label (menu_looks.hpp),
// every label a list of one ended by its end word; a label no menu starts at has no text.
void build_labels(MenusStore& store);

// The static definition a record was built from (a menu or index out of range stops the program).
const ItemDef& definition_of(const MenuItem& item);

namespace menus_store {

inline constexpr std::string_view item_number_zero = "item number 0: the original counts through all 32 bits";
inline constexpr std::string_view item_past_end = "an item past its menu's end";
inline constexpr std::string_view label_read_past = "a label read past the label lists";
inline constexpr std::string_view label_write_past = "a label write past the label lists";
inline constexpr std::string_view label_font_no_font = "a label's font set to a number that is no font";

// The label area's word at byte offset o (0..2,016), little-endian: byte o % 20 of label o / 20
// and on, so a word may straddle two labels.
Result<std::uint32_t> read_label_word(MenusStore& store, std::uint32_t offset);
// Stores the value's four bytes from offset o, low byte first, each through its label's cell. A
// byte that makes a label's font word (bytes 8..11) more than 62 stops the write there: the
// bytes before it stay stored.
Status write_label_word(MenusStore& store, std::uint32_t offset, std::uint32_t value);

// The records of menu m (99 or more stops the program).
std::span<InlineSection<MenuItem>> menu_items(MenusStore& store, std::uint16_t menu);
// Item n (from 1) of menu m.
Result<InlineSection<MenuItem>*> menu_item(MenusStore& store, std::uint16_t menu, std::uint32_t number);
// Sets the item's shown text id, nothing else.
void put_item_value(InlineSection<MenuItem>& item, std::int32_t value);

inline constexpr std::string_view item_past_options = "an item past the in-game options";
// Item `index` (from 0) of menu m (below 99) takes the value's low 32 bits, its first flag byte
// bits 40..47 and its second bits 32..39; a menu or index outside: `item_past_options`.
Status set_item_value(MenusStore& store, std::uint32_t menu, std::uint32_t index, std::uint64_t value);

}  // namespace menus_store

// The loops' menu-number fields, by field number (0..87).
using MenuNumbers = std::array<std::uint16_t, 88>;
inline constexpr std::size_t main_menu_field = 5;
MenuNumbers initial_menu_numbers();

}  // namespace zelk::menu
