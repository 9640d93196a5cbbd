// The small helpers: numbers and number rows, the column printer, marking an item.
#include <gtest/gtest.h>

#include "menu_drawing_rig.hpp"
#include "screens/menu_items/draw_helpers.hpp"

namespace zelk::screens {
namespace {

using test::TextRecord;

TEST(DrawHelpers, NumbersAndNumberRows) {
    {
        test::MenuDrawingRig rig;
        // A negative number is printed as a lone dash, without its digits, while zero is printed
        // as a digit.
        ASSERT_TRUE(draw_number(rig.context, -5, 10, 20));
        ASSERT_TRUE(draw_number(rig.context, 0, 10, 40));
        ASSERT_TRUE(draw_number(rig.context, 1207, 10, 60));
        EXPECT_EQ(rig.sink.texts(),
                  (std::vector<TextRecord>{{"-", 10, 20, 15}, {"0", 10, 40, 15}, {"1207", 10, 60, 15}}));
    }
    {
        test::MenuDrawingRig rig;
        // The four cells have fixed places at x 464, 533, 625 and 694. With both flags false, the
        // third and fourth show text 1402 in place of their numbers, which is why the rig's
        // lexicon has to reach that far.
        ASSERT_TRUE(draw_number_row(rig.context, {{1, 2, 3, 4}, false, false}, 90));
        EXPECT_EQ(rig.sink.texts(), (std::vector<TextRecord>{
                                        {"1", 464, 90, 15}, {"2", 533, 90, 15}, {"T1402", 625, 90, 15}, {"T1402", 694, 90, 15}}));
    }
    {
        test::MenuDrawingRig rig;
        // With both flags true the last two cells show their numbers, and -4 follows the same rule
        // as draw_number and becomes a dash.
        ASSERT_TRUE(draw_number_row(rig.context, {{1, 2, 3, -4}, true, true}, 90));
        EXPECT_EQ(rig.sink.texts(), (std::vector<TextRecord>{
                                        {"1", 464, 90, 15}, {"2", 533, 90, 15}, {"3", 625, 90, 15}, {"-", 694, 90, 15}}));
    }
}

TEST(DrawHelpers, StyledPrintersTypefaces) {
    struct Case {
        std::uint32_t style, a, b;
    };
    // The two printers differ only in the typeface a style picks: style 0 gives 15 in one and 16
    // in the other, and style 1 swaps them. Style 4 gives the same pair as style 0.
    for (const Case c : {Case{0, 15, 16}, Case{1, 16, 15}, Case{2, 48, 17}, Case{3, 14, 14}, Case{4, 15, 16}}) {
        SCOPED_TRACE(c.style);
        test::MenuDrawingRig rig;
        ASSERT_TRUE(print_id_styled_a(rig.context, c.style, 9, 5, 6));
        ASSERT_TRUE(print_id_styled_b(rig.context, c.style, 9, 7, 8));
        EXPECT_EQ(rig.sink.texts(), (std::vector<TextRecord>{{"T9", 5, 6, static_cast<int>(c.a)},
                                                             {"T9", 7, 8, static_cast<int>(c.b)}}));
    }
}

TEST(DrawHelpers, TheColumnPrinter) {
    test::MenuDrawingRig rig;
    // The caller gives only the text and the row; the column 444 and typeface 41 are the printer's
    // own.
    ASSERT_TRUE(print_id_column(rig.context, 9, 33));
    EXPECT_EQ(rig.sink.texts(), (std::vector<TextRecord>{{"T9", 444, 33, 41}}));
}

TEST(DrawHelpers, MarkingAMenuItem) {
    test::MenuDrawingRig rig;
    // Neither 0 nor 100 names a menu, and both are refused before an item is looked up.
    for (const std::uint32_t word : {0u, 100u}) {
        rig.menus->loop_store.write()->current_menu = word;
        const Status marked = mark_menu_item(*rig.menus, 1, true);
        ASSERT_FALSE(marked);
        EXPECT_EQ(marked.error().text, no_current_menu);
    }
    // Menu and item numbers count from 1 while the store counts from 0: current menu 1 is the
    // store's menu 0, and item 2 is items[1].
    rig.menus->loop_store.write()->current_menu = 1;
    const auto items = menu::menus_store::menu_items(rig.menus->menus_store, 0);
    // Marking writes two fields together: false gives typeface 51 and passed_over 1, true puts
    // back 42 and 0. The handles in items were taken beforehand and still see both writes.
    ASSERT_TRUE(mark_menu_item(*rig.menus, 2, false));
    EXPECT_EQ(items[1].read()->typeface, 51u);
    EXPECT_EQ(items[1].read()->passed_over, 1);
    ASSERT_TRUE(mark_menu_item(*rig.menus, 2, true));
    EXPECT_EQ(items[1].read()->typeface, 42u);
    EXPECT_EQ(items[1].read()->passed_over, 0);
    // As items count from 1, size() is the last valid number and size() + 1 is the first one
    // refused.
    const Status past = mark_menu_item(*rig.menus, static_cast<std::uint32_t>(items.size() + 1), true);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, menu::menus_store::item_past_end);
}

}  // namespace
}  // namespace zelk::screens
