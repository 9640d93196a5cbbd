// The menu loops' item entries: their packed places, and the value accessor over the menu state.
#include "race/settings/menu_items.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace zelk::race::settings_copy {
namespace {

// Gives the address of the table's own entry, or nullptr for an unknown loop. The entry must be
// taken by reference, since the address of a copy would dangle after the return.
const LoopItems* items_of(std::string_view loop) {
    for (const LoopItems& items : loop_items)
        if (items.loop == loop) return &items;
    return nullptr;
}

TEST(MenuItems, PlacesAndValuesOfTheThreeLoops) {
    const LoopItems* results = items_of("time_trial_results_loop");
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->positions[0], 0x006C0000u);  // (108, 0)
    EXPECT_EQ(results->list_byte, 48176u);
    EXPECT_FALSE(items_of("start_rally_loop")->list_byte.has_value());
    EXPECT_EQ(items_of("some_other_loop"), nullptr);

    std::vector<std::uint8_t> state(48180, 0xEE);
    for (const LoopItems& items : loop_items) {
        // With the state filled with 0xEE, a write wider than 16 bits shows up: 0x1234 stored as
        // 32 bits would change the byte after the value's two.
        ASSERT_TRUE(set_item_value(state, items, 0x1234));
        EXPECT_EQ(item_value(state, items), 0x1234) << items.loop;
        EXPECT_EQ(state[items.value_byte + 2], 0xEE) << items.loop;  // a 16-bit value alone
    }
    // This state ends before the results loop's value does, so the read gives nothing and the
    // write reports false.
    std::vector<std::uint8_t> short_state(42571);
    EXPECT_FALSE(item_value(short_state, *results).has_value());
    EXPECT_FALSE(set_item_value(short_state, *results, 1));
}

}  // namespace
}  // namespace zelk::race::settings_copy
