// The players' part of a championship stage on the flow harness: the players' turns at the
// stage (who races, with which next-player flag, a race left giving everyone up), the numbered
// stage steps around it, the players' cars before it, and a whole championship stage racing its
// players.
#include <gtest/gtest.h>

#include "game_data/players_store.hpp"
#include "menu/flow/championship.hpp"
#include "menu/flow/run_step.hpp"
#include "menu/standings/cpu_stage_steps.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::menu {
namespace {

class ChampionshipStage : public ::testing::Test {
  protected:
    test::FlowHarness h;

    void SetUp() override { h.offer_car(); }
    void players(std::initializer_list<std::uint32_t> entries) {
        system::owner::write(h.menu.events, [&](EventStore& e) { e.player_count = static_cast<std::uint32_t>(entries.size()); });
        std::uint32_t n = 0;
        for (const std::uint32_t entry : entries) {
            system::owner::write(h.owners.players->players[n++], [&](PlayerRecord& r) {
                r.set_u32(player_field::entry, entry);
                r.set_u32(player_field::time, 1'234);
                r.set_u32(player_field::name_slot, n);
            });
        }
    }
    PlayerRecord player(std::uint32_t n) { return players_store::record(h.owners, n); }
    EventStore events() { return system::owner::read(h.menu.events, [](const EventStore& e) { return e; }); }
};

TEST_F(ChampionshipStage, EachRunningPlayerRacesInTurnWithTheNextPlayersFlag) {
    struct Case {
        std::initializer_list<std::uint32_t> entries;
        std::vector<std::string> races;
    };
    const Case cases[] = {
        {{1}, {"race 0/0"}},
        {{1, 1}, {"race 0/1", "race 0/0"}},
        {{1, 2, 1}, {"race 0/0", "race 0/0"}},  // the second is out: the first races alone
        {{6, 1, 1, 1}, {"race 0/1", "race 0/1", "race 0/0"}},
    };
    for (const Case& c : cases) {
        h.trace.clear();
        players(c.entries);
        ASSERT_TRUE(flow::run_kind(h.flow, 37).ok());
        EXPECT_EQ(h.only("race"), c.races) << c.entries.size() << " players";
        EXPECT_EQ(events().stage_running, 0);
    }
}

TEST_F(ChampionshipStage, APlayerPassedOverClearsCarOnesOverbitsButTheFirstDoesNot) {
    players({2, 2});
    h.owners.session->race.state.write()->set_u32(race::state_cell::race_records, 7);
    ASSERT_TRUE(flow::run_kind(h.flow, 37).ok());
    EXPECT_EQ(h.overbits(0), 0u);
    EXPECT_TRUE(h.only("race").empty());

    players({2});
    h.owners.session->race.state.write()->set_u32(race::state_cell::race_records, 7);
    ASSERT_TRUE(flow::run_kind(h.flow, 37).ok());
    EXPECT_EQ(h.overbits(0), 7u);
}

TEST_F(ChampionshipStage, ARaceLeftGivesEveryPlayerUpAndReloadsTheSceneWithoutFurtherRaces) {
    players({1, 1, 1});
    h.races.push_back({{1, 0, 0, 0}});
    ASSERT_TRUE(flow::run_kind(h.flow, 37).ok());
    EXPECT_EQ(h.only("race"), std::vector<std::string>{"race 0/1"});
    for (std::uint32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(player(n).u32(player_field::time), players_store::time_out);
        EXPECT_EQ(player(n).u32(player_field::entry), players_store::entry_stood_down);
    }
    EXPECT_EQ(events().stage_running, 0);
}

// The stage driven, each player's time goes into his rally total; a player out of the stage, or
// every player once a race was left, takes the no-time total, so the standings rank him behind
// every driver with a time and the leader's time is not his own.
TEST_F(ChampionshipStage, TheStageDrivenAddsEachPlayersTimeToHisTotalAndNoTimeToOneWithout) {
    struct Case {
        std::initializer_list<std::uint32_t> entries;
        bool left;
        std::vector<std::uint32_t> totals;
    } cases[] = {
        {{1, 1}, false, {500 + 1'234, 500 + 1'234}},
        {{1, 2}, false, {500 + 1'234, players_store::time_out}},
        {{1, 1}, true, {players_store::time_out, players_store::time_out}},
    };
    for (const Case& c : cases) {
        players(c.entries);
        for (std::uint32_t n = 0; n < c.entries.size(); ++n)
            system::owner::write(h.owners.players->players[n], [](PlayerRecord& r) { r.set_u32(player_field::total, 500); });
        if (c.left) h.races.push_back({{1, 0, 0, 0}});
        ASSERT_TRUE(flow::run_kind(h.flow, 37).ok());
        for (std::uint32_t n = 0; n < c.totals.size(); ++n)
            EXPECT_EQ(player(n).u32(player_field::total), c.totals[n]) << n << " left " << c.left;
    }
}

TEST_F(ChampionshipStage, TheFinalTurnGivesPlayerFourUp) {
    players({1, 1, 1, 1});
    ASSERT_TRUE(cpu_stage_players(h.flow, 3, true).ok());
    EXPECT_EQ(h.only("race").size(), 3u);
    EXPECT_EQ(player(3).u32(player_field::time), players_store::time_out);
    EXPECT_EQ(player(3).u32(player_field::entry), players_store::entry_stood_down);
    EXPECT_EQ(player(2).u32(player_field::entry), players_store::entry_running);
}

TEST_F(ChampionshipStage, ThePlayersStepsRefuseAPlayerCountOfNoneOrPastFour) {
    for (const std::uint32_t count : {0u, 5u}) {
        system::owner::write(h.menu.events, [&](EventStore& e) { e.player_count = count; });
        for (const std::uint8_t kind : {17, 37}) {
            const flow::StepResult ran = flow::run_kind(h.flow, kind);
            ASSERT_FALSE(ran.ok());
            EXPECT_EQ(ran.error().text, flow::player_count_off);
        }
    }
    EXPECT_TRUE(h.only("race").empty());
}

TEST_F(ChampionshipStage, TheStageStepsTakeAPendingRefusalFirstAndRefuseAStepPastTen) {
    players({1});
    h.flow.pending_refusal = "a record field read before a record was found";
    const Status pending = cpu_stage_step(h.flow, 0);
    ASSERT_FALSE(pending.ok());
    EXPECT_EQ(pending.error().text, "a record field read before a record was found");
    EXPECT_TRUE(h.only("race").empty());
    EXPECT_FALSE(h.flow.pending_refusal);

    EXPECT_EQ(cpu_stage_step(h.flow, 11).error().text, cpu_stage_step_past);

    ASSERT_TRUE(cpu_stage_step(h.flow, 8).ok());
    EXPECT_EQ(h.only("race"), std::vector<std::string>{"race 0/0"});

    system::owner::write(h.menu.events, [](EventStore& e) { e.stage_running = 1; });
    ASSERT_TRUE(cpu_stage_step(h.flow, 3).ok());
    EXPECT_EQ(player(0).u32(player_field::entry), players_store::entry_stood_down);
    EXPECT_EQ(events().stage_running, 0);

    ASSERT_TRUE(cpu_stage_step(h.flow, 10).ok());
    for (std::uint32_t n = 0; n < 4; ++n) EXPECT_EQ(player(n).i32(player_field::hud_bits), 0);
}

TEST_F(ChampionshipStage, ThePlayersCarsAreCheckedThenEachRunningPlayersFiguresMade) {
    players({1, 2});
    system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) { r.set_u32(player_field::car_number, 4); });
    system::owner::write(h.owners.players->players[1], [](PlayerRecord& r) { r.set_u32(player_field::car_number, 60); });
    ASSERT_TRUE(flow::run_kind(h.flow, 17).ok());  // the second player is out: its car is not looked at
    EXPECT_EQ(events().current_player, 0u);

    players({1, 1});
    system::owner::write(h.owners.players->players[1], [](PlayerRecord& r) { r.set_u32(player_field::car_number, 60); });
    system::owner::write(h.menu.events, [](EventStore& e) { e.current_player = 3; });
    const flow::StepResult refused = flow::run_kind(h.flow, 17);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a car number past the car table");
    EXPECT_EQ(events().current_player, 3u);  // refused before any player was made current
}

TEST_F(ChampionshipStage, AChampionshipStageRacesItsPlayers) {
    h.make_standings_tables(180);
    h.make_stage_best_times();
    players({1, 1});
    for (const std::uint32_t n : {0u, 1u})
        system::owner::write(h.owners.players->players[n], [](PlayerRecord& r) { r.set_u32(player_field::player_class, 1); });
    system::owner::write(h.owners.system->stage_tables, [](records::StagesStore& s) {
        s.championship.set_i32(0, 0);                         // record 0 a stage
        s.championship.set_i32(records::stage_record_size, 3);  // then the last section's end
        for (std::size_t c = 0; c < 4; ++c) s.championship.set_u32(records::record_field::class_times + 4 * c, 10'000);
        s.track_entries.set_u32(4 * records::track_word::stage_length, 1'000);
    });
    const flow::StepResult ran = flow::run_championship(h.flow, false);
    ASSERT_TRUE(ran.ok()) << debug_form(ran.error());
    const std::vector<std::string> races = h.only("race");
    ASSERT_GE(races.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(races.begin(), races.begin() + 2), (std::vector<std::string>{"race 0/1", "race 0/0"}));
    const std::vector<int> steps = h.steps();
    const auto at_37 = std::find(steps.begin(), steps.end(), 37);
    ASSERT_NE(at_37, steps.end());
    EXPECT_EQ(std::count(at_37, steps.end(), 63), 2);
}

// The players race the championship's own stage: before their turns the race state takes the
// stage record's course (through its track entry) and its number in the section.
TEST_F(ChampionshipStage, ThePlayersStepPutsTheSectionsStageIntoTheRaceFirst) {
    players({1});
    struct Case {
        std::uint32_t record, course, stage;
    } cases[] = {{1, 21, 1}, {8, 26, 6}};  // the built-in first section: a welcome, stages in pairs, a service after each
    for (const Case& c : cases) {
        system::owner::write(h.menu.events, [&](EventStore& e) {
            e.section = 0;
            e.champ.record = c.record;
        });
        ASSERT_TRUE(flow::run_kind(h.flow, 37).ok());
        const auto state = *h.owners.session->race.state.read();
        EXPECT_EQ(state.u32(race::state_cell::track), c.course) << c.record;
        EXPECT_EQ(state.u32(race::state_cell::stage_number), c.stage) << c.record;
    }
}

}  // namespace
}  // namespace zelk::menu
