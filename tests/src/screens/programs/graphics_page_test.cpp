// The graphics page's value column on the options menu's own items: the two item sets, the
// frame limit's text, the filters' values and items, and the first set's values.
#include <gtest/gtest.h>

#include "../menu_items/menu_drawing_rig.hpp"
#include "menu_state/static_menus.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/graphics_page/graphics_page.hpp"
#include "strings/language_text.hpp"

namespace zelk::screens::graphics_page {
namespace graphics_page_test {

// Counts from zero, as the menu store's lookups do, while the current menu in the loop store
// counts from one.
constexpr std::uint16_t graphics_menu = 90;

struct GraphicsRig : test::MenuDrawingRig {
    // One is added because 0 there means that no menu is current. Menu 90 is therefore stored as
    // 91.
    GraphicsRig() { menus->loop_store.write()->current_menu = graphics_menu + 1; }
    // Returns a copy of the item as it is now. After another call that changes items it must be
    // fetched again, and an earlier copy keeps its old values.
    menu::MenuItem item(std::uint32_t number) {
        return *(*menu::menus_store::menu_item(menus->menus_store, graphics_menu, number))->read();
    }
};

// Builds the expected text from the language table, so the tests do not depend on the wording: 60
// becomes "60 " followed by text 8395.
std::string fps(std::uint32_t n) {
    return std::to_string(n) + " " + language::added_text_of(nullptr, 8395);
}

TEST(GraphicsPage, FrameLimitTexts) {
    const std::string display = language::added_text_of(nullptr, 8394);
    struct Case {
        std::uint32_t limit;
        double hz;
        bool high;
        std::string text;
    };
    // Limit 62 reads as 60 and limit 1 has a text of its own. Limit 0 follows the display: at 144
    // Hz it shows 144 with the high rate on and half of that, 72, with it off. Refresh rates of 20
    // and 2000 are not used at all and fall back to 60, even with the high rate on.
    for (const Case& c : {Case{62, 60, false, fps(60)}, Case{1, 60, false, language::added_text_of(nullptr, 8393)},
                          Case{0, 144, false, display + " (" + fps(72) + ")"},
                          Case{0, 144, true, display + " (" + fps(144) + ")"},
                          Case{0, 20, true, display + " (" + fps(60) + ")"},
                          Case{0, 2000, true, display + " (" + fps(60) + ")"}}) {
        // A new rig for each case keeps the sink empty, so the count of one text below belongs to
        // this case alone.
        GraphicsRig rig;
        GraphicsValues values;
        values.frame_limit = c.limit;
        values.refresh_hz = c.hz;
        values.high_rate = c.high;
        ASSERT_TRUE(draw_frame_limit_value(rig.context, nullptr, values, 220));
        ASSERT_EQ(rig.sink.texts().size(), 1u);
        EXPECT_EQ(rig.sink.texts()[0].text, c.text) << c.limit << " " << c.hz;
        EXPECT_EQ(rig.sink.texts()[0].y, 220);
    }
}

TEST(GraphicsPage, FilterValuesLightOrDimTheirItems) {
    GraphicsRig rig;
    GraphicsValues values;
    // Asks for more than the device offers, so the smaller number is the one shown: 16 against 8
    // gives "8x". A sample count of 1 dims item 18, and nothing is drawn on its line.
    values.anisotropy = 16;
    values.device_anisotropy = 8;
    values.samples = 1;
    ASSERT_TRUE(draw_filter_values(rig.context, *rig.menus, nullptr, values));
    EXPECT_EQ(rig.item(17).typeface, 42u);
    EXPECT_EQ(rig.item(17).passed_over, 0);
    EXPECT_EQ(rig.item(18).typeface, 51u);
    EXPECT_EQ(rig.item(18).passed_over, 1);
    EXPECT_EQ(rig.sink.texts(), (std::vector<test::TextRecord>{{"8x", 465, 247, 41}}));

    // The sink keeps collecting across calls, so without this the "8x" from the first half would
    // still be among the texts.
    rig.sink.glyphs.clear();
    // The roles are swapped: item 17 is now dimmed, and item 18 is lit because 4 samples are asked
    // for, although the device's 1 makes its value read as off. Lighting follows the setting, the
    // text follows the device.
    values.anisotropy = 1;
    values.samples = 4;
    values.device_samples = 1;
    ASSERT_TRUE(draw_filter_values(rig.context, *rig.menus, nullptr, values));
    EXPECT_EQ(rig.item(17).typeface, 51u);
    EXPECT_EQ(rig.item(17).passed_over, 1);
    EXPECT_EQ(rig.item(18).typeface, 42u);
    const std::vector<test::TextRecord> off{{language::added_text_of(nullptr, 8235), 465, 274, 41}};
    EXPECT_EQ(rig.sink.texts(), off) << "nothing at line 247 for a dimmed item; a device below 2 shows off";
}

TEST(GraphicsPage, TheFiltersNeedTheirItems) {
    GraphicsRig rig;
    rig.menus->loop_store.write()->current_menu = 1;  // a menu of fewer items
    const std::size_t count = menu::menus_store::menu_items(rig.menus->menus_store, 0).size();
    // Guards the premise of the test: the filters' first item is number 17, and a menu that had it
    // would not give the expected error.
    ASSERT_LT(count, 17u);
    const Status drawn = draw_filter_values(rig.context, *rig.menus, nullptr, GraphicsValues{});
    ASSERT_FALSE(drawn.ok());
    EXPECT_EQ(drawn.error().text, menu::menus_store::item_past_end);
    // Zero means no current menu, which must be reported as such before any item is looked up.
    rig.menus->loop_store.write()->current_menu = 0;
    EXPECT_EQ(place_items(*rig.menus, false).error().text, screens::no_current_menu);
}

TEST(GraphicsPage, TheTwoItemSets) {
    GraphicsRig rig;
    ASSERT_TRUE(place_items(*rig.menus, true));
    // These items belong to the other set. Hiding one takes both an empty text number and the mark
    // that makes the selection pass over it.
    for (std::uint32_t n : {2u, 3u, 10u, 14u}) {
        EXPECT_EQ(rig.item(n).text, 0u) << n;
        EXPECT_EQ(rig.item(n).passed_over, 1) << n;
        EXPECT_EQ(rig.item(n).look, 0) << n;
    }
    EXPECT_EQ(rig.item(19).text, 8381u);
    EXPECT_EQ(rig.item(19).look, 1) << "a button without sprites in the layout keeps its look";
    EXPECT_EQ(rig.item(15).text, 910u);
    const menu::MenuItem frame_limit = rig.item(11);
    EXPECT_EQ(frame_limit.text, 8392u);
    EXPECT_EQ(frame_limit.passed_over, 0);
    // An item's place is its box line less its shift, so the shift is what moves the caption level
    // with its value, here one step below the first line.
    EXPECT_EQ(menu::definition_of(frame_limit).box_y - frame_limit.shift, first_line + line_step) << "on its value's line";

    // Run on the same rig on purpose: switching sets has to undo the first call, so items 2, 10
    // and 14 come back while item 11 is hidden in its turn.
    ASSERT_TRUE(place_items(*rig.menus, false));
    EXPECT_EQ(rig.item(2).text, 896u);
    EXPECT_EQ(rig.item(10).text, 909u);
    EXPECT_EQ(rig.item(10).passed_over, 0);
    EXPECT_EQ(rig.item(14).text, 8417u);
    EXPECT_EQ(menu::definition_of(rig.item(14)).box_y - rig.item(14).shift, first_line + line_step * 9) << "on its value's line";
    EXPECT_EQ(rig.item(11).text, 0u);
    EXPECT_EQ(rig.item(11).passed_over, 1);
    EXPECT_EQ(rig.item(19).text, 8668u);
}

TEST(GraphicsPage, FirstSetValuesDownTheColumn) {
    GraphicsRig rig;
    const FirstSetIds ids = first_set_value_ids({1, 0, 2}, {0, 1, 0, 1, 0});
    // Eight ids fill nine lines, because the screen mode is passed as text and takes the second
    // line. From 139 the lines go down in steps of 27 to 355.
    EXPECT_EQ(ids, (FirstSetIds{912, 913, 1391, 1389, 1390, 918, 916, 916}));
    ASSERT_TRUE(draw_first_set_values(rig.context, ids, "800x600"));
    const std::vector<test::TextRecord> expected{
        {"T912", 465, 139, 41},  {"800x600", 465, 166, 41}, {"T913", 465, 193, 41},
        {"T1391", 465, 220, 41}, {"T1389", 465, 247, 41},   {"T1390", 465, 274, 41},
        {"T918", 465, 301, 41},  {"T916", 465, 328, 41},    {"T916", 465, 355, 41}};
    EXPECT_EQ(rig.sink.texts(), expected);
    // Cleared so that the count at the end covers only the failing call.
    rig.sink.glyphs.clear();
    // The overlong text is the second value, so the failure comes after one value has been drawn
    // and ends the column there.
    const Status long_mode = draw_first_set_values(rig.context, ids, std::string(1024, 'a'));
    ASSERT_FALSE(long_mode.ok());
    EXPECT_EQ(long_mode.error().text, "a text past its buffer");
    EXPECT_EQ(rig.sink.texts().size(), 1u) << "the first value stays drawn";
}

}  // namespace graphics_page_test
}  // namespace zelk::screens::graphics_page
