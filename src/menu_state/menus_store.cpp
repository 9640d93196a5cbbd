/*
 * Fills the store's item records from the static menus and gives bounds-checked access to them.
 * `build_menu_items` lays the records out menu after menu and `menu_items` later cuts one menu's
 * run out by the start table, so the two must agree on the order. Each record keeps its menu and
 * index, which lead back to its definition. The label area is built separately and is read and
 * written as one run of bytes. Item numbers and label offsets out of range come back as errors,
 * while tables that disagree stop the program.
 */
#include "menu_state/menus_store.hpp"

#include <fmt/format.h>

#include "menu_state/menu_looks.hpp"

namespace zelk::menu {

MenuItem item_from_definition(std::uint16_t menu, std::uint16_t index) {
    const StaticMenu& static_menu_record = static_menu(menu);
    if (index >= static_menu_record.items.size())
        panic(fmt::format("an item definition past menu {}'s list: {}", menu, index));
    const ItemDef& def = static_menu_record.items[index];
    MenuItem item;
    item.decoration = def.decoration;
    item.typeface = typeface_slot(def.typeface_choice);
    item.lit_typeface = typeface_slot(def.lit_typeface_choice);
    item.text = def.text;
    item.shift = 0;
    item.passed_over = def.passed_over;
    item.look = def.look;
    // `definition_of` finds its way back by these two, so they must stay as set here. The two flag
    // bytes are left at their default 0.
    item.menu = menu;
    item.index = index;
    return item;
}

void build_menu_items(MenusStore& store) {
    // Runs on across the menus, so a record's place is the item count of all menus before its own
    // plus k.
    std::size_t next = 0;
    for (std::uint16_t m = 0; m < menu_count; ++m) {
        const std::size_t count = static_menu(m).items.size();
        for (std::uint16_t k = 0; k < count; ++k) {
            if (next >= item_record_count) panic("more menu items than the menus store's 612 records");
            *store.items[next++].write() = item_from_definition(m, k);
        }
    }
    // A record left unfilled would keep its defaults and pass for item 0 of menu 0, so too few
    // items stop the program just as too many do.
    if (next != item_record_count) panic(fmt::format("the static menus fill {} of the 612 item records", next));
}

const ItemDef& definition_of(const MenuItem& item) {
    const StaticMenu& menu = static_menu(item.menu);
    if (item.index >= menu.items.size())
        panic(fmt::format("an item record past menu {}'s list: {}", item.menu, item.index));
    return menu.items[item.index];
}

void build_labels(MenusStore& store) {
    for (InlineSection<Image<label_size>>& label : store.labels) label.write()->set_u32(label_end_word, label_end);
    for (std::uint8_t m = 0; m < menu_count; ++m) {
        // The title takes bytes 0 to 15 only, so the end word set above at byte 16 stays.
        auto label = store.labels[static_menu(m).first_label].write();
        label->set_u32(0, static_cast<std::uint32_t>(title_x));
        label->set_u32(4, static_cast<std::uint32_t>(title_y));
        label->set_u32(8, title_typeface);
        label->set_u32(12, menu_title_text(m));
    }
}

namespace menus_store {

std::span<InlineSection<MenuItem>> menu_items(MenusStore& store, std::uint16_t menu) {
    if (menu >= menu_count) panic(fmt::format("a menu number past the start table: {}", menu));
    // A menu's items end where the next menu's start, so the table needs one entry more than there
    // are menus. Two equal starts give an empty span.
    const std::uint16_t start = menu_item_starts[menu], end = menu_item_starts[menu + 1u];
    if (end < start || end > item_record_count) panic(fmt::format("menu {}'s items out of the records", menu));
    return std::span(store.items).subspan(start, end - start);
}

Result<InlineSection<MenuItem>*> menu_item(MenusStore& store, std::uint16_t menu, std::uint32_t number) {
    const std::span<InlineSection<MenuItem>> items = menu_items(store, menu);
    if (number == 0) return Error::bad_input(std::string(item_number_zero));
    if (number > items.size()) return Error::bad_input(std::string(item_past_end));
    return &items[number - 1];
}

namespace {

// The last offset at which four bytes still fit: 101 × 20 − 4 = 2,016.
constexpr std::uint32_t last_label_word = label_count * label_size - 4;
constexpr std::size_t label_font_word = 8;
constexpr std::uint32_t last_font = 62;

}  // namespace

Result<std::uint32_t> read_label_word(MenusStore& store, std::uint32_t offset) {
    if (offset > last_label_word) return Error::bad_input(std::string(label_read_past));
    std::uint32_t word = 0;
    for (std::uint32_t k = 0; k < 4; ++k) {
        // Offset 18 reads bytes 18 and 19 of label 0 into the low half, then bytes 0 and 1 of
        // label 1 into the high half.
        const std::uint32_t at = offset + k;
        word |= std::uint32_t{store.labels[at / label_size].read()->u8(at % label_size)} << (8 * k);
    }
    return word;
}

Status write_label_word(MenusStore& store, std::uint32_t offset, std::uint32_t value) {
    if (offset > last_label_word) return Error::bad_input(std::string(label_write_past));
    for (std::uint32_t k = 0; k < 4; ++k) {
        // The bytes go in one at a time because the offset need not be a multiple of 4. Offset 10
        // puts the value's two low bytes into bits 16 to 31 of the word at 8 and its two high
        // bytes into the low half of the word at 12.
        const std::uint32_t at = offset + k;
        const std::size_t byte = at % label_size, word_start = byte / 4 * 4;
        auto label = store.labels[at / label_size].write();
        std::uint32_t word = label->u32(word_start);
        const std::uint32_t shift = 8 * (byte % 4);
        word = (word & ~(0xFFu << shift)) | ((value >> (8 * k)) & 0xFFu) << shift;
        // The font word is tested after each byte, not after the whole value. Writing 300 (0x12C)
        // at offset 8 over font 5 stores 44 first, which passes; the next byte would make 300, so
        // the write stops and the font stays 44.
        if (word_start == label_font_word && word > last_font) return Error::bad_input(std::string(label_font_no_font));
        label->set_u32(word_start, word);
    }
    return ok();
}

void put_item_value(InlineSection<MenuItem>& item, std::int32_t value) {
    item.write()->text = static_cast<std::uint32_t>(value);
}

Status set_item_value(MenusStore& store, std::uint32_t menu, std::uint32_t index, std::uint64_t value) {
    // Tested before the cast, which would turn 65,536 into menu 0, and before `menu_items`, which
    // would stop the program instead of returning an error.
    if (menu >= menu_count) return Error::bad_input(std::string(item_past_options));
    const std::span<InlineSection<MenuItem>> items = menu_items(store, static_cast<std::uint16_t>(menu));
    if (index >= items.size()) return Error::bad_input(std::string(item_past_options));
    auto item = items[index].write();
    item->text = static_cast<std::uint32_t>(value);
    // With the value 0x10200000007 the text is 7, the first flag 1 and the second flag 2.
    item->first_flag = static_cast<std::uint8_t>(value >> 40);
    item->second_flag = static_cast<std::uint8_t>(value >> 32);
    return ok();
}

}  // namespace menus_store

// The place in the list is the field number: field 8 starts at menu 10 and fields 18 to 20 at
// menus 96 to 98. No menu stands twice.
MenuNumbers initial_menu_numbers() {
    return {0,  1,  2,  3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 96, 97, 98, 20,
            21, 22, 23, 24, 26, 27, 28, 29, 30, 31, 32, 33, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,
            45, 46, 48, 49, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 63, 64, 65, 66, 67, 68, 69, 70,
            72, 73, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 93, 94, 95};
}

}  // namespace zelk::menu
