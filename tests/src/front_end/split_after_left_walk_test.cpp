// A single rally of two, three and four players on a split screen as players walk it from the main
// menu: the first race left with Escape and "y", Continue on the review, and the next stage: every
// player races it, each view's car leaving at the go on its own player's accelerator, and every
// player's car reaches the finish (the log's end of the race names each). Once only player 1
// raced the stages after a race left: the others stayed out of the rally, their views an empty
// road and their results no time.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "walked_game.hpp"

namespace zelk::test {
namespace split_after_left_walk_test {

struct Arrangement {
    std::uint32_t item;     // of the players screen: 1 two, 5 three, 6 four players on a split screen
    std::uint32_t players;
};

class SplitAfterLeftWalk : public ::testing::TestWithParam<Arrangement> {};

TEST_P(SplitAfterLeftWalk, EveryPlayerRacesTheNextStageToItsFinish) {
    const Arrangement a = GetParam();
    START_WALK_WITH(run, race_fixed_clock);
    WALK(into_the_sprint_of_players(run, a.item, a.players));
    WALK(walk.wait("race::load_stage: loaded"));
    WALK(walk.wait("replay check: recording, clock 1:"));
    WALK(walk.ask_and_answer("Escape", "y", "menu::single_rally_review_loop: takes keys"));
    // Continue: the next round's stage screen, its stage taken as it stands.
    const std::size_t from = run.log().size();
    WALK(walk.press("Return", "menu::select_stage_loop: takes keys"));
    WALK(walk.press("Return", "race::load_stage: loaded"));
    // Every accelerator held from the count-down on, so that each car leaves at the go however
    // much of the race's clock a slow machine runs while the keys go down one by one.
    std::vector<std::string> accelerators;
    for (std::uint32_t p = 0; p < a.players; ++p) {
        accelerators.push_back(player_keys(run.folder.path(), p)[accelerate_key]);
        ASSERT_FALSE(accelerators.back().empty()) << "player " << p + 1;
        WALK(walk.hold(accelerators.back()));
    }
    WALK(walk.wait("replay check: recording, clock 1:"));
    WALK(walk.wait("replay check: recording, clock 1000:"));
    const std::string raced = run.log();
    const std::string since = raced.substr(from);
    for (std::uint32_t p = 0; p < a.players; ++p) {
        EXPECT_NE(since.find(fmt::format("race::launch: player {} races car", p + 1)), std::string::npos)
            << "player " << p + 1 << " not in the race\n" << since;
        const CheckedCar car = checked_car(since, 1000, p);
        ASSERT_TRUE(car.read) << "car " << p << "\n" << since;
        EXPECT_GT(car.speed, 3.0f) << "car " << p << " still at the go\n" << since;
    }
    WALK(walk.wait("drive::race_loop: the race ends: "));
    for (const std::string& key : accelerators) WALK(walk.release(key));
    const std::string ended = run.log().substr(from);
    const std::size_t end = ended.find("drive::race_loop: the race ends: ");
    const std::string cause = ended.substr(end, ended.find('\n', end) - end);
    for (std::uint32_t p = 0; p < a.players; ++p)
        EXPECT_NE(cause.find(fmt::format("car {} finished", p)), std::string::npos) << cause;
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

INSTANTIATE_TEST_SUITE_P(Players, SplitAfterLeftWalk,
                         ::testing::Values(Arrangement{1, 2}, Arrangement{5, 3}, Arrangement{6, 4}),
                         [](const ::testing::TestParamInfo<Arrangement>& info) {
                             return fmt::format("{}Players", info.param.players);
                         });

}  // namespace split_after_left_walk_test
}  // namespace zelk::test
