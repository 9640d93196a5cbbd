// The saved-game pages' details step over real slot files in a folder of the test's own: the
// game under the cursor read once while the cursor stays on its slot and again when it comes
// back, the empty details for an item past the slots, an empty slot and a damaged one, the
// heading from the stage tables or the listed titles, and a section past its title.
#include "screens/steps/savegame_details_step.hpp"

#include <gtest/gtest.h>

#include "../../install/in_folder.hpp"
#include "error_dialog/notices.hpp"
#include "menu_state/lists_store.hpp"
#include "owners/access.hpp"
#include "page_drawing_rig.hpp"
#include "records/stages_store.hpp"
#include "saves/damaged_notice.hpp"
#include "screens/stages/section_heading.hpp"
#include "zelk/demo/files/save_files.hpp"

namespace zelk::test {
namespace savegame_details_step_test {

namespace rf = records::record_field;

class SavegameDetailsStep : public InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        error_dialog::forget_notices();
        ASSERT_TRUE(make_sink_typefaces(*rig.store, {18}));
        // Section 0's title is record 0's text; stage 2 of it is record 2, the third of six.
        system::owner::write(rig.owners->system->stage_tables, [](records::StagesStore& store) {
            store = records::StagesStore{};
            records::build_stage_tables(store);
            records::stages_store::set_field(*records::stages_store::record_mut(store, {0, 0, 0}), rf::name_string, 700);
            records::stages_store::set_field(*records::stages_store::record_mut(store, {0, 0, 2}), rf::number, 3);
        });
        rig.owners->screens->pages_store.write()->pages[menu::page_word::savegame] = 1;
    }
    void save(std::uint32_t slot, const SavedGameBody& game, std::size_t size = savegame_file_size) {
        const std::vector<std::uint8_t> body = saved_game_body(game);
        dir.write("savedata/savegame/svgame" + std::string(slot < 10 ? "0" : "") + std::to_string(slot),
                  save_file({"Q7SG", savegame_version, "Saved", size, 16, 0, body}));
    }
    // One frame of the step on item `item` of page 1 (slot 9 + item); the texts it drew.
    std::vector<TextRecord> frame(std::uint32_t item) {
        rig.owners->screens->loop_store.write()->current_value = item;
        rig.sink.glyphs.clear();
        const Status drawn = screens::steps::draw_savegame_details_on(*rig.owners, rig.context);
        EXPECT_TRUE(drawn) << drawn.error().text;
        return rig.sink.texts();
    }
    // The heading and the first row's name: what tells one saved game from another.
    static std::pair<std::string, std::string> shown(const std::vector<TextRecord>& texts) {
        std::pair<std::string, std::string> out;
        for (const TextRecord& t : texts) {
            if (t.x == 143 && t.y == 353) out.first = t.text;
            if (t.x == 214 && t.y == 403) out.second = t.text;
        }
        return out;
    }

    PageDrawingRig rig;
};

TEST_F(SavegameDetailsStep, TheSlotUnderTheCursorIsReadOnceAndAgainWhenTheCursorComesBack) {
    save(12, {2, 2, 0, 2, {"Ana", "Bo"}});
    using Shown = std::pair<std::string, std::string>;
    EXPECT_EQ(shown(frame(3)), (Shown{"T473 - T700 3/6", "Ana"}));
    save(12, {2, 2, 0, 2, {"Cy"}});
    EXPECT_EQ(shown(frame(3)), (Shown{"T473 - T700 3/6", "Ana"})) << "staying on slot 12 reads it no more";
    EXPECT_EQ(shown(frame(4)), (Shown{"T1400", "T1400"})) << "slot 13 holds no game";
    EXPECT_EQ(shown(frame(3)), (Shown{"T473 - T700 3/6", "Cy"})) << "back on slot 12: read again";

    // An item past the ten slots empties the kept details: slot 12 is read again after it.
    save(12, {1, 2, 0, 2, {"Di"}});
    EXPECT_EQ(shown(frame(11)), (Shown{"T1400", "T1400"}));
    EXPECT_FALSE(rig.owners->saves->slots.details.valid);
    EXPECT_EQ(shown(frame(3)), (Shown{"T473 - T700 3/6", "Di"}));
}

TEST_F(SavegameDetailsStep, ADamagedSlotIsNoticedOnceAndShowsTheEmptyDetails) {
    save(14, {1, 0, 0, 2, {"Ed"}}, savegame_file_size - 1);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(shown(frame(5)), (std::pair<std::string, std::string>{"T1400", "T1400"}));
    // The damaged file is set aside beside its slot, and the notice says where.
    EXPECT_EQ(error_dialog::waiting_notices(),
              (std::vector<error_dialog::Notice>{error_dialog::Notice::by_id(saves::damaged_savegame_text, "15")
                                                     .then(saves::damaged_kept_text, "savedata/savegame/svgame14.bad")}));
}

TEST_F(SavegameDetailsStep, TheListedTitlesModeAndASectionPastItsTitle) {
    menu::lists::set(rig.owners->screens->lists_store, menu::list_id::section_titles, 3, 777);
    // Section 3 needs its header in the championship table: three section ends before record 10.
    system::owner::write(rig.owners->system->stage_tables, [](records::StagesStore& store) {
        for (std::int32_t r = 0; r < 66; ++r)
            records::stages_store::set_field(*records::stages_store::record_mut(store, {0, 0, r}), rf::tag, 0);
        for (const std::int32_t r : {4, 6, 8})
            records::stages_store::set_field(*records::stages_store::record_mut(store, {0, 0, r}), rf::tag,
                                             records::record_tag::section_end);
        records::stages_store::set_field(*records::stages_store::record_mut(store, {0, 0, 10}), rf::number, 5);
    });
    save(10, {1, 1, 3, 19, {"Fi"}});
    EXPECT_EQ(shown(frame(1)), (std::pair<std::string, std::string>{"T474 - T777 5/6", "Fi"}));

    save(11, {1, 0, 7, 19, {"Gu"}});
    rig.owners->screens->loop_store.write()->current_value = 2;
    EXPECT_EQ(screens::steps::draw_savegame_details_on(*rig.owners, rig.context).error().text,
              screens::section_past_title);
}

}  // namespace savegame_details_step_test
}  // namespace zelk::test
