// The finish scene over a launch: the developer's finish sequence reaches it through the launch
// operations, and the one-car race it shows is set up by the launch's race initialisation and
// taken down by its tidy, in that order around the scene's own log lines.
#include "drive/launched_finish.hpp"

#include <gtest/gtest.h>

#include <string>

#include "launch_fixture.hpp"
#include "race/credits/dev_launch.hpp"
#include "drive/owned_launch.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk {
namespace {

class LaunchedFinish : public test::LaunchTest {
  protected:
    void SetUp() override {
        LaunchTest::SetUp();
        test::place_race_cars(*owners->session, 1);
        // Scenes that end at their first turn: the game's own end times are seconds of frames.
        auto table = context.cells->finish_table.write();
        table->set_f32(race::finish_word::end_short, 0.0f);
        table->set_f32(race::finish_word::end_long, 0.0f);
    }
    // Where a text first stands in the game log (npos: nowhere).
    std::size_t at(std::string_view text) const { return game_log().find(text); }
};

TEST_F(LaunchedFinish, TheSceneRunsBetweenTheLaunchsRaceInitialisationAndItsTidy) {
    const Status ran = drive::run_launched_finish(context, {0, 69, 5, 0});
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(calls_of("load_level"), 1u);
    // The first class's finish takes the first course (a table of zeros named course 0, which no
    // game folder holds).
    EXPECT_NE(at("[morvatracknum] 21"), std::string::npos) << game_log();
    EXPECT_EQ(calls_of("start_car"), 1u) << "the finish's one car";
    EXPECT_EQ(calls_of("dealloc_course"), 1u);
    EXPECT_EQ(calls_of("race_loop"), 0u) << "the scene has its own frames";
    EXPECT_LT(at("CALLING FINISH ROUTINE"), at("RACEINIT : end"));
    EXPECT_LT(at("RACEINIT : end"), at("MORVATIDYEVERYTHING : START"));
    EXPECT_LT(at("MORVATIDYEVERYTHING : START"), at("EXITING FINISH ROUTINE"));
    EXPECT_NE(at("EXITING FINISH ROUTINE"), std::string::npos);
    EXPECT_EQ(*owners->session->finish_running.read(), 0);
}

TEST_F(LaunchedFinish, TheSceneReadsTheLaunchsFinishTableAndWritesItsWordsBack) {
    {
        auto table = context.cells->finish_table.write();
        table->words[2] = 44;
        table->words[25] = 0xABCDu;
        table->set_f32(race::finish_word::fade_share, 1.0f);  // a share left by an earlier scene
    }
    const Status ran = drive::run_launched_finish(context, {2, 69, 5, 0});
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_NE(at("[morvatracknum] 44"), std::string::npos) << game_log();
    const auto table = context.cells->finish_table.read();
    EXPECT_EQ(table->f32(race::finish_word::fade_share), 0.0f) << "a short finish never fades";
    EXPECT_EQ(table->words[25], 0xABCDu);
}

TEST_F(LaunchedFinish, TheDevelopersFinishSequenceTakesTheLaunchsFinish) {
    std::string given;
    context.ops.finish_run = [&](race::LaunchContext&, std::uint32_t stage, std::uint32_t car, std::uint32_t code,
                                 std::uint32_t length) {
        given = std::to_string(stage) + " " + std::to_string(car) + " " + std::to_string(code) + " " +
                std::to_string(length);
        return ok();
    };
    race::dev_launch::Neighbours neighbours;
    neighbours.settings.course = 3;
    neighbours.settings.car = 7;
    ASSERT_TRUE(race::dev_launch::run_finish_sequence(context, neighbours).ok());
    EXPECT_EQ(given, "2 7 69 1");
}

TEST_F(LaunchedFinish, TheLaunchOperationsFinishIsTheSceneOverTheirOwnSteps) {
    race::LaunchOps ops = drive::launch_ops(*owners);
    ASSERT_TRUE(ops.finish_run);
    ops.load_level = [this] {
        calls.push_back("load_level");
        return Status(Error::bad_input("no finish course"));
    };
    context.ops = ops;
    const Status ran = ops.finish_run(context, 0, 5, 69, 0);
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(calls_of("load_level"), 1u);
    EXPECT_NE(at("CALLING FINISH ROUTINE"), std::string::npos);
    EXPECT_EQ(at("EXITING FINISH ROUTINE"), std::string::npos) << "no tidy after a failed start-up";
}

}  // namespace
}  // namespace zelk
