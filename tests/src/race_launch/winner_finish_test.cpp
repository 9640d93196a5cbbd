// The winner's finish after a section: who becomes the racer, the scene steps run in their order,
// and the road's race step, which clears the launch's race word and runs the finish scene of the
// racer.
#include "stand_ins/winner_finish.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_data/players_store.hpp"
#include "launch_fixture.hpp"
#include "owners/access.hpp"
#include "stand_ins/launch_ops.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk {
namespace {

namespace ss = menu::standings_steps;

class WinnerFinish : public test::LaunchTest {
  protected:
    void SetUp() override {
        LaunchTest::SetUp();
        for (std::uint32_t n = 0; n < 4; ++n)
            system::owner::write(owners->players->players[n], [n](PlayerRecord& r) {
                r.set_u32(player_field::race_number, 10 + n);
                r.set_u32(player_field::car_number, 20 + n);
            });
        system::owner::write(owners->screens->events, [](EventStore& e) { e.section = 4; });
        step.scene_step = [this](std::uint32_t n) {
            steps.push_back(n);
            // The finish scene reads the racer as step 8 finds it.
            if (n == 8) at_finish = *context.cells->racer.read();
            return ok();
        };
    }
    race::FinishRacer racer() { return *context.cells->racer.read(); }

    ss::FinishStep step{context, {}, std::nullopt, {}};
    std::vector<std::uint32_t> steps;
    race::FinishRacer at_finish;
};

TEST_F(WinnerFinish, TheSectionsWinnerDrivesThroughTheFinish) {
    step.standing.section_player = 2;
    owners->input->last_key.store(7);
    ASSERT_TRUE(ss::section_winner_finish(step).ok());
    EXPECT_EQ(steps, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3, 11, 12, 11, 9, 13}));
    EXPECT_EQ(at_finish.race_number, 12u);
    EXPECT_EQ(at_finish.car_number, 22u);
    EXPECT_EQ(at_finish.sound_car, 22u);
    EXPECT_EQ(at_finish.section, 4u);
    EXPECT_EQ(at_finish.leader, 0u);
    EXPECT_EQ(owners->input->last_key.load(), 0u) << "the window's last key cleared";
}

TEST_F(WinnerFinish, NobodyToShowRunsNoSceneStep) {
    owners->input->last_key.store(7);
    ASSERT_TRUE(ss::section_winner_finish(step).ok());
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(owners->input->last_key.load(), 0u);

    // A leader not in first place and no section winner: the same, the leader flag left 0.
    step.standing.leader = 1;
    step.standing.leader_place = 2;
    ASSERT_TRUE(ss::leader_finish(step).ok());
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(racer().leader, 0u);
}

TEST_F(WinnerFinish, TheLeaderInFirstPlaceTakesTheLongFinish) {
    step.standing = {1, 3, 1};  // player 3 leads; player 2 won the section
    ASSERT_TRUE(ss::leader_finish(step).ok());
    EXPECT_EQ(steps, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, 3, 11, 12, 11, 9, 13, 14}));
    EXPECT_EQ(at_finish.race_number, 12u);
    EXPECT_EQ(at_finish.leader, 1u);
    EXPECT_EQ(racer().leader, 0u) << "cleared after the scene";
    const auto state = owners->session->race.state.read();
    EXPECT_EQ(state->u32(race::state_cell::race_settings_tag), 1u);
    EXPECT_EQ(state->u32(race::state_cell::race_settings_value), 1u);

    // Not first: the section's winner instead, with the short finish.
    steps.clear();
    step.standing = {1, 3, 2};
    ASSERT_TRUE(ss::leader_finish(step).ok());
    EXPECT_EQ(at_finish.race_number, 11u);
    EXPECT_EQ(at_finish.leader, 0u);
}

TEST_F(WinnerFinish, ItsRefusals) {
    step.standing = {std::nullopt, 5, 1};
    const Status past = ss::leader_finish(step);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, ss::leader_past_players);
    EXPECT_TRUE(steps.empty());

    // A pending error ends the step before any scene step, the racer still set up.
    step.standing = {0, 0, 0};
    step.pending = "a refusal from an earlier step";
    const Status pending = ss::section_winner_finish(step);
    ASSERT_FALSE(pending.ok());
    EXPECT_EQ(pending.error().text, "a refusal from an earlier step");
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(racer().race_number, 10u);

    race::FinishRacer none;
    std::optional<std::string> none_pending;
    none.car_number = 9;
    menu::champ_store::set_racer(none, nullptr, 3, none_pending);
    EXPECT_EQ(none_pending, std::string(menu::champ_store::no_racer_chosen));
    EXPECT_EQ(none.car_number, 0u);
    EXPECT_EQ(none.section, 3u);
}

TEST_F(WinnerFinish, TheRoadsRaceStepClearsTheRaceWordAndRunsTheRacersFinish) {
    std::string given;
    context.ops.finish_run = [&](race::LaunchContext&, std::uint32_t stage, std::uint32_t car, std::uint32_t number,
                                 std::uint32_t length) {
        given = std::to_string(stage) + " " + std::to_string(car) + " " + std::to_string(number) + " " +
                std::to_string(length) + " word " + std::to_string(context.cells->race_block.read()->finish_word);
        return ok();
    };
    *context.cells->racer.write() = {69, 5, 5, 2, 1, 0};
    context.cells->race_block.write()->finish_word = 9;
    const sound::RoadSteps road = race::road_steps(context);
    ASSERT_TRUE(road.race);
    ASSERT_TRUE(road.race().ok());
    EXPECT_EQ(given, "2 5 69 1 word 0");
}

}  // namespace
}  // namespace zelk
