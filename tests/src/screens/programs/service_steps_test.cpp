// The steps of the stage results pages (79 by class, 80 overall) over synthetic time rows, and of
// the start screen's message box (90) over the cheats', race's and loop stores.
#include <gtest/gtest.h>

#include "game_data/cheats_store.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/players/message_box.hpp"
#include "screens/standings/results_table.hpp"
#include "screens/steps/results_steps.hpp"
#include "screens/steps/service_steps.hpp"
#include "zelk/core/race/owners.hpp"
#include "standings_rig.hpp"

namespace zelk::screens {
namespace service_steps_test {

using test::StandingsRig;

TEST(StageResultsSteps, TheStagePagesDrawStageTimesUnderTheStageHeading) {
    StandingsRig rig({{"D0", 1, 1, 3, 5, 0}});
    // A's stage time leads although B's rally total is the lower.
    test::fill_timed(rig, {{"A", 1, 1, 500'000, 1, 1}, {"X", 3, 2, 90'000}, {"B", 2, 1, 400'000}});
    EXPECT_TRUE(rig.h.owners.saves->best_times_store->table(saves::table_number::time_rows).with_records([](saves::TableRecords& rows) {
        menu::standings::set_field(rows, 0, menu::standings::timed_field::time, 100'000);
        menu::standings::set_field(rows, 1, menu::standings::timed_field::time, 90'000);
        menu::standings::set_field(rows, 2, menu::standings::timed_field::time, 100'700);
    }));
    rig.h.menu.champ_store.write()->first_row = 1;
    system::owner::write(rig.h.menu.events, [](EventStore& e) { e.selected_class = 1; });
    ASSERT_TRUE(draw_results_table(rig.context, rig.h.owners, class_stage_results_spec));
    EXPECT_TRUE(rig.at_x(784).empty()) << "the stage heading is the stage pages' own";
    ASSERT_EQ(rig.at_x(250).size(), 3u);  // the column head and the class's two places
    EXPECT_EQ(rig.at_x(630).size(), 1u);  // the gap of place 2 to the stage's leader
    rig.sink.glyphs.clear();
    ASSERT_TRUE(draw_results_table(rig.context, rig.h.owners, overall_stage_results_spec));
    EXPECT_EQ(rig.at_x(250).size(), 4u);
    rig.h.owners.saves->best_times_store->table(saves::table_number::time_rows).clear();
    EXPECT_EQ(opcode_steps()[79], &draw_class_stage_results_step);
    EXPECT_EQ(opcode_steps()[80], &draw_overall_stage_results_step);
}

TEST(StartMessageBoxStep, ShownOnItemThreeUnlessTheRaceSettingsAreOneOrTheCheatIsOn) {
    test::MenuScreenHarness h;
    // On a 24-bit picture a shown box refuses; a box not shown checks nothing.
    h.owners.picture->gfx.surface.lock.bits = 24;
    struct Case {
        std::uint32_t cheats, settings, item;
        bool shown;
    };
    for (const Case c : {Case{0, 0, 3, true}, Case{0, 2, 3, true}, Case{0, 1, 3, false}, Case{1u << 17, 0, 3, false},
                         Case{1u << 16, 0, 3, true}, Case{0, 0, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.cheats << " " << c.settings << " " << c.item);
        system::owner::write(h.owners.players->cheats, [&](CheatWords& w) { w.bits = c.cheats; });
        race::state_store::set_race_settings(*h.owners.session, c.settings);
        h.menu.loop_store.write()->current_value = c.item;
        const Status drawn = opcode_steps()[90](h.owners);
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
