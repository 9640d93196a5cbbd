// The command line's single rallies and time trials on the flow harness: the event's own flow
// with the first car choices, the first stage choice, the time trial's tune and the first race
// answered by the launch, and every later asking step run as the menus run it.
#include "menu/launch/stage_choice_launch.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstring>

#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/launch/then_cell.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "race/launch/race_seed.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/test/flow_harness.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::menu::launch {
namespace launch_scripts_test {

namespace fe = race::state_cell;

std::vector<std::string> step_trace(std::initializer_list<int> kinds) {
    std::vector<std::string> steps;
    for (const int k : kinds) steps.push_back(fmt::format("step {}", k));
    return steps;
}

Launch launch_of(std::vector<SwitchPair> pairs) {
    auto parsed = parse_launch_switches(pairs);
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().text);
    return parsed.ok() ? *parsed : Launch{};
}

struct LaunchScript : ::testing::Test {
    ~LaunchScript() override {
        race_then_cell().store(0);
        (void)race::take_race_seed();
    }
    flow::StepResult run(const Launch& launch, const ChosenStage& stage) {
        return run_launched_event(h.flow, launch, stage);
    }
    std::uint32_t state(std::size_t at) { return h.owners.session->race.state.read()->u32(at); }
    test::FlowHarness h;
};

TEST_F(LaunchScript, ASingleRallyOfOneAnswersItsFirstCarStageAndRaceOnly) {
    h.offer_car();
    h.loops[66].push_back({.leave_code = 1});  // the second stage step shows the stage screen
    const Launch launch = launch_of({{"stage", "2-3"}, {"seed", "77"}, {"then", "quit"}});
    ASSERT_TRUE(run(launch, {0, 1, 3}));
    EXPECT_EQ(h.only("step"), step_trace({0, 5, 6, 8, 58, 59, 60, 56, 63, 64, 53, 74, 60, 52}));
    EXPECT_EQ(h.only("loop"), (std::vector<std::string>{"loop 73", "loop 69", "loop 66"}));
    EXPECT_EQ(h.only("race").size(), 1u);
    EXPECT_EQ(race_then_cell().load(), 1u);  // for the event runner to take after the race
    EXPECT_EQ(race::take_race_seed(), std::optional<std::uint32_t>(77));
    const EventStore event = system::owner::read(h.menu.events, [](const EventStore& e) { return e; });
    EXPECT_EQ(event.stage_group, 0u);
    EXPECT_EQ(event.stage, 1u);
    EXPECT_EQ(event.entry, 3u);
    EXPECT_EQ(state(fe::rally_number), 1u);
    EXPECT_EQ(state(fe::stage_number), 3u);
    EXPECT_EQ(state(fe::game_mode), 1u);
}

TEST_F(LaunchScript, ThreePlayersRaceOnASplitScreenWithTheFourthPlayersTimePreset) {
    h.offer_car();
    h.on_loop = [](test::FlowHarness& harness, std::uint8_t loop) {
        if (loop == 69) harness.menu.loop_store.write()->ask_leave = 1;
    };
    std::vector<std::uint32_t> fourth_times;
    h.on_step = [&](test::FlowHarness& harness, std::uint8_t kind) {
        if (kind == 60) fourth_times.push_back(players_store::record(harness.owners, 3).u32(player_field::time));
    };
    ASSERT_TRUE(run(launch_of({{"stage", "1-1"}, {"players", "3"}}), {0, 0, 1}));
    EXPECT_EQ(h.count("step 58"), 3u);
    EXPECT_EQ(h.count("loop 65"), 0u);  // every car answered
    EXPECT_EQ(h.count("loop 66"), 0u);
    EXPECT_EQ(fourth_times, std::vector<std::uint32_t>{3'602'000});
    EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.player_count; }), 3u);
}

// A time trial's car and stage: the offered car (number 0) with a figures table, whose fourteen
// figures run from 10 to 109, and the stages' best times.
void offer_trial_car(test::FlowHarness& trial) {
    trial.offer_car();
    trial.make_stage_best_times();
    constexpr std::uint32_t figures_table = cars_store::figures_address + 256;
    std::memcpy(trial.owners.players->cars.at(0).data() + 4 * 29, &figures_table, 4);
    for (std::size_t i = 0; i < 14; ++i) {
        trial.owners.players->figures_area.set_i32(256 + 8 * i, 10);
        trial.owners.players->figures_area.set_i32(256 + 8 * i + 4, 109);
    }
}

// A time trial of one, tuned or not: the stage and the car check answered, the tune logged only
// when one is given.
void run_time_trial(test::FlowHarness& trial, bool tuned) {
    offer_trial_car(trial);
    trial.on_loop = [](test::FlowHarness& harness, std::uint8_t) { harness.menu.loop_store.write()->ask_leave = 1; };
    test::ProgramLog log;
    std::vector<SwitchPair> pairs{{"mode", "time-trial"}, {"stage", "1-1"}};
    if (tuned) pairs.insert(pairs.end(), {{"tyres", "wets"}, {"gear-ratio", "2"}, {"steering", "40"}});
    const flow::StepResult ran = run_launched_event(trial.flow, launch_of(pairs), {0, 0, 1});
    ASSERT_TRUE(ran) << debug_form(ran.error());
    EXPECT_EQ(trial.count("loop 78"), 0u);  // the stage answered
    EXPECT_EQ(trial.count("step 62"), 1u);
    EXPECT_EQ(log.contains("menu::launch: tune for player 1: tyre 2 ("), tuned);
    const PlayerRecord player = players_store::record(trial.owners, 0);
    EXPECT_EQ(player.u32(player_field::entry), players_store::entry_running);
    if (!tuned) return;
    EXPECT_EQ(player.u32(player_field::setup_tyre), 2u);
    EXPECT_EQ(player.u32(player_field::setup_gear_ratio), 1u);
    EXPECT_EQ(player.u32(player_field::setup_steering_sensitivity), 40u);
}

TEST_F(LaunchScript, ATimeTrialWithoutTuneSwitchesWritesNoTuneLine) { run_time_trial(h, false); }
TEST_F(LaunchScript, ATimeTrialsTuneGoesIntoThePlayersSetUp) { run_time_trial(h, true); }

// The car check before a launched time trial reads each car as the inspection does: a car that
// would be put out there (a scored 99) ends the launch before any race, a whole car (100) races;
// each player is checked in turn, and the service's time and open section are set for it.
struct TrialCheckCase {
    std::uint32_t players;
    std::int32_t damage_of_player_0, damage_of_player_1;
    bool races;
    std::uint32_t entry_0, entry_1;  // the players' entries after the check
};

TEST(LaunchScriptCarCheck, ATimeTrialsCarCheckPutsOutACarTheInspectionWould) {
    const TrialCheckCase cases[] = {
        {1, 5, 0, false, players_store::entry_out, 0},
        {1, 0, 0, true, players_store::entry_running, 0},
        {2, 0, 5, false, players_store::entry_running, players_store::entry_out},
        {2, 0, 0, true, players_store::entry_running, players_store::entry_running},
    };
    for (const TrialCheckCase& c : cases) {
        SCOPED_TRACE(fmt::format("{} players, damage {} and {}", c.players, c.damage_of_player_0, c.damage_of_player_1));
        test::FlowHarness trial;
        offer_trial_car(trial);
        trial.on_loop = [](test::FlowHarness& harness, std::uint8_t) { harness.menu.loop_store.write()->ask_leave = 1; };
        {
            auto state = trial.owners.screens->state_store.write();
            state->inspection_limits[0] = 3;  // item 2 at 3 or more costs one point
            state->inspection_penalties[0] = 1;
        }
        // The cars' damage as the stage before left it, put in as the check begins (the event's
        // opening steps give each chosen car a fresh record).
        trial.on_step = [&c](test::FlowHarness& harness, std::uint8_t kind) {
            if (kind != 62) return;
            for (const auto& [player, damage] : {std::pair{0u, c.damage_of_player_0}, std::pair{1u, c.damage_of_player_1}})
                system::owner::write(harness.owners.players->players[player],
                                     [&](PlayerRecord& r) { r.set_i32(player_field::damage, damage); });
        };
        std::vector<SwitchPair> pairs{{"mode", "time-trial"}, {"stage", "1-1"}};
        if (c.players == 2) pairs.insert(pairs.end(), {{"players", "2"}, {"car2", "1"}});
        const flow::StepResult ran = run_launched_event(trial.flow, launch_of(pairs), {0, 0, 1});
        if (c.races) {
            ASSERT_TRUE(ran) << debug_form(ran.error());
            EXPECT_EQ(trial.only("race").size(), 1u);
        } else {
            ASSERT_FALSE(ran);
            EXPECT_EQ(ran.error().text, "a launched time trial's car is out at the inspection");
            EXPECT_TRUE(trial.only("race").empty());
        }
        const EventStore event = system::owner::read(trial.menu.events, [](const EventStore& e) { return e; });
        EXPECT_EQ(event.time_credit, 2700u);
        EXPECT_EQ(event.section_open, 1u);
        EXPECT_EQ(players_store::record(trial.owners, 0).u32(player_field::entry), c.entry_0);
        if (c.players == 2) {
            EXPECT_EQ(players_store::record(trial.owners, 1).u32(player_field::entry), c.entry_1);
        }
        race_then_cell().store(0);
        (void)race::take_race_seed();
    }
}

// A single rally past the four players the split screen takes is refused by the launch itself.
TEST_F(LaunchScript, ASingleRallyOfAPlayerCountNoScriptTakesIsRefused) {
    h.offer_car();
    Launch launch = launch_of({{"stage", "1-1"}});
    for (const std::uint32_t players : {0u, 5u}) {
        launch.players = players;
        const flow::StepResult ran = run(launch, {0, 0, 1});
        ASSERT_FALSE(ran);
        EXPECT_EQ(ran.error().text, "a split screen of other than three or four players");
    }
    EXPECT_TRUE(h.only("step").empty());
}

// A time trial of two: both cars and the stage answered, the players who do not race timed out
// before the stage step, one car check and one race of both.
TEST_F(LaunchScript, ATimeTrialOfTwoRacesBothAtOnceWithTheOtherPlayersTimesPreset) {
    offer_trial_car(h);
    h.on_loop = [](test::FlowHarness& harness, std::uint8_t) { harness.menu.loop_store.write()->ask_leave = 1; };
    std::vector<std::uint32_t> others;
    h.on_step = [&](test::FlowHarness& harness, std::uint8_t kind) {
        if (kind != 61) return;
        for (std::uint32_t p : {2u, 3u}) others.push_back(players_store::record(harness.owners, p).u32(player_field::time));
    };
    const flow::StepResult ran =
        run(launch_of({{"mode", "time-trial"}, {"stage", "1-1"}, {"players", "2"}, {"car2", "1"}}), {0, 0, 1});
    ASSERT_TRUE(ran) << debug_form(ran.error());
    EXPECT_EQ(h.count("step 58"), 2u);
    EXPECT_EQ(h.count("loop 65"), 0u);  // both cars answered
    EXPECT_EQ(h.count("loop 78"), 0u);  // and the stage
    EXPECT_EQ(h.count("step 62"), 1u);
    EXPECT_EQ(h.only("race").size(), 1u);
    ASSERT_FALSE(others.empty());
    EXPECT_EQ(std::vector<std::uint32_t>(others.begin(), others.begin() + 2), (std::vector<std::uint32_t>{3'601'000, 3'602'000}));
    EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.player_count; }), 2u);
}

TEST_F(LaunchScript, TwoPlayersRaceAtOnceWithBothCarsAnswered) {
    h.offer_car();
    h.on_loop = [](test::FlowHarness& harness, std::uint8_t loop) {
        if (loop == 69) harness.menu.loop_store.write()->ask_leave = 1;
    };
    ASSERT_TRUE(run(launch_of({{"stage", "1-2"}, {"players", "2"}, {"car2", "1"}}), {0, 0, 2}));
    EXPECT_EQ(h.count("step 58"), 2u);
    EXPECT_EQ(h.count("loop 65"), 0u);
    EXPECT_EQ(h.count("loop 66"), 0u);
    EXPECT_EQ(h.only("race").size(), 1u);  // one race of both players
    EXPECT_EQ(h.count("step 66"), 1u);     // the two players' results
}

TEST_F(LaunchScript, ACarChoiceWithNoListIsAStepError) {
    LaunchAnswerer answerer(launch_of({{"stage", "1-1"}}), {0, 0, 1});
    h.flow.carry = flow::no_carry;
    const auto answered = answerer.answer(h.flow, flow::FlowStep{58});
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(answered->error().text, "a car choice with no list handed");
    EXPECT_FALSE(answerer.answer(h.flow, flow::FlowStep{57}).has_value());  // any other kind runs as it is
}

TEST_F(LaunchScript, TheStageIsFoundByPlaceOrByItsTracksEnglishName) {
    struct Case {
        std::vector<SwitchPair> pairs;
        ChosenStage stage;
    } cases[] = {
        {{{"stage", "1-1"}}, {0, 0, 1}},
        {{{"stage", "6-6"}, {"stage-set", "sim"}}, {0, 5, 6}},
        {{{"stage", "2-4"}, {"stage-set", "2"}}, {1, 1, 4}},
    };
    for (const Case& c : cases) {
        const auto chosen = choose_stage(h.owners, launch_of(c.pairs));
        ASSERT_TRUE(chosen.ok()) << chosen.error().text;
        EXPECT_EQ(*chosen, c.stage) << c.pairs.front().value;
    }
    // A stage named by its track: the name the list shows at a place is found at that place.
    const auto stages = stage_choices(h.owners, 0);
    ASSERT_TRUE(stages.ok()) << stages.error().text;
    ASSERT_EQ(stages->size(), 36u);
    EXPECT_EQ((*stages)[8].key, "2-3");
    ASSERT_TRUE((*stages)[8].name.has_value());
    const auto named = choose_stage(h.owners, launch_of({{"stage", *(*stages)[8].name}}));
    ASSERT_TRUE(named.ok()) << named.error().text;
    EXPECT_EQ(*named, (ChosenStage{0, 1, 3}));
    EXPECT_EQ(choose_stage(h.owners, Launch{}).error().text, "a launch of a stage choice without a stage");
}

TEST_F(LaunchScript, APlaceThatNamesNoStageEndsTheProgram) {
    EXPECT_EXIT((void)choose_stage(h.owners, launch_of({{"stage", "7-1"}})), testing::ExitedWithCode(1), "");
}

}  // namespace launch_scripts_test
}  // namespace zelk::menu::launch
