// The stage results page drawn onto the owners' 800 x 600 screen from what a championship stage
// run on the flow harness left in the stores: every row's place, name and time where the page
// puts them, and the page's words; and the class stage results, two-player and three-four
// players' results loops drawing their pages through the real interpreter frame by frame.
#include <gtest/gtest.h>

#include "game_data/players_store.hpp"
#include "menu/flow/championship.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu/screen/screen_world.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "owner_screen.hpp"
#include "owners/access.hpp"
#include "screens/steps/results_steps.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::screens {
namespace results_frame_test {

// A championship of one stage, then the last section's end, for two players of class 1.
void run_one_stage(test::FlowHarness& h) {
    h.offer_car();
    h.make_standings_tables(180);
    h.make_stage_best_times();
    system::owner::write(h.menu.events, [](EventStore& e) { e.player_count = 2; });
    for (std::uint32_t n = 0; n < 2; ++n)
        system::owner::write(h.owners.players->players[n], [&](PlayerRecord& r) {
            r.set_u32(player_field::entry, 1);
            r.set_u32(player_field::name_slot, n + 1);
            r.set_u32(player_field::player_class, 1);
            r.set_u32(player_field::time, 20'000 + n);
        });
    system::owner::write(h.owners.system->stage_tables, [](records::StagesStore& s) {
        s.championship.set_i32(0, 0);
        s.championship.set_i32(records::stage_record_size, 3);
        for (std::size_t c = 0; c < 4; ++c) s.championship.set_u32(records::record_field::class_times + 4 * c, 10'000);
        s.track_entries.set_u32(4 * records::track_word::stage_length, 1'000);
    });
    const menu::flow::StepResult ran = menu::flow::run_championship(h.flow, false);
    ASSERT_TRUE(ran.ok()) << debug_form(ran.error());
}

TEST(ResultsFrame, TheStageResultsAChampionshipStageLeftStandOnTheScreenRowByRow) {
    test::FlowHarness h;
    ASSERT_NO_FATAL_FAILURE(run_one_stage(h));
    test::OwnerScreen screen(h.owners, {11, 12, 13, 14, 15, 16, 48});
    h.menu.champ_store.write()->first_row = 1;
    const Status drawn = draw_overall_stage_results_step(h.owners);
    ASSERT_TRUE(drawn) << drawn.error().text;
    for (std::uint32_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const std::uint32_t y = 240 + 25 * k;
        EXPECT_TRUE(screen.lit_in(190, 205, y, y + 12)) << "the place";
        EXPECT_TRUE(screen.lit_in(250, 400, y, y + 12)) << "the name";
        EXPECT_TRUE(screen.lit_in(500, 600, y, y + 12)) << "the time";
    }
    EXPECT_FALSE(screen.lit_in(0, 800, 240 + 25 * 10, 600)) << "nothing below the tenth row";
    // The stage line of the section heading ends at x 747 (the section's title here is record 0's
    // name, text 0, which the harness's language leaves empty).
    EXPECT_TRUE(screen.lit_in(400, 748, 145, 157)) << "the stage line";
    EXPECT_EQ(h.menu.loop_store.read()->first_shown, 11u);
    EXPECT_EQ(h.menu.champ_store.read()->next_page_row, 11u);
}

// Every frame of a screen run on the harness runs its bound function lists through the real
// interpreter before the harness's own frame.
void draw_loops_through_interpreter() {
    menu::ScreenWorld& world = menu::screen_world();
    world.run_fn_list = [](Owners& owners, menu::ProgramKey key) { return run_fn_list(owners, key); };
    const auto harness_frame = world.draw_screen_frame;
    world.draw_screen_frame = [harness_frame](menu::ScreenState& state, bool first) -> Status {
        for (const menu::ProgramSlot slot : {menu::ProgramSlot::Screen, menu::ProgramSlot::Scene, menu::ProgramSlot::Overlay})
            if (state.context.menu.flow_store.read()->programs[static_cast<std::size_t>(slot)] != 0)
                ZELK_TRY(menu::run_program_slot(state.context.owners, state.context.menu, slot));
        return harness_frame(state, first);
    };
}

// What a rally of `count` players leaves for its results screens (the loops' set-up steps, which
// the harness passes over, would rank and score them so): named players half a second apart, in
// finishing order and placed 1, 2, ...
void race_players(test::FlowHarness& h, std::uint32_t count) {
    system::owner::write(h.menu.events, [&](EventStore& e) { e.player_count = count; });
    for (std::uint32_t n = 0; n < count; ++n) {
        system::owner::write(h.owners.players->players[n], [&](PlayerRecord& r) {
            r.set_u32(player_field::name_slot, n + 1);
            r.set_u32(player_field::time, 20'000 + 500 * n);
            r.set_u32(player_field::figure, 900);
        });
        h.menu.results_store.write()->order[n] = 4 * n;
        h.menu.results_store.write()->players[n][menu::result_word::place] = static_cast<std::int32_t>(n + 1);
        system::owner::write(h.owners.players->names.names, [&](Image<128>& names) {
            for (std::size_t k = 0; k < 4; ++k) names.set_u8(32 * n + k, static_cast<std::uint8_t>("Ann"[k]));
        });
    }
}

// One frame of a catalogue loop's screen drawn through the interpreter, until the frames run out.
void run_results_loop(test::FlowHarness& h, std::uint32_t loop) {
    draw_loops_through_interpreter();
    h.screen.feed({{}});
    const Result<menu::ScreenEnd> ran = h.screen.run(menu::loop_descriptor(loop));
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().text, test::frames_ran_out);
}

// The class stage results loop's own screen: its function lists run through the real interpreter
// each frame, onto the owners' screen, from what the championship stage left.
TEST(ResultsFrame, TheClassStageResultsLoopDrawsItsRowsThroughTheInterpreter) {
    test::FlowHarness h;
    ASSERT_NO_FATAL_FAILURE(run_one_stage(h));
    test::OwnerScreen screen(h.owners, {11, 12, 13, 14, 15, 16, 48});
    // A class the harness's drivers fill, as the loop's caption step would choose it.
    system::owner::write(h.menu.events, [](EventStore& e) { e.selected_class = 3; });
    h.menu.champ_store.write()->first_row = 1;
    ASSERT_NO_FATAL_FAILURE(run_results_loop(h, 25));
    // The class holds one of the harness's drivers: its row, and none after it.
    EXPECT_TRUE(screen.lit_in(190, 205, 240, 252)) << "the place";
    EXPECT_TRUE(screen.lit_in(250, 400, 240, 252)) << "the name";
    EXPECT_TRUE(screen.lit_in(500, 600, 240, 252)) << "the time";
    EXPECT_FALSE(screen.lit_in(190, 600, 265, 277)) << "a second row";
}

// The two-player results loop after a rally of two: the winner's line above the other's, each
// with its name and time.
TEST(ResultsFrame, TheTwoPlayerResultsLoopDrawsBothLinesThroughTheInterpreter) {
    test::FlowHarness h;
    test::OwnerScreen screen(h.owners, {11, 12, 13, 14, 15, 16, 48});
    race_players(h, 2);
    ASSERT_NO_FATAL_FAILURE(run_results_loop(h, 71));
    for (const std::uint32_t y : {208u, 231u}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(screen.lit_in(338, 450, y, y + 12)) << "the name";
        EXPECT_TRUE(screen.lit_in(560, 685, y, y + 12)) << "the time";
    }
}

// The three and four players' results loop after a rally of three: a row each in finishing order,
// the gap to the winner on all but the first.
TEST(ResultsFrame, TheThreeFourResultsLoopDrawsARowAPlayerThroughTheInterpreter) {
    test::FlowHarness h;
    test::OwnerScreen screen(h.owners, {11, 12, 13, 14, 15, 16, 48});
    race_players(h, 3);
    ASSERT_NO_FATAL_FAILURE(run_results_loop(h, 70));
    for (std::uint32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const std::uint32_t y = 254 + 23 * k;
        EXPECT_TRUE(screen.lit_in(150, 180, y, y + 12)) << "the name";
        EXPECT_TRUE(screen.lit_in(380, 484, y, y + 12)) << "the time";
        EXPECT_TRUE(screen.lit_in(602, 700, y, y + 12)) << "the speed";
        EXPECT_EQ(screen.lit_in(484, 580, y, y + 12), k > 0) << "the gap to the winner";
    }
    EXPECT_FALSE(screen.lit_in(0, 800, 323, 335)) << "a fourth row";
}

}  // namespace results_frame_test
}  // namespace zelk::screens
