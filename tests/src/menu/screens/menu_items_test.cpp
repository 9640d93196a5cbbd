// The run-time item records built from the static menus, the item lookups and the loops'
// menu-number fields.
#include <gtest/gtest.h>

#include "zelk/test/menu_screen.hpp"

#include "menu_state/menu_owner.hpp"
#include "menu_state/menus_store.hpp"
#include "menu_state/static_menus.hpp"

namespace zelk::menu {
namespace {

// Builds a menu owner and holds its run-time item records against the static definitions they come
// from. The records of all menus lie in one flat array, and `menu_item_starts` cuts it into a
// stretch for each menu, which `menu_items` hands out as a span. `menu_items` and `set_item_value`
// count positions from 0, while `menu_item` counts item numbers from 1, so the same record goes by
// two numbers. The last test leaves the owner aside and checks which menu each numbered field
// starts with.
TEST(MenuItems, EveryDefinitionHasItsOwnRecordInMenuOrder) {
    const auto owner = build_menu_owner();
    // Runs on from menu to menu without a reset, so the address check below also proves that the
    // stretches follow each other with no gap and no overlap.
    std::size_t next = 0;
    for (std::uint16_t m = 0; m < menu_count; ++m) {
        const auto items = menus_store::menu_items(owner->menus_store, m);
        ASSERT_EQ(items.size(), static_menu(m).items.size()) << "menu " << m;
        // The last menu reads entry m + 1 as well, so the start table needs a closing entry after
        // its last menu.
        ASSERT_EQ(items.size(), std::size_t{menu_item_starts[m + 1u]} - menu_item_starts[m]) << "menu " << m;
        for (std::size_t k = 0; k < items.size(); ++k, ++next) {
            const MenuItem item = *items[k].read();
            ASSERT_EQ(&items[k], &owner->menus_store.items[next]);
            EXPECT_EQ(item.menu, m);
            EXPECT_EQ(item.index, k);
            // Definition values count from 1 and indexes from 0: the record at k = 0 belongs to
            // value 1.
            EXPECT_EQ(definition_of(item).value, k + 1) << "menu " << m << " item " << k;
        }
    }
    EXPECT_EQ(next, item_record_count);
    EXPECT_EQ(menus_store::menu_items(owner->menus_store, 98).size(), 15u);
    // Menu 98 has 15 records from 597 on, so they are records 597 to 611.
    EXPECT_EQ(&menus_store::menu_items(owner->menus_store, 98).front(), &owner->menus_store.items[597]);
}

TEST(MenuItems, TypefaceChoicesNameTheirSlots) {
    const std::uint8_t slots[] = {36, 37, 38, 39, 40, 42, 43, 45, 46, 47, 48, 51};
    // The slots rise with the choice but leave out 41, 44, 49 and 50, so a slot can't be had by
    // adding 36 to the choice.
    for (std::uint8_t n = 0; n < 12; ++n) EXPECT_EQ(typeface_slot(n), slots[n]) << "choice " << int(n);
    const auto owner = build_menu_owner();
    const MenuItem first = *owner->menus_store.items[0].read();
    const ItemDef& def = definition_of(first);
    EXPECT_EQ(first.typeface, typeface_slot(def.typeface_choice));
    EXPECT_EQ(first.lit_typeface, typeface_slot(def.lit_typeface_choice));
    EXPECT_EQ(first.look, def.look);
    EXPECT_EQ(first.decoration, def.decoration);
}

TEST(MenuItems, MenusSharingADefinitionListKeepRecordsOfTheirOwn) {
    const auto owner = build_menu_owner();
    EXPECT_EQ(static_menu(13).items.data(), static_menu(15).items.data());
    // Item number 2 is the second item, which is why the definition beside it below is `items[1]`.
    auto item = menus_store::menu_item(owner->menus_store, 13, 2);
    ASSERT_TRUE(item.ok());
    menus_store::put_item_value(**item, 4321);
    EXPECT_EQ((*item)->read()->text, 4321u);
    EXPECT_EQ((*menus_store::menu_item(owner->menus_store, 15, 2))->read()->text, static_menu(15).items[1].text);
    EXPECT_EQ((*menus_store::menu_item(owner->menus_store, 6, 2))->read()->passed_over, 1)
        << "the arcade level menu's second item starts passed over";
}

TEST(MenuItems, AnItemValueCarriesItsTwoFlagBytes) {
    const auto owner = build_menu_owner();
    // The low 32 bits, 0x12345678, become the text; above them 0xCD lies in bits 32 to 39 and 0xAB
    // in bits 40 to 47.
    ASSERT_TRUE(menus_store::set_item_value(owner->menus_store, 98, 14, 0xAB'CD'12345678u).ok());
    const MenuItem item = *menus_store::menu_items(owner->menus_store, 98)[14].read();
    EXPECT_EQ(item.text, 0x12345678u);
    EXPECT_EQ(item.first_flag, 0xAB) << "bits 40 to 47";
    EXPECT_EQ(item.second_flag, 0xCD) << "bits 32 to 39";
    // Position 14 is the last of menu 98's 15 items, so 15 is the first one refused. Menu 99 gets
    // the same error as a returned value, whereas `menu_items` ends the program for it.
    EXPECT_EQ(menus_store::set_item_value(owner->menus_store, 98, 15, 1).error().text, menus_store::item_past_options);
    EXPECT_EQ(menus_store::set_item_value(owner->menus_store, 99, 0, 1).error().text, menus_store::item_past_options);
    EXPECT_EQ(menus_store::menu_items(owner->menus_store, 98)[14].read()->text, 0x12345678u);
}

TEST(MenuItems, ItemNumbersOutsideTheirMenuAreRefused) {
    const auto owner = build_menu_owner();
    auto item = menus_store::menu_item(owner->menus_store, 0, 10);
    ASSERT_TRUE(item.ok());
    EXPECT_EQ(*item, &owner->menus_store.items[9]);
    const auto past = menus_store::menu_item(owner->menus_store, 0, 11);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "an item past its menu's end");
    const auto zero = menus_store::menu_item(owner->menus_store, 0, 0);
    ASSERT_FALSE(zero.ok());
    EXPECT_EQ(zero.error().text, "item number 0: the original counts through all 32 bits");
    EXPECT_DEATH(test::as_game_thread([&] { (void)menus_store::menu_items(owner->menus_store, 99); }),
                 "past the start table");
}

TEST(MenuNumbers, TheFieldsStartAsTheLoopsShowThem) {
    const MenuNumbers numbers = initial_menu_numbers();
    struct Field {
        std::size_t field;
        std::uint16_t menu;
    };
    // Field and menu numbers drift apart: field 5 holds menu 5, field 8 holds menu 10, and field
    // 18 holds 96 while field 21 holds 20. No fixed offset turns one into the other.
    const Field fields[] = {{0, 0}, {5, 5}, {8, 10}, {18, 96}, {20, 98}, {21, 20}, {34, 35}, {46, 48},
                            {58, 63}, {66, 72}, {68, 75}, {82, 89}, {85, 93}, {87, 95}};
    for (const Field& f : fields) EXPECT_EQ(numbers[f.field], f.menu) << "field " << f.field;
    // The menus no loop shows.
    for (const std::uint16_t unshown : {8, 9, 25, 34, 47, 50, 61, 62, 71, 74, 92})
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), unshown), 0) << "menu " << unshown;
}

}  // namespace
}  // namespace zelk::menu
