// The slot pages over names tables of the owners (the saved games', set-ups' and replays'), the
// saved-game page's caption and cells, the replay page's caption and the leave question's caption
// and prompt, drawn onto the recording sink.
#include "screens/slot_pages/slot_pages.hpp"

#include <gtest/gtest.h>

#include "menu/actions/slot_page_actions.hpp"
#include "page_drawing_rig.hpp"
#include "screens/slot_pages/page_captions.hpp"
#include "zelk/test/reports.hpp"

namespace zelk::test {
namespace slot_pages_test {

namespace sp = screens::slot_pages;

// Slot n named "N{n}" for every slot of the table.
void name_every_slot(const menu::names::NameTable& table, std::uint32_t count) {
    // Each name carries its slot number, so a drawn text tells which slot it was read from.
    for (std::uint32_t n = 0; n < count; ++n) PageDrawingRig::set_name(table, n, "N" + std::to_string(n));
}

// Builds the names in column order: the first half runs down x0, the second half down x1 from the
// same top line. With first 100, 5 rows, y 181 and step 29, k = 7 gives N107 at x1 and y 181 + 2 *
// 29 = 239.
std::vector<TextRecord> expected_columns(std::uint32_t first, std::uint32_t rows, std::int32_t x0, std::int32_t x1,
                                         std::int32_t y, std::int32_t step, int face) {
    std::vector<TextRecord> out;
    for (std::uint32_t k = 0; k < 2 * rows; ++k)
        out.push_back({"N" + std::to_string(first + k), k < rows ? x0 : x1,
                       y + step * static_cast<std::int32_t>(k % rows), face});
    return out;
}

TEST(SlotPages, SavedGamesPagesShowTheirTenNamesAndTheAutoPageTheLastTen) {
    PageDrawingRig rig;
    const menu::names::NameTable names = menu::names::savegame_names(*rig.owners);
    name_every_slot(names, 110);
    // Ten names to a page, so page 10 begins at slot 100 and takes the last ten of the 110.
    const Status drawn = sp::draw_saved_game_names(rig.context, names, 10);
    ASSERT_TRUE(drawn) << drawn.error().text;
    EXPECT_EQ(rig.sink.texts(), expected_columns(100, 5, 207, 540, 181, 29, 41));
    // Row 4, the last of the left column: 181 + 4 * 29 = 297.
    EXPECT_EQ(rig.sink.texts()[4].y, 297);
    rig.sink.glyphs.clear();
    // Page 11 would begin at slot 110, one past the last. It is refused before a single name is
    // drawn.
    EXPECT_EQ(sp::draw_saved_game_names(rig.context, names, 11).error().text, sp::page_past_saved_games);
    EXPECT_TRUE(rig.sink.glyphs.empty());
}

TEST(SlotPages, SetupPagesShowThirtyNamesUnderTheirTitleAndHeads) {
    PageDrawingRig rig;
    const menu::names::NameTable names = menu::names::setup_names(*rig.owners);
    name_every_slot(names, 100);
    const std::vector<TextRecord> heads{{"T1251", 233, 503, 40}, {"T1252", 568, 503, 40}};
    // Thirty names to a page: page 2 covers slots 60 to 89.
    ASSERT_TRUE(sp::draw_setup_page(rig.context, names, 2, sp::setup_save_title));
    std::vector<TextRecord> texts = rig.sink.texts();
    // One title, two heads and thirty names. This has to stop the test on failure, because the
    // ranges below step three entries into the list.
    ASSERT_EQ(texts.size(), 33u);
    EXPECT_EQ(texts[0], (TextRecord{"T1244", 400, 14, 40}));
    EXPECT_EQ(std::vector<TextRecord>(texts.begin() + 1, texts.begin() + 3), heads);
    EXPECT_EQ(std::vector<TextRecord>(texts.begin() + 3, texts.end()), expected_columns(60, 15, 233, 568, 68, 29, 40));

    rig.sink.glyphs.clear();
    // Page 3 would cover slots 90 to 119 of a table of 100, so the whole page is refused, even
    // though its first ten slots exist.
    EXPECT_EQ(sp::draw_setup_page(rig.context, names, 3, sp::setup_load_title).error().text, sp::page_past_name_table);
    // Unlike the saved-game and replay pages, the title and heads are already drawn when the names
    // are refused. The title also shows that loading uses text 1245 where saving uses 1244.
    EXPECT_EQ(rig.sink.texts(), (std::vector<TextRecord>{{"T1245", 400, 14, 40}, heads[0], heads[1]}));
}

TEST(SlotPages, ReplayPagesShowTwentyNamesAndAnEmptyNameLeavesItsRowEmpty) {
    PageDrawingRig rig;
    const menu::names::NameTable names = menu::names::replay_names(*rig.owners);
    name_every_slot(names, 120);
    // Twenty names to a page, so page 5 is the last full one of the 120, slots 100 to 119, and
    // page 6 would begin past the end.
    ASSERT_TRUE(sp::draw_replay_page(rig.context, names, 5));
    EXPECT_EQ(rig.sink.texts(), expected_columns(100, 10, 198, 531, 181, 27, 41));

    rig.sink.glyphs.clear();
    EXPECT_EQ(sp::draw_replay_page(rig.context, names, 6).error().text, sp::page_past_name_table);
    EXPECT_TRUE(rig.sink.glyphs.empty()) << "nothing drawn before the refusal";

    // Slot 42 is the third row of page 2, which begins at slot 40.
    PageDrawingRig::set_name(names, 42, "");
    ASSERT_TRUE(sp::draw_replay_page(rig.context, names, 2));
    std::vector<TextRecord> expected = expected_columns(40, 10, 198, 531, 181, 27, 41);
    // The places were worked out before the entry is removed, so the rows below keep theirs: row 3
    // stays at 181 + 3 * 27 = 262 and does not move up.
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(rig.sink.texts(), expected) << "row 2 empty, row 3 still at y 262";
}

TEST(PageCaptions, TheSavedGamesCaptionAndCellsFollowThePage) {
    PageDrawingRig rig;
    menu::TextBuffers& buffers = rig.owners->screens->text_buffers;
    // The ten cell texts have ids in a row, 4103 for the first and 4112 for the last. They are
    // looked up afresh on each call, so the result follows the page set just before.
    const auto cells = [&] {
        std::vector<std::string> out;
        for (strings::TextId id = 4103; id <= 4112; ++id) out.push_back(string_table::id_text_to_buffer(rig.texts, id)->c_str());
        return out;
    };
    const std::vector<std::string> first_cells{"00", "01", "02", "03", "04", "05", "06", "07", "08", "09"};
    ASSERT_TRUE(sp::set_page_number(rig.texts, buffers, 0));
    EXPECT_EQ(rig.caption(), "00-09");
    EXPECT_EQ(cells(), first_cells);
    // Page 10 is the automatic one: no range in the caption, and its cells count from 00 again
    // where the plain rule would give 100 to 109.
    ASSERT_TRUE(sp::set_page_number(rig.texts, buffers, 10));
    EXPECT_EQ(rig.caption(), "Auto");
    EXPECT_EQ(cells(), first_cells);
    // The highest page accepted, 99 * 10 + 9 = 999. Page 100 would need four digits and is the
    // first one refused below.
    ASSERT_TRUE(sp::set_page_number(rig.texts, buffers, 99));
    EXPECT_EQ(rig.caption(), "990-999");
    EXPECT_EQ(cells().back(), "999");
    // A page of 2^60 times ten would wrap into range in 64 bits: the page itself is compared.
    for (const std::uint64_t page : {std::uint64_t{100}, std::uint64_t{0xFFFFFFFFu}, std::uint64_t{1} << 60}) {
        EXPECT_EQ(sp::set_page_number(rig.texts, buffers, page).error().text, sp::numbers_off_places) << page;
        // The caption of the last accepted page must survive each refusal, so the check has to
        // come before the first write.
        EXPECT_EQ(rig.caption(), "990-999") << "nothing written";
    }
}

TEST(PageCaptions, TheReplayCaptionIsTheRangeOrTheAutoText) {
    PageDrawingRig rig;
    menu::MenuOwner& menus = *rig.owners->screens;
    // This caption takes its page from the pages store, not from an argument, so the store has to
    // be set before the call. Page 2 of twenty names is 40 to 59.
    menus.pages_store.write()->pages[menu::page_word::replay] = 2;
    ASSERT_TRUE(menu::pages::replay_page_caption(menus, rig.texts));
    EXPECT_EQ(rig.caption(), "40-59");
    menus.pages_store.write()->pages[menu::page_word::replay] = 5;
    ASSERT_TRUE(menu::pages::replay_page_caption(menus, rig.texts));
    EXPECT_EQ(rig.caption(), "Auto");
}

// The question's item shows the answer Return gives (the English added texts); the keys' line names the answer letters, the
// first letters of the language's answer texts (195 and 196), capitalised.
TEST(PageCaptions, TheQuestionShowsItsAnswerAndNamesItsLetters) {
    PageDrawingRig rig;
    menu::TextBuffers& buffers = rig.owners->screens->text_buffers;
    // The longer answer goes first on purpose of the check: if the shorter one were written over
    // it without its closing zero, the buffer would read "No, stayve".
    for (const bool yes : {true, false}) {
        ASSERT_TRUE(sp::set_question_answer(rig.texts, buffers, yes));
        const auto bytes = buffers.title.read();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->data())), yes ? "Yes, leave" : "No, stay");
    }
    const Result<std::string> line = sp::question_keys_line(rig.texts, "keys: {}.");
    ASSERT_TRUE(line) << line.error().text;
    EXPECT_EQ(*line, "keys: T (T195) / T (T196).");
}

TEST(PageCaptions, TheQuestionCaptionIsItsTextOrEmptyNotedOnceWithoutALexicon) {
    {
        PageDrawingRig rig;
        // Choice 2 gives text 1389 and choice 0 below asks for 1387, so the choice is added to a
        // first id of 1387.
        ASSERT_TRUE(sp::set_question_caption(rig.texts, rig.owners->screens->text_buffers, 2));
        EXPECT_EQ(rig.caption(), "T1389");
        ASSERT_TRUE(sp::draw_question_prompt(rig.context, "the keys"));
        EXPECT_EQ(rig.sink.texts(), (std::vector<TextRecord>{{"T1335", 407, 290, 40}, {"the keys", 400, 430, 40}}));
    }
    // A rig without a string table, for the path on which the caption's text cannot be looked up.
    PageDrawingRig rig(false);
    // Leaves an old caption in the buffer, closing zero included. A step that merely skipped the
    // write would still show "old", so the empty caption below proves that it was cleared.
    ASSERT_TRUE(rig.owners->screens->text_buffers.caption.write_at(0, std::string("old\0", 4), "a test caption"));
    // The note is made once and then held back, so an earlier one must be forgotten first or the
    // count below could be 0.
    string_table::reset_failure_log_for_tests();
    ReportCatcher reports;
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(sp::set_question_caption(rig.texts, rig.owners->screens->text_buffers, 0));
    EXPECT_EQ(rig.caption(), "");
    std::size_t noted = 0;
    // Counts this one message by its text, so other reports made in the meantime do not disturb
    // the result.
    for (const std::string& line : reports.lines())
        if (line.find("strings::expand_entry: id=1387: no string table yet; nothing written") != std::string::npos) ++noted;
    EXPECT_EQ(noted, 1u);
}

}  // namespace slot_pages_test
}  // namespace zelk::test
