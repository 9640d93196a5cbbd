// The arcade level choice's step over the owners (opcode 66): the box over a locked level on an
// 800 x 600 screen of the graphics owner, none over an open one or under the all-levels cheat.
#include <gtest/gtest.h>

#include "game_data/cheats_store.hpp"
#include "owners/access.hpp"
#include "screens/players/message_box.hpp"
#include "screens/steps/level_box_step.hpp"
#include "owner_screen.hpp"
#include "zelk/test/menu_screen.hpp"

namespace zelk::screens {
namespace level_box_step_test {

void set_cheats(Owners& owners, std::uint32_t bits) {
    system::owner::write(owners.players->cheats, [&](CheatWords& words) { words.bits = bits; });
}

TEST(LockedLevelBoxStep, TheBoxShowsOverALockedLevelOnly) {
    test::MenuScreenHarness h;
    Owners& owners = h.owners;
    test::OwnerScreen screen(owners, {box_measure_typeface, box_text_typeface});
    set_cheats(owners, 0);
    // The box's colours come from the screen picture's palette.
    owners.picture->gfx.palette[box_fill_colour] = 0x203040;
    owners.picture->gfx.palette[box_outline_colour] = 0xFFFFFF;
    // Levels 1..7 won, the eighth not: highlighted 9 stands for the eighth lock byte.
    owners.screens->arcade_store.write()->levels_won = {1, 1, 1, 1, 1, 1, 1, 0};
    struct Case {
        std::uint32_t highlighted;
        bool shown;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{7, false}, Case{8, false}, Case{9, true}}) {
        SCOPED_TRACE(c.highlighted);
        owners.screens->loop_store.write()->current_value = c.highlighted;
        const Status drawn = draw_locked_level_box(owners);
        ASSERT_TRUE(drawn) << drawn.error().text;
        if (c.shown) {
            EXPECT_TRUE(screen.lit_in(390, 410, 280, 300)) << "the box's middle";
            EXPECT_FALSE(screen.lit_in(0, 800, 0, 200)) << "nothing above the box";
        }
        EXPECT_EQ(screen.drawn_and_cleared(), c.shown);
    }
    // Highlighted 7 never shows it, whatever its lock byte.
    owners.screens->arcade_store.write()->levels_won = {};
    owners.screens->loop_store.write()->current_value = 7;
    ASSERT_TRUE(draw_locked_level_box(owners));
    EXPECT_FALSE(screen.drawn_and_cleared());
    owners.screens->loop_store.write()->current_value = 10;
    const Status past = draw_locked_level_box(owners);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, lock_past_table);
    EXPECT_FALSE(screen.drawn_and_cleared());
    // The all-levels cheat shows none, not even past the locks.
    set_cheats(owners, 1);
    for (const std::uint32_t highlighted : {0u, 3u, 9u, 10u}) {
        SCOPED_TRACE(highlighted);
        owners.screens->loop_store.write()->current_value = highlighted;
        ASSERT_TRUE(draw_locked_level_box(owners));
        EXPECT_FALSE(screen.drawn_and_cleared());
    }
}

}  // namespace level_box_step_test
}  // namespace zelk::screens
