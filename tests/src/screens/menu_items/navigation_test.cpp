// Moving along the items' links: passed-over items, rings without an end, actions, the page
// turner and the quiet sideways moves; the screenshot key without a screen.
#include <gtest/gtest.h>

#include <vector>

#include "menu/loops/loop_table.hpp"
#include "menu/screen/item_navigation.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu_state/menu_flags.hpp"
#include "zelk/test/menu_screen.hpp"

namespace zelk::menu {
namespace {

// A synthetic menu of n items, each linked down to `down[k]` (kind 2) unless `actions` says
// kind 1; `passed` marks the items passed over.
struct LinkedMenu {
    // Items are numbered from 1 in these tests, while the vectors and `index` count from 0. Each
    // definition's value is its item number, so a test can compare `current_value` after a move
    // directly with the number of the item it expects.
    LinkedMenu(std::size_t n) : definitions(n), items(n) {
        for (std::size_t k = 0; k < n; ++k) {
            definitions[k].value = static_cast<std::uint32_t>(k + 1);
            items[k].write()->index = static_cast<std::uint16_t>(k);
        }
    }
    // `from` is an item number, so 0 is not allowed: the subtraction would index far outside the
    // definitions. A side that is not set here keeps the default link, which leads nowhere.
    void link(std::size_t from, LinkSide side, ItemLink link) { definitions[from - 1].links[static_cast<std::size_t>(side)] = link; }
    void pass_over(std::size_t item) { items[item - 1].write()->passed_over = 1; }
    // Built anew for each move, so links and marks changed between two moves of one test are seen
    // by the second.
    MenuShape shape() { return {items, definitions, 0}; }
    std::vector<ItemDef> definitions;
    std::vector<InlineSection<MenuItem>> items;
};

constexpr ItemLink to(std::uint32_t item) {
    return {2, item};
}

struct Moved {
    Status result;
    std::uint32_t current;
};
// Writes the starting item itself, so a move does not depend on where the one before ended. The
// value is read back after the move whether it succeeded or not, which lets a test check that a
// refused move left the choice alone.
Moved move_from(test::MenuScreenHarness& h, LinkedMenu& menu, std::uint32_t from, MoveDirection direction) {
    h.menu.loop_store.write()->current_value = from;
    Status result = follow_item_link_in(h.context, menu.shape(), direction);
    return {std::move(result), h.menu.loop_store.read()->current_value};
}

TEST(ItemLinks, DownPassesOverMarkedItems) {
    test::MenuScreenHarness h;
    LinkedMenu menu(5);
    // k % 5 + 1 closes the ring: 4 leads to 5, and 5 leads back to 1.
    for (std::uint32_t k = 1; k <= 5; ++k) menu.link(k, LinkSide::Down, to(k % 5 + 1));
    // The move from 5 reaches 1 first, finds it marked and goes on along item 1's own Down link to
    // 2.
    menu.pass_over(1);
    {
        SCOPED_TRACE("down from the last item wraps to the first not passed over");
        const Moved moved = move_from(h, menu, 5, MoveDirection::Down);
        ASSERT_TRUE(moved.result);
        EXPECT_EQ(moved.current, 2u);
    }
    // With items 1 to 4 marked, the walk from 1 goes through 2, 3 and 4 and stops on 5. The mark
    // on item 1 does not matter here, since it is where the move starts.
    menu.pass_over(2);
    menu.pass_over(3);
    menu.pass_over(4);
    {
        SCOPED_TRACE("three passed-over items in one move");
        // The harness goes on recording over both moves. Emptied here, the list shows that a move
        // over four links plays one sound, not one for each link.
        h.taken.clear();
        const Moved moved = move_from(h, menu, 1, MoveDirection::Down);
        ASSERT_TRUE(moved.result);
        EXPECT_EQ(moved.current, 5u);
        EXPECT_EQ(h.taken, (std::vector<std::string>{"sound 1"}));
    }
}

TEST(ItemLinks, WalksThatFindNoItem) {
    {
        SCOPED_TRACE("a ring of 257 passed-over links");
        test::MenuScreenHarness h;
        LinkedMenu menu(258);
        menu.link(1, LinkSide::Down, to(2));
        // Items 2 to 258 are the 257 marked ones, and the last leads back to 2 rather than to 1.
        // The walk therefore cannot come back to its start, and only a limit on its length ends
        // it. The refusal leaves the choice on item 1 and plays no sound.
        for (std::uint32_t k = 2; k <= 258; ++k) {
            menu.pass_over(k);
            menu.link(k, LinkSide::Down, to(k == 258 ? 2 : k + 1));
        }
        const Moved moved = move_from(h, menu, 1, MoveDirection::Down);
        ASSERT_FALSE(moved.result);
        EXPECT_EQ(moved.result.error().text, nothing_but_passed_over);
        EXPECT_EQ(moved.current, 1u);
        EXPECT_TRUE(h.taken.empty());
    }
    {
        SCOPED_TRACE("a passed-over item whose link is an action");
        test::MenuScreenHarness h;
        LinkedMenu menu(3);
        menu.link(1, LinkSide::Down, to(2));
        menu.pass_over(2);
        // The walk has to go on from marked item 2, but its link is of kind 1 and has 0 in the
        // item's place. The expected refusal is that of an item lookup, not
        // `nothing_but_passed_over`.
        menu.link(2, LinkSide::Down, {1, 0});
        const Moved moved = move_from(h, menu, 1, MoveDirection::Down);
        ASSERT_FALSE(moved.result);
        EXPECT_EQ(moved.result.error().text, menus_store::item_past_end);
    }
    {
        SCOPED_TRACE("no current menu");
        test::MenuScreenHarness h;
        // `current_menu` holds the menu's number plus one, so 0 means that no menu is open. This
        // case calls `follow_item_link`, which has to find the menu itself, where the other cases
        // hand in a shape.
        h.menu.loop_store.write()->current_menu = 0;
        const Status moved = follow_item_link(h.context, MoveDirection::Down);
        ASSERT_FALSE(moved);
        EXPECT_EQ(moved.error().text, no_current_menu);
    }
}

TEST(ItemLinks, PagesTurnOnTheSecondPressOfADirection) {
    test::MenuScreenHarness h;
    // The single item has no links, so a sideways press can change nothing but the page.
    LinkedMenu menu(1);
    h.menu.draw_store.write()->paging = 1;
    *h.menu.page_turner.write() = {3, 2, -1, 2};
    ASSERT_TRUE(move_from(h, menu, 1, MoveDirection::Right).result);
    EXPECT_EQ(h.menu.page_turner.read()->page, 2);
    EXPECT_EQ(h.menu.page_turner.read()->last_direction, 1);
    EXPECT_EQ(h.menu.page_turner.read()->last_step, 0);
    // The second Right in a row turns the page: from 2, the last of pages 0 to 2, it wraps to 0.
    ASSERT_TRUE(move_from(h, menu, 1, MoveDirection::Right).result);
    EXPECT_EQ(h.menu.page_turner.read()->page, 0);
    // Back: the first press only turns the direction, then the pages go back past 0.
    ASSERT_TRUE(move_from(h, menu, 1, MoveDirection::Left).result);
    EXPECT_EQ(h.menu.page_turner.read()->page, 0);
    // `last_step` does not tell whether a page turned: it is 0 after the first Right and -1 after
    // the first Left, and the page stayed in both cases.
    EXPECT_EQ(h.menu.page_turner.read()->last_step, -1);
    ASSERT_TRUE(move_from(h, menu, 1, MoveDirection::Left).result);
    EXPECT_EQ(h.menu.page_turner.read()->page, 2);
    // Without the paging switch nothing turns.
    h.menu.draw_store.write()->paging = 0;
    // This is a third Left in a row, which would go from page 2 to page 1 if paging were still on.
    ASSERT_TRUE(move_from(h, menu, 1, MoveDirection::Left).result);
    EXPECT_EQ(h.menu.page_turner.read()->page, 2);
}

TEST(ItemLinks, QuietSidewaysMovesSilenceOnlySidewaysMoves) {
    for (const std::uint8_t quiet : {0, 1}) {
        SCOPED_TRACE(quiet);
        test::MenuScreenHarness h;
        set_menu_flag(MenuFlag::FlowByte13, h.menu, quiet);
        LinkedMenu menu(2);
        menu.link(1, LinkSide::Right, {1, 0});
        // The recorded "action 260" is made of the first two values, low one first: 4 + 1 * 256 =
        // 260.
        menu.definitions[0].link_actions[static_cast<std::size_t>(LinkSide::Right)] = {4, 1, 0};
        menu.link(1, LinkSide::Down, to(2));
        ASSERT_TRUE(move_from(h, menu, 1, MoveDirection::Right).result);
        ASSERT_TRUE(move_from(h, menu, 1, MoveDirection::Down).result);
        std::vector<std::string> expected{"action 260", "sound 1"};
        // Without the flag the list is the sound of Right, its action, then the sound of Down.
        // With it only the first entry goes: the action still runs, and Down still sounds.
        if (quiet == 0) expected.insert(expected.begin(), "sound 1");
        EXPECT_EQ(h.taken, expected);
    }
}

TEST(ItemLinks, ALinkToNothingMovesNothingAndIsSilent) {
    test::MenuScreenHarness h;
    LinkedMenu menu(2);
    // Item 2's Up link was never set. Such a press counts as a success, not as a refusal, so a
    // caller cannot tell from the status that nothing moved.
    const Moved moved = move_from(h, menu, 2, MoveDirection::Up);
    ASSERT_TRUE(moved.result);
    EXPECT_EQ(moved.current, 2u);
    EXPECT_TRUE(h.taken.empty());
}

TEST(MenuScreenshot, WithoutAScreenNothingIsWritten) {
    test::MenuScreenHarness h;
    // Pressing the key while no screen is open is not an error, so the status is good.
    EXPECT_TRUE(menu_screenshot(h.owners));
}

// A screen opened for the first time in a run takes its first item: the options menu's first
// Down goes to its second (a remembered 0 named no item, and the move failed).
TEST(ItemLinks, AScreenThatRemembersNothingOpensOnItsFirstItem) {
    test::MenuScreenHarness h;
    const LoopDescriptor& options = loop_descriptor(38);
    h.menu.loop_store.write()->current_menu = 50;  // menu 49, the options menu
    // The move below starts from the choice that this call puts in place, and it follows the links
    // of the real menu named by `current_menu`, not those of a synthetic one.
    restore_choice(options, h.context);
    EXPECT_EQ(h.menu.loop_store.read()->current_value, 1u);
    ASSERT_TRUE(follow_item_link(h.context, MoveDirection::Down));
    EXPECT_EQ(h.menu.loop_store.read()->current_value, 2u);
}

}  // namespace
}  // namespace zelk::menu
