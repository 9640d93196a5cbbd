// The advanced options screen's step in a game folder of the test's own, with the switches of
// its var\tov.cfg read as the start-up reads them: both pages' items and labels, the rows' value
// texts down the column, and the renderer row's three cases.
#include "screens/steps/advanced_options_step.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "../../install/in_folder.hpp"
#include "menu/actions/advanced_page.hpp"
#include "menu_state/menus_store.hpp"
#include "menu_state/process_values.hpp"
#include "page_drawing_rig.hpp"
#include "screens/advanced_page/advanced_items.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "settings/read_settings.hpp"
#include "strings/language_text.hpp"
#include "system/start/key_homes.hpp"
#include "zelk/core/options/advanced.hpp"

namespace zelk::test {
namespace advanced_options_step_test {

namespace ap = screens::advanced_page;

// The menu's own number; `current_menu` holds it plus one, as the set-up below does.
constexpr std::uint16_t advanced_menu = 98;

// Expected texts are looked up by number instead of being spelled out, so a change of wording does
// not break the tests.
std::string added(strings::TextId id) {
    return language::added_text_of(nullptr, id);
}

class AdvancedOptionsStep : public InFolder {
  protected:
    // The base class comes first because it makes the folder that `dir` names. The key homes are
    // those of the rig's owners, so the file's switches land where the step reads them. The kept
    // advanced values are dropped after the reading, so none from an earlier test is shown.
    void SetUp() override {
        InFolder::SetUp();
        settings::keep_key_homes(settings::owners_key_homes(*rig.owners));
        std::filesystem::create_directories(dir.path() / "var");
        dir.write("var/tov.cfg", "framecounter=1\nnofmv=1\nusesavegamekeys=1\n");
        ASSERT_TRUE(settings::read_settings_text(scratch, settings::owners_key_homes(*rig.owners).write,
                                                 [](std::string_view, std::string_view) {}));
        settings::discard_advanced_values();
        rig.owners->screens->loop_store.write()->current_menu = advanced_menu + 1;
    }
    // The key homes were made from the rig's owners, which end with the fixture, so they are
    // replaced by empty ones here. Page and kept values are reset too, because they live outside
    // the fixture and would reach the next test.
    void TearDown() override {
        menu::advanced_page().store(0);
        settings::discard_advanced_values();
        settings::keep_key_homes({});
        InFolder::TearDown();
    }
    // Returns a copy of the item as it is now, so it must be called after the step. The lookup is
    // not checked, so the number must exist in the menu.
    menu::MenuItem item(std::uint32_t number) {
        return *(*menu::menus_store::menu_item(rig.owners->screens->menus_store, advanced_menu, number))->read();
    }
    // The page is chosen before the step, which reads it, and the sink is emptied so that the
    // texts returned come from this run alone.
    std::vector<TextRecord> run(bool second_page) {
        menu::advanced_page().store(second_page ? 1 : 0);
        rig.sink.glyphs.clear();
        const Status set = screens::steps::set_advanced_option_items_on(*rig.owners, rig.context);
        EXPECT_TRUE(set) << set.error().text;
        return rig.sink.texts();
    }

    PageDrawingRig rig;
};

TEST_F(AdvancedOptionsStep, TheFirstPageShowsSixRowsAndTheirValues) {
    const std::vector<TextRecord> texts = run(false);
    // The first page's rows 0 to 5 sit in items 2 to 7, so row r is item r + 2.
    for (std::uint32_t n = 2; n <= 7; ++n) EXPECT_EQ(item(n).look, 1) << n;
    EXPECT_EQ(item(2).text, 8361u);
    EXPECT_EQ(item(4).text, 8363u) << "framecounter";
    for (std::uint32_t n = 8; n <= 13; ++n) {
        EXPECT_EQ(item(n).text, 0u) << n;
        // An item without a row is hidden and also passed over, so moving along the menu cannot
        // stop on it.
        EXPECT_EQ(std::pair(item(n).passed_over, item(n).look), (std::pair<std::uint8_t, std::uint8_t>{1, 0})) << n;
        EXPECT_EQ(item(n).decoration.glyph, 2u) << n;
    }
    EXPECT_EQ(item(15).text, 8380u);
    // Threads, renderer, the frame counter on, smooth frames, the films (nofmv=1: off), snapshots.
    ASSERT_EQ(texts.size(), 6u);
    for (std::size_t j = 0; j < texts.size(); ++j) {
        EXPECT_EQ(texts[j].x, 465);
        // Values stand 27 pixels apart from y 190, so the sixth is at 190 + 27 * 5 = 325.
        EXPECT_EQ(texts[j].y, 190 + 27 * static_cast<std::int32_t>(j));
        EXPECT_EQ(texts[j].typeface, 41);
    }
    // The file gives no thread count, so the expected number comes from the settings parser and
    // not from a constant.
    EXPECT_EQ(texts[0].text, std::to_string(menu::parse_settings_text().threads));
    EXPECT_EQ(texts[2].text, added(0x202A));
    // 0x202A is the text for on and 0x202B for off. The key is nofmv while the row speaks of
    // films, so the value 1 in the file shows as off.
    EXPECT_EQ(texts[4].text, added(0x202B));
    EXPECT_EQ(texts[5].text, added(0x202B));
}

TEST_F(AdvancedOptionsStep, TheSecondPageShowsNineRowsTheLastTwoWithoutValues) {
    const std::vector<TextRecord> texts = run(true);
    // The second page starts at row 6, so row r is item r - 4: rows 6 to 14 fill items 2 to 10,
    // and item 11 is the first hidden one.
    EXPECT_EQ(item(2).text, 8366u) << "row 6, nonlinearsteering";
    EXPECT_EQ((std::array{item(9).decoration.glyph, item(10).decoration.glyph}), (std::array{1u, 1u}));
    EXPECT_EQ(item(8).decoration.glyph, 2u);
    EXPECT_EQ(item(10).text, 8615u);
    EXPECT_EQ(item(11).text, 0u);
    EXPECT_EQ(item(11).passed_over, 1);
    EXPECT_EQ(item(15).text, 8381u);
    // Rows 6 to 12 have values (usesavegamekeys=1 on, row 10); the delete and share-log rows none.
    ASSERT_EQ(texts.size(), 7u);
    // Row 10 is the fifth on its page, hence the index 4 and y 190 + 27 * 4 = 298.
    EXPECT_EQ(texts[4], (TextRecord{added(0x202A), 465, 190 + 27 * 4, 41}));
    EXPECT_EQ(texts.back().y, 190 + 27 * 6);
}

TEST_F(AdvancedOptionsStep, NoMenuOrAMenuWithoutTheRowsItemsIsRefusedUnchanged) {
    menu::MenusStore& menus = rig.owners->screens->menus_store;
    std::uint16_t short_menu = 0;
    while (menu::menus_store::menu_items(menus, short_menu).size() >= 13) ++short_menu;
    const std::uint32_t text_before = (*menu::menus_store::menu_item(menus, short_menu, 2))->read()->text;
    menu::advanced_page().store(0);
    for (const auto& [current, refusal] :
         {std::pair<std::uint32_t, std::string_view>{0, screens::no_current_menu},
          {short_menu + 1u, menu::menus_store::item_past_end}}) {
        rig.owners->screens->loop_store.write()->current_menu = current;
        EXPECT_EQ(screens::steps::set_advanced_option_items_on(*rig.owners, rig.context).error().text, refusal);
    }
    // Item 2 would be the first row written. Its unchanged text shows that the length is checked
    // before an item is touched, not when the missing one is reached.
    EXPECT_EQ((*menu::menus_store::menu_item(menus, short_menu, 2))->read()->text, text_before);
    EXPECT_TRUE(rig.sink.glyphs.empty());
}

TEST(AdvancedItems, RowLabelsAndTheRendererRow) {
    EXPECT_EQ(ap::row_label({settings::AdvancedRowKind::Switch, "noautoneutral", true}), 8367u);
    // A switch finds its label by its key, and an unknown key gets a fixed label instead of a
    // refusal. The share-log row is labelled by its kind, so its key may be empty.
    EXPECT_EQ(ap::row_label({settings::AdvancedRowKind::Switch, "nosuchkey", false}), ap::unknown_key_label);
    EXPECT_EQ(ap::row_label({settings::AdvancedRowKind::ShareLog, "", false}), 8615u);
    struct Case {
        ap::RendererRow renderer;
        std::string text;
    };
    // The fields are edited, running and applied. A remark follows the name only where edited
    // equals applied but something else runs. In {1, 0, 0} they differ, so the name stands alone.
    // In {7, 1, 0} the 7 is taken as 0 before the comparison: it then equals applied, and the text
    // for the next start is added.
    const Case cases[] = {
        {{1, 2, 1}, added(8373) + " (" + added(8632) + ")"},  // OpenGL chosen and applied, the rasteriser draws
        {{1, 0, 1}, added(8378) + " - " + added(8375)},       // the GPU backend draws: OpenGL next start
        {{1, 1, 1}, added(8378)},                             // OpenGL draws
        {{1, 0, 0}, added(8378)},                             // edited, not applied
        {{7, 1, 0}, added(8372) + " - " + added(8375)},       // a byte past 2 counts as the GPU
        {{2, 2, 2}, added(8373)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ap::renderer_text(nullptr, c.renderer), c.text)
            << c.renderer.edited << " " << c.renderer.running << " " << c.renderer.applied;
}

}  // namespace advanced_options_step_test
}  // namespace zelk::test
