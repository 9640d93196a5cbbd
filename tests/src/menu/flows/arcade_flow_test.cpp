// The arcade over the flow harness: a stage's score, a stage not finished (the level lost and the
// retry review), a tied best time, the launch's counted answers to the car choice, and the car
// lists' removal of the shown car and addition of a car once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/event_flow/arcade_flow.hpp"
#include "menu/event_flow/arcade_records.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "saves/stage_best_times.hpp"
#include "zelk/core/saves/car_lists.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::menu {
namespace {

namespace cl = saves::car_lists;

class ArcadeFlow : public ::testing::Test {
  protected:
    test::FlowHarness h;
    memory::MemoryListState list;

    void SetUp() override {
        h.offer_car();
        saves::BestTimesStore& store = *h.owners.saves->best_times_store;
        ASSERT_TRUE(store.table(event_flow::course_best_times_table).create_at_size(list, 36 * saves::row_block_size).ok());
        ASSERT_TRUE(store.table(event_flow::level_best_scores_table).create_at_size(list, 70 * 80).ok());
        // Record 1 of level 0's stage table (stage table 5) is course 4.
        system::owner::write(h.owners.system->stage_tables, [](records::StagesStore& s) {
            records::stages_store::set_field(*records::stages_store::record_mut(s, {1, 5, 1}), records::record_field::event_slot, 4);
        });
        system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) { r.set_u32(player_field::name_slot, 1); });
    }
    std::vector<std::string> loops_and_races() const {
        std::vector<std::string> kept;
        for (const std::string& e : h.trace)
            if (e.starts_with("loop") || e.starts_with("race") || e.starts_with("tune")) kept.push_back(e);
        return kept;
    }
    PlayerResult player_0() { return h.menu.results_store.read()->players[0]; }
};

TEST_F(ArcadeFlow, AStagesScoreIsItsBonusFigureAndPlacePoints) {
    {
        auto results = h.menu.results_store.write();
        results->players[0][result_word::place] = 3;
        results->players[0][result_word::time_bonus] = 500;
        results->players[0][result_word::total_after] = 1000;
    }
    h.menu.arcade_store.write()->field_size = 8;
    system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) { r.set_i32(player_field::figure, 250); });
    event_flow::score_stage(h.owners);
    const PlayerResult r = player_0();
    EXPECT_EQ(r[result_word::position_points], 6000);  // (8 - 3) x 1,000 + 1,000
    EXPECT_EQ(r[result_word::figure], 250);
    EXPECT_EQ(r[result_word::stage_score], 6750);
    EXPECT_EQ(r[result_word::total_before], 1000);
    EXPECT_EQ(r[result_word::total_after], 7750);
}

TEST_F(ArcadeFlow, AStageNotFinishedLosesTheLevelAndOffersTheRetry) {
    h.races.push_back(test::RaceScript{{0, 0, 0, 0}});
    const flow::StepResult ran = arcade_flow::run_arcade(h.screen.context, nullptr);
    ASSERT_TRUE(ran.ok()) << debug_form(ran.error());
    EXPECT_EQ(loops_and_races(),
              (std::vector<std::string>{"loop 65", "loop 6", "race 2/0", "tune lost", "loop 4", "loop 8"}))
        << "no results screens for the stage; the retry review's leave ends the run";
    EXPECT_EQ(player_0()[result_word::place], 0);
    EXPECT_EQ(h.menu.arcade_store.read()->failed, 1);
    EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.left_event; }), 1);
    EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.event_kind; }), 13u);
}

TEST_F(ArcadeFlow, ATimeEqualToTheLastKeptIsANewBest) {
    const auto last_row_time = [&](std::int32_t time) {
        ASSERT_TRUE(h.owners.saves->best_times_store->table(event_flow::course_best_times_table)
                        .with_records([&](saves::TableRecords& rows) {
                            std::memcpy(rows.record(4 * 10 + 9).data() + saves::best_time_row::time.at, &time, 4);
                        })
                        .ok());
    };
    h.menu.arcade_store.write()->arcade_stage = 1;
    system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) { r.set_i32(player_field::time, 9000); });
    const auto new_best = [&] {
        return system::owner::read(h.menu.events, [](const EventStore& e) { return e.best_time_beaten; });
    };
    last_row_time(9000);
    ASSERT_TRUE(event_flow::check_arcade_best_time(h.owners).ok());
    EXPECT_EQ(new_best(), 1);
    last_row_time(8999);
    ASSERT_TRUE(event_flow::check_arcade_best_time(h.owners).ok());
    EXPECT_EQ(new_best(), 0);
    h.menu.arcade_store.write()->arcade_stage = 7;
    EXPECT_EQ(event_flow::check_arcade_best_time(h.owners).error().text, event_flow::level_or_stage_past);
}

TEST_F(ArcadeFlow, TheCountedAnswersChooseTheFirstCarThenTheScreenAsks) {
    LaunchAnswers answers{[](std::uint8_t) -> Result<std::uint8_t> { return std::uint8_t{1}; }, 1};
    EXPECT_EQ(*launch_choice_counted(answers, 1), 1);
    EXPECT_EQ(answers.counter, 0u);
    EXPECT_EQ(*launch_choice_counted(answers, 1), 255) << "used up";

    LaunchAnswers once{[](std::uint8_t) -> Result<std::uint8_t> { return std::uint8_t{1}; }, 1};
    arcade_flow::ArcadeRun run{flow::fresh_context(h.flow), &once, 1};
    ASSERT_TRUE(arcade_flow::arcade_step(run, 3).ok());
    EXPECT_FALSE(h.has("loop 65")) << "answered by the launch";
    EXPECT_EQ(run.answers, nullptr);
    ASSERT_TRUE(arcade_flow::arcade_step(run, 3).ok());
    EXPECT_EQ(h.count("loop 65"), 1u);
}

TEST_F(ArcadeFlow, TheShownCarLeavesItsListAndACarIsAddedOnce) {
    const auto set_shown = [&](std::vector<std::uint32_t> cars) {
        auto shown = h.owners.players->car_lists->store_lists[cl::shown_list].write();
        std::fill(shown->begin(), shown->end(), 0u);
        std::copy(cars.begin(), cars.end(), shown->begin());
    };
    set_shown({cl::handle_base | 4, cl::end_mark});
    system::owner::write(h.menu.events, [](EventStore& e) { e.shown_car = 0; });
    ASSERT_TRUE(remove_shown_car(h.owners).ok());
    EXPECT_EQ((*h.owners.players->car_lists->store_lists[cl::shown_list].read())[0], cl::end_mark);

    set_shown({cl::handle_base | 4});  // no end mark in its 48 words
    EXPECT_EQ(remove_shown_car(h.owners).error().text, "a list of cars without its end");
    set_shown({cl::handle_base | 4, cl::end_mark});
    system::owner::write(h.menu.events, [](EventStore& e) { e.shown_car = 1; });
    EXPECT_EQ(remove_shown_car(h.owners).error().text, "a shown car past the list");

    cl::Entries cars{cl::handle_base | 1, cl::end_mark, 0};
    EXPECT_EQ(*cl::add_car_once(cars, 3, cl::handle_base | 1), cl::CarAdded::Present);
    EXPECT_EQ(*cl::add_car_once(cars, 3, cl::handle_base | 2), cl::CarAdded::Added);
    EXPECT_EQ(cars, (cl::Entries{cl::handle_base | 1, cl::handle_base | 2, cl::end_mark}));
    EXPECT_EQ(cl::add_car_once(cars, 3, cl::handle_base | 3).error().text, "a list of cars without room for one more");
    cl::Entries endless{cl::handle_base | 1, cl::handle_base | 2};
    EXPECT_EQ(cl::add_car_once(endless, 2, cl::handle_base | 3).error().text, "a list of cars without its end");
}

}  // namespace
}  // namespace zelk::menu
