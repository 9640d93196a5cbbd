// The arcade over the flow harness: a stage's score, a stage not finished (the level lost and the
// retry review, left or retried), a tied best time, the race's place and time bonus, a level won
// (its car taken, the next level's review going on), the last level won again (the game data
// saved, no new car, the flow's end), the launch's counted answers to the car choice, and the car
// lists' removal of the shown car and addition of a car once.
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/event_flow/arcade_car_display.hpp"
#include "menu/event_flow/arcade_flow.hpp"
#include "menu/actions/perform_action.hpp"
#include "menu/event_flow/arcade_records.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu_state/menu_action.hpp"
#include "menu_state/menu_owner.hpp"
#include "menu_state/menus_store.hpp"
#include "owners/access.hpp"
#include "saves/stage_best_times.hpp"
#include "zelk/core/saves/car_lists.hpp"
#include "files/paths/directories.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/flow_harness.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/action_words.hpp"

namespace zelk::menu {
namespace {

using ::zelk::test::action_word;

namespace cl = saves::car_lists;

// The game's folder for a test's run: a folder of the test's own with its var folder, the working
// folder while it lives.
struct GameFolderHere {
    test::TempDir dir;
    std::filesystem::path before = std::filesystem::current_path();
    GameFolderHere() {
        std::filesystem::current_path(dir.path());
        install::reset_directories();
        dir.write("var/keep", "");
    }
    ~GameFolderHere() {
        std::filesystem::current_path(before);
        install::reset_directories();
    }
    GameFolderHere(const GameFolderHere&) = delete;
    GameFolderHere& operator=(const GameFolderHere&) = delete;
};

// What the reviews' loops do as they open: menu flag 6 (`class_shown`) := 0.
void review_opens(test::FlowHarness& harness) { harness.menu.loop_store.write()->class_shown = 0; }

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
        // The race set-up's field of eight, which the position points count from.
        h.owners.session->race.setup.write()->set_u32(race::setup_cell::arcade_car_count, 8);
    }
    std::vector<std::string> loops_and_races() const {
        std::vector<std::string> kept;
        for (const std::string& e : h.trace)
            if (e.starts_with("loop") || e.starts_with("race") || e.starts_with("tune")) kept.push_back(e);
        return kept;
    }
    PlayerResult player_0() { return h.menu.results_store.read()->players[0]; }
    // Six stages won; the next level's review goes on to the next level, whose car screen is
    // backed out of.
    void script_a_level_won_and_the_next_begun() {
        for (int stage = 0; stage < 6; ++stage) h.races.push_back(test::RaceScript{.arcade_place = 1, .time_bonus = 100});
        h.loops[65] = {test::LoopScript{}, test::LoopScript{.backed_out = 1}};
        h.on_loop = [](test::FlowHarness& on, std::uint8_t loop) {
            if (loop == 5) {
                review_opens(on);
                ASSERT_TRUE(perform_action(on.screen.context, action_word(ActionId::LeaveWithCarry)).ok());
            }
        };
    }
};

TEST_F(ArcadeFlow, AStagesScoreIsItsBonusFigureAndPlacePoints) {
    {
        auto results = h.menu.results_store.write();
        results->players[0][result_word::place] = 3;
        results->players[0][result_word::time_bonus] = 500;
        results->players[0][result_word::total_after] = 1000;
    }
    system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) { r.set_i32(player_field::figure, 250); });
    event_flow::score_stage(h.owners);
    const PlayerResult r = player_0();
    EXPECT_EQ(r[result_word::position_points], 6000);  // (8 - 3) x 1,000 + 1,000
    EXPECT_EQ(r[result_word::figure], 250);
    EXPECT_EQ(r[result_word::stage_score], 6750);
    EXPECT_EQ(r[result_word::total_before], 1000);
    EXPECT_EQ(r[result_word::total_after], 7750);
}

// A stage not finished loses the level: its end results and the retry review. The review left
// ends the run; its go-on item (the action that sets menu flag 6 with `leave_screen`) races the
// level's first stage again (the flow once read a byte of its own that nothing set, so the retry
// ended the arcade).
TEST_F(ArcadeFlow, AStageNotFinishedLosesTheLevelAndTheRetryReviewRetriesItOrEndsTheRun) {
    struct Case {
        const char* name;
        bool go_on;
        std::vector<std::string> loops_and_races;
    };
    const std::vector<std::string> lost{"loop 6", "race 2/0", "tune lost", "loop 4", "loop 8"};
    std::vector<std::string> once{"loop 65"}, twice{"loop 65"};
    once.insert(once.end(), lost.begin(), lost.end());
    for (int k = 0; k < 2; ++k) twice.insert(twice.end(), lost.begin(), lost.end());
    for (const Case& c : {Case{"left", false, once}, Case{"retried", true, twice}}) {
        h.trace.clear();
        h.races = {test::RaceScript{{0, 0, 0, 0}}, test::RaceScript{{0, 0, 0, 0}}};
        bool carried = false;
        h.on_loop = [&](test::FlowHarness& on, std::uint8_t loop) {
            if (loop != 8) return;
            review_opens(on);
            if (!c.go_on || carried) return;
            carried = true;
            ASSERT_TRUE(perform_action(on.screen.context, action_word(ActionId::LeaveWithCarry)).ok());
        };
        const flow::StepResult ran = arcade_flow::run_arcade(h.screen.context, nullptr);
        ASSERT_TRUE(ran.ok()) << debug_form(ran.error());
        const std::vector<std::string> kept = loops_and_races();
        EXPECT_EQ(kept, c.loops_and_races) << c.name;
        EXPECT_EQ(h.menu.results_store.read()->players[0][result_word::place], 0) << c.name;
        EXPECT_EQ(h.menu.arcade_store.read()->failed, 1) << c.name;
        EXPECT_EQ(h.menu.arcade_store.read()->arcade_stage, 1u) << c.name;
        EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.left_event; }), 1) << c.name;
        EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.event_kind; }), 13u) << c.name;
        EXPECT_EQ(h.menu.loop_store.read()->class_shown, 0) << c.name << ": cleared at the end";
    }
}

// The last level, already won, driven through: each stage's place and time bonus come from the
// race; its end only saves the game data (no car screen, no car taken) and the flow ends there.
TEST_F(ArcadeFlow, TheLastLevelWonAgainSavesTheGameDataAndEndsTheFlow) {
    const GameFolderHere folder;
    {
        auto arcade = h.menu.arcade_store.write();
        arcade->arcade_level = arcade_flow::last_level;
        arcade->levels_won[arcade_flow::last_level] = 1;
    }
    system::owner::write(h.owners.system->stage_tables, [](records::StagesStore& s) {
        for (std::int32_t stage = 1; stage <= 6; ++stage)
            records::stages_store::set_field(*records::stages_store::record_mut(s, {1, 0, stage}),
                                             records::record_field::event_slot, stage);
    });
    for (int stage = 0; stage < 6; ++stage) h.races.push_back(test::RaceScript{.arcade_place = 1, .time_bonus = 100});
    const auto shown_before = *h.owners.players->car_lists->store_lists[cl::shown_list].read();

    const flow::StepResult ran = arcade_flow::run_arcade(h.screen.context, nullptr);
    ASSERT_TRUE(ran.ok()) << debug_form(ran.error());
    const bool saved = std::filesystem::exists(folder.dir.path() / "var/zelk.toml");

    const std::vector<std::string> kept = loops_and_races();
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "race 2/0"), 6);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "loop 7"), 6) << "each stage's results";
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "loop 9"), 5) << "the review between stages";
    EXPECT_EQ(kept.back(), "tune won") << "no car screen (16) and no next-level review (5) after it";
    EXPECT_FALSE(h.has("loop 16"));
    EXPECT_TRUE(saved) << "the game data saved";
    EXPECT_EQ(*h.owners.players->car_lists->store_lists[cl::shown_list].read(), shown_before);
    const PlayerResult r = player_0();
    EXPECT_EQ(r[result_word::place], 1);
    EXPECT_EQ(r[result_word::time_bonus], 100);
    EXPECT_EQ(r[result_word::stage_score], 100 + (8 - 1) * 1000 + 1000);
    EXPECT_EQ(r[result_word::total_after], 6 * (100 + 8000));
    EXPECT_EQ(h.owners.session->race.state.read()->u32(race::state_cell::game_mode), 2u);
    EXPECT_EQ(h.owners.session->race.arcade.read()->record_flag, 1u);
}

// A level won for the first time: the level-won tune, the won car's screen, the level marked won,
// the shown car taken into the kept list and out of the shown one, the game data saved with the
// mark; then the next level's review, whose go-on item starts the next level at its car screen
// (backed out of here, which ends the run).
TEST_F(ArcadeFlow, ALevelWonTakesItsCarAndTheNextLevelReviewGoesOnToTheNextLevel) {
    const GameFolderHere folder;
    {
        auto shown = h.owners.players->car_lists->store_lists[cl::shown_list].write();
        std::fill(shown->begin(), shown->end(), 0u);
        (*shown)[0] = cl::handle_base | 7;
        (*shown)[1] = cl::handle_base | 8;
        (*shown)[2] = cl::end_mark;
    }
    script_a_level_won_and_the_next_begun();
    const flow::StepResult ran = arcade_flow::run_arcade(h.screen.context, nullptr);
    ASSERT_TRUE(ran.ok()) << debug_form(ran.error());

    const std::vector<std::string> kept = loops_and_races();
    ASSERT_GE(kept.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(kept.end() - 4, kept.end()),
              (std::vector<std::string>{"tune won", "loop 16", "loop 5", "loop 65"}));
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "race 2/0"), 6);
    const ArcadeStore arcade = *h.menu.arcade_store.read();
    EXPECT_EQ(arcade.levels_won[0], 1);
    EXPECT_EQ(arcade.arcade_level, 1u) << "the next level";
    EXPECT_EQ(arcade.arcade_stage, 1u);
    EXPECT_EQ(player_0()[result_word::total_after], 0) << "the next level starts its scores at 0";
    const auto kept_cars = *h.owners.players->car_lists->store_lists[cl::kept_list].read();
    EXPECT_EQ(std::count(kept_cars.begin(), kept_cars.end(), cl::handle_base | 7), 1);
    const auto shown_cars = *h.owners.players->car_lists->store_lists[cl::shown_list].read();
    EXPECT_EQ(shown_cars[0], cl::handle_base | 8);
    EXPECT_EQ(shown_cars[1], cl::end_mark);
    std::ifstream saved(folder.dir.path() / "var/zelk.toml");
    const std::string options((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(options.find("arcade_levels_won = [1, 0, 0, 0, 0, 0]"), std::string::npos) << options;
}

// A level won with no car left to give (the list of cars to win empty, or every car won) is won
// all the same: its car screen shown, the level marked and saved, one line in the program log, and
// the next level's review after it. A list of cars to win without its end is still refused.
TEST_F(ArcadeFlow, ALevelWonWithNoCarLeftToGiveIsMarkedAndSavedAndTheFlowGoesOn) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> to_win;
        const char* refusal;
    };
    const Case cases[] = {
        {"a list without its end", std::vector<std::uint32_t>(48, cl::handle_base | 7), "a list of cars without its end"},
        {"no car to win", {cl::end_mark}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.trace.clear();
        const GameFolderHere folder;
        {
            auto shown = h.owners.players->car_lists->store_lists[cl::shown_list].write();
            std::fill(shown->begin(), shown->end(), cl::end_mark);
            std::copy(c.to_win.begin(), c.to_win.end(), shown->begin());
        }
        {
            auto arcade = h.menu.arcade_store.write();
            arcade->arcade_level = 0;
            arcade->levels_won = {};
        }
        const auto kept_before = *h.owners.players->car_lists->store_lists[cl::kept_list].read();
        h.races.clear();
        script_a_level_won_and_the_next_begun();
        test::ProgramLog log;
        const flow::StepResult ran = arcade_flow::run_arcade(h.screen.context, nullptr);
        EXPECT_EQ(*h.owners.players->car_lists->store_lists[cl::kept_list].read(), kept_before) << "no car taken";
        if (c.refusal != nullptr) {
            ASSERT_FALSE(ran.ok());
            EXPECT_EQ(ran.error().text, c.refusal);
            continue;
        }
        ASSERT_TRUE(ran.ok()) << debug_form(ran.error());
        const std::vector<std::string> kept = loops_and_races();
        ASSERT_GE(kept.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(kept.end() - 4, kept.end()),
                  (std::vector<std::string>{"tune won", "loop 16", "loop 5", "loop 65"}));
        EXPECT_EQ(h.menu.arcade_store.read()->levels_won[0], 1);
        EXPECT_EQ(h.menu.arcade_store.read()->arcade_level, 1u) << "the next level";
        const std::vector<std::string> lines = log.lines();
        EXPECT_EQ(std::ranges::count(lines, std::string("menu::arcade_flow: level 0 won with no car left to give")), 1)
            << fmt::format("{}", fmt::join(lines, "\n"));
        std::ifstream saved(folder.dir.path() / "var/zelk.toml");
        const std::string options((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        EXPECT_NE(options.find("arcade_levels_won = [1, 0, 0, 0, 0, 0]"), std::string::npos) << options;
    }
}

// The won car's display: the player's car and the level's slot into the race, then the race
// sounds and the front end's scene built again over the backdrop.
TEST_F(ArcadeFlow, TheCarDisplayRunsTheSceneStepsOverTheBackdrop) {
    h.menu.arcade_store.write()->arcade_level = 2;
    system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) { r.set_u32(player_field::car_number, 9); });
    ASSERT_TRUE(event_flow::arcade_car_display(h.flow).ok());
    EXPECT_EQ(h.trace, (std::vector<std::string>{"scene 1", "scene 2", "backdrop", "scene 4", "scene 5", "scene 7",
                                                 "scene 9", "scene 10", "backdrop", "scene 11", "scene 12", "scene 11",
                                                 "scene 9", "scene 13"}));
    EXPECT_EQ(h.owners.session->race.state.read()->u32(race::state_cell::car_kind_1), 9u);
    EXPECT_EQ(h.owners.session->race.arcade.read()->level_slot, 3u);
}

// Backed out of the car screen: the arcade ends at once, and the level screen it started from
// (not the car screen shown last) takes back its items 3 to 6.
// Backing out of the car screen leaves the car screen's short menu shown; the flow's end still
// captions the in-game options' four player items, whatever menu is on the screen.
TEST_F(ArcadeFlow, BackingOutOfTheCarScreenCaptionsTheInGameOptionsPlayerItems) {
    constexpr std::uint16_t level_screen = 6, car_screen = 22;
    h.menu.loop_store.write()->current_menu = level_screen + 1;
    h.loops[65].push_back(test::LoopScript{.backed_out = 1});
    h.on_loop = [](test::FlowHarness& harness, std::uint8_t) {
        harness.menu.loop_store.write()->current_menu = car_screen + 1;
    };
    const flow::StepResult ran = arcade_flow::run_arcade(h.screen.context, nullptr);
    ASSERT_TRUE(ran.ok()) << debug_form(ran.error());
    EXPECT_EQ(loops_and_races(), (std::vector<std::string>{"loop 65"}));
    const std::uint16_t options = loop_descriptor(in_game_options_loop).menu_number(h.menu);
    for (std::uint32_t item = 3; item <= 6; ++item) {  // item indices from 0; menu_item counts from 1
        const MenuItem shown = *(*menus_store::menu_item(h.menu.menus_store, options, item + 1))->read();
        EXPECT_EQ(shown.text, 366 + item) << item;
        EXPECT_EQ(shown.first_flag, 0) << item;
        EXPECT_EQ(shown.second_flag, 3) << item;
    }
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
    // The course's best time (its first row) goes into the race's arcade words.
    ASSERT_TRUE(h.owners.saves->best_times_store->table(event_flow::course_best_times_table)
                    .with_records([&](saves::TableRecords& rows) {
                        const std::int32_t best = 4321;
                        std::memcpy(rows.record(4 * 10).data() + saves::best_time_row::time.at, &best, 4);
                        std::memcpy(rows.record(4 * 10).data() + saves::best_time_row::name.at, "Ana", 4);
                    })
                    .ok());
    ASSERT_TRUE(event_flow::arcade_course_best_to_race(h.owners).ok());
    EXPECT_EQ(h.owners.session->race.arcade.read()->best_time, 4321);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.owners.session->race.arcade.read()->best_name.data())), "Ana");

    h.menu.arcade_store.write()->arcade_stage = 7;
    EXPECT_EQ(event_flow::check_arcade_best_time(h.owners).error().text, event_flow::level_or_stage_past);
    EXPECT_EQ(event_flow::arcade_course_best_to_race(h.owners).error().text, event_flow::level_or_stage_past);
}

TEST_F(ArcadeFlow, TheCountedAnswersChooseTheFirstCarThenTheScreenAsks) {
    LaunchAnswers answers{[](std::uint8_t) -> Result<std::uint8_t> { return std::uint8_t{1}; }, 1};
    EXPECT_EQ(*launch_choice_counted(answers, 1), 1);
    EXPECT_EQ(answers.counter, 0u);
    EXPECT_EQ(*launch_choice_counted(answers, 1), 255) << "used up";

    LaunchAnswers once{[](std::uint8_t) -> Result<std::uint8_t> { return std::uint8_t{1}; }, 1};
    arcade_flow::ArcadeRun run{flow::fresh_context(h.flow), &once, 1};
    // The first selection: 5 with the cheat bit 1, else 1.
    system::owner::write(h.owners.players->cheats, [](CheatWords& c) { c.bits = 2; });
    ASSERT_TRUE(arcade_flow::arcade_step(run, 2).ok());
    EXPECT_EQ(run.selection, 5);
    system::owner::write(h.owners.players->cheats, [](CheatWords& c) { c.bits = 1 | 4; });
    ASSERT_TRUE(arcade_flow::arcade_step(run, 2).ok());
    EXPECT_EQ(run.selection, 1);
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
