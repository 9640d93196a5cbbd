// The steps of the stage results pages (79 by class, 80 overall) over synthetic time rows, and of
// the start screen's message box (90) over the cheats', race's and loop stores.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_data/cheats_store.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/players/message_box.hpp"
#include "screens/service_area/scrutiny_panel.hpp"
#include "screens/standings/results_table.hpp"
#include "screens/steps/results_steps.hpp"
#include "screens/steps/service_steps.hpp"
#include "zelk/core/race/owners.hpp"
#include "page_drawing_rig.hpp"
#include "standings_rig.hpp"

namespace zelk::screens {
namespace service_steps_test {

using test::StandingsRig;

// Runs page steps against hand-built stores and compares what reaches a recording sink, or the
// error text of the returned status, with fixed places and numbers. The results test writes stage
// times into the time rows, picks a class and draws the same rows twice, by class and overall. The
// message box test reads shown or not shown from success or failure alone. The inspection panel
// tests go through PanelRig, which must have its typefaces before a draw, and panel_of, which
// builds the flag list. Entries of the opcode table are compared by address, so a step moved to
// another number fails here.
TEST(StageResultsSteps, TheStagePagesDrawStageTimesUnderTheStageHeading) {
    StandingsRig rig({{"D0", 1, 1, 3, 5, 0}});
    // A's stage time leads although B's rally total is the lower.
    test::fill_timed(rig, {{"A", 1, 1, 500'000, 1, 1}, {"X", 3, 2, 90'000}, {"B", 2, 1, 400'000}});
    // The three rows get stage times of 100'000, 90'000 and 100'700. X is quickest of all but
    // stands in class 2, so the class page must be led by A, with B 700 behind.
    EXPECT_TRUE(rig.h.owners.saves->best_times_store->table(saves::table_number::time_rows).with_records([](saves::TableRecords& rows) {
        menu::standings::set_field(rows, 0, menu::standings::timed_field::time, 100'000);
        menu::standings::set_field(rows, 1, menu::standings::timed_field::time, 90'000);
        menu::standings::set_field(rows, 2, menu::standings::timed_field::time, 100'700);
    }));
    rig.h.menu.champ_store.write()->first_row = 1;
    system::owner::write(rig.h.menu.events, [](EventStore& e) { e.selected_class = 1; });
    ASSERT_TRUE(draw_results_table(rig.context, rig.h.owners, class_stage_results_choice));
    EXPECT_TRUE(rig.at_x(784).empty()) << "the stage heading is the stage pages' own";
    ASSERT_EQ(rig.at_x(250).size(), 3u);  // the column head and the class's two places
    EXPECT_EQ(rig.at_x(630).size(), 1u);  // the gap of place 2 to the stage's leader
    // The sink keeps adding records, so without this the overall count would include the three
    // texts of the class page.
    rig.sink.glyphs.clear();
    ASSERT_TRUE(draw_results_table(rig.context, rig.h.owners, overall_stage_results_choice));
    // The column head and all three rows, X now among them because no class is filtered out.
    EXPECT_EQ(rig.at_x(250).size(), 4u);
    rig.h.owners.saves->best_times_store->table(saves::table_number::time_rows).clear();
    EXPECT_EQ(opcode_steps()[79], &draw_class_stage_results_step);
    EXPECT_EQ(opcode_steps()[80], &draw_overall_stage_results_step);
}

// The refusal for an odd surface serves as the sign that the step got as far as drawing the box,
// so no picture has to be compared.
TEST(StartMessageBoxStep, ShownOnItemThreeUnlessTheRaceSettingsAreOneOrTheCheatIsOn) {
    test::MenuScreenHarness h;
    // On a 24-bit picture a shown box refuses; a box not shown checks nothing.
    h.owners.picture->gfx.surface.lock.bits = 24;
    struct Case {
        std::uint32_t cheats, settings, item;
        bool shown;
    };
    // Neighbouring values pin the conditions down: settings 2 still shows the box while 1 hides
    // it, so the test is for equality and not for nonzero, and bit 16 of the cheats leaves it
    // shown while bit 17 hides it.
    for (const Case c : {Case{0, 0, 3, true}, Case{0, 2, 3, true}, Case{0, 1, 3, false}, Case{1u << 17, 0, 3, false},
                         Case{1u << 16, 0, 3, true}, Case{0, 0, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.cheats << " " << c.settings << " " << c.item);
        // The harness is shared by all cases, so cheats, settings and item are each written again
        // on every pass and nothing carries over.
        system::owner::write(h.owners.players->cheats, [&](CheatWords& w) { w.bits = c.cheats; });
        race::state_store::set_race_settings(*h.owners.session, c.settings);
        h.menu.loop_store.write()->current_value = c.item;
        const Status drawn = draw_start_message_box_step(h.owners);
        if (c.shown) {
            ASSERT_FALSE(drawn);
            EXPECT_EQ(drawn.error().text, box_on_odd_surface);
        } else {
            EXPECT_TRUE(drawn);
        }
    }
}

}  // namespace service_steps_test
}  // namespace zelk::screens

namespace zelk::screens {
namespace service_steps_test {

struct PanelRig {
    PanelRig() { EXPECT_TRUE(test::make_sink_typefaces(*rig.store, {42, 43, 45})); }
    // Picks the marks out by their column, x 400, and keeps the order in which the sink recorded
    // them, which lets the tests index them by row.
    std::vector<test::GlyphRecord> marks() const {
        std::vector<test::GlyphRecord> out;
        for (const test::GlyphRecord& g : rig.sink.sprites())
            if (g.x == 400) out.push_back(g);
        return out;
    }
    test::PageDrawingRig rig;
};

// Words after the given ones stay 0, which is itself a valid flag, so a list that should end must
// bring its own 0xFFFFFFFF. The given words must fit the array, as the copy checks no bound.
InspectionPanel panel_of(std::initializer_list<std::uint32_t> marks) {
    InspectionPanel panel;
    panel.current_player = 1;
    panel.marks.fill(0);
    std::copy(marks.begin(), marks.end(), panel.marks.begin());
    return panel;
}

TEST(InspectionPanel, TitleLabelsBarAndAMarkPerInspectedItem) {
    PanelRig p;
    ASSERT_TRUE(draw_inspection_panel(p.rig.context, panel_of({1, 0, 1, 0xFFFFFFFF})));
    const auto marks = p.marks();
    // Three flags stand before the end word. The end word gets no mark, and neither do the zeros
    // behind it.
    ASSERT_EQ(marks.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        // Flag 1 draws glyph 158 and flag 0 draws glyph 159, so an item that is not set still has
        // a mark.
        EXPECT_EQ(marks[k].glyph, k == 1 ? 159u : 158u) << k;
        // Rows are 27 apart from y 130, here 130, 157 and 184.
        EXPECT_EQ(marks[k].y, 130 + 27 * static_cast<std::int32_t>(k)) << k;
    }
    const auto texts = p.rig.sink.texts();
    // Looks for an exact match of text, place and face anywhere in the list, so the drawing order
    // of the labels is left open.
    const auto has = [&](const test::TextRecord& want) { return std::find(texts.begin(), texts.end(), want) != texts.end(); };
    EXPECT_TRUE(has({"T1316", 400, 100, 43}));
    EXPECT_TRUE(has({"T1319", 390, 184, 45}));
    // The labels run on past the end word: row 3 is at 130 + 3 * 27 = 211 and row 12 at 454,
    // although only three rows have marks.
    EXPECT_TRUE(has({"T1320", 390, 211, 42}));
    EXPECT_TRUE(has({"T1329", 390, 454, 42}));
    EXPECT_TRUE(has({"T1198", 266, 486, 1}));
    EXPECT_TRUE(has({"T1199", 535, 486, 1}));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], (test::TextRecord{"T400 2", 400, 20, 43})) << "text 400, a space and player 1 + 1";
    const auto sprites = p.rig.sink.sprites();
    EXPECT_NE(std::find_if(sprites.begin(), sprites.end(), [](const test::GlyphRecord& g) {
                  return g.glyph == 136 && g.x == 236 && g.y == 482;
              }), sprites.end());
}

// The list is the words before its end word (-1), which one of the thirteen must be: twelve marks
// at most; thirteen flags without it, or an odd flag before it, refuse before anything is drawn.
TEST(InspectionPanel, AtMostTwelveMarksBeforeTheEndWordAndAListWithoutItsEndRefuses) {
    {
        PanelRig p;
        // The longest list accepted: twelve flags with the end word in the thirteenth place. The
        // last flag is 0, hence glyph 159 at 130 + 11 * 27 = 427.
        ASSERT_TRUE(draw_inspection_panel(p.rig.context, panel_of({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0xFFFFFFFF})));
        ASSERT_EQ(p.marks().size(), 12u);
        EXPECT_EQ(p.marks()[11].glyph, 159u);
        EXPECT_EQ(p.marks()[11].y, 427);
    }
    struct Refused {
        const char* what;
        InspectionPanel panel;
        std::string_view text;
    };
    // The second list has a good flag before the bad one, so a panel that drew while it was still
    // checking would leave a mark behind and fail below.
    const Refused cases[] = {
        {"thirteen flags, no end", panel_of({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}), fault_flags_without_end},
        {"an odd flag before the end", panel_of({1, 2, 0xFFFFFFFF}), fault_flag_not_0_or_1},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRig p;
        const Status refused = draw_inspection_panel(p.rig.context, c.panel);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().text, c.text);
        EXPECT_TRUE(p.rig.sink.glyphs.empty()) << "refused before anything is drawn";
        EXPECT_TRUE(p.rig.sink.texts().empty()) << "refused before anything is drawn";
    }
    EXPECT_EQ(opcode_steps()[51], &draw_inspection_panel_step);
}

}  // namespace service_steps_test
}  // namespace zelk::screens
