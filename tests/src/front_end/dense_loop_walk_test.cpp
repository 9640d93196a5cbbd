// The dense loop (stage 6-5) raced as a player reaches it from the main menu in the demo folder as
// its writer leaves it: a single rally's stage screen turned to the sixth rally's fifth stage, the
// loop steered round to its result, and on from the rally's review to the stage screen again,
// where the next stage, the sprint of stage 6-6, is chosen and driven to its own result.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "loop_steering.hpp"
#include "zelk/test/picture_ink.hpp"
#include "walked_game.hpp"

namespace zelk::test {
namespace dense_loop_walk_test {

// The stage screen's stage line (typeface 0, its right end at x 360 of the picture, y 276) read
// as a reader reads it.
::testing::AssertionResult stage_line_reads(WalkedGame& run, const ScreenGrab& shot, const std::string& words) {
    const PictureRect at = picture_of(shot);
    const std::string line =
        read_words(*run.game, shot, {at.x0 + 150, at.y0 + 262, at.x0 + 372, at.y0 + 290}, 4).value_or("(no reader)");
    if (line.find(words) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the stage line reads \"" << line << "\", not " << words;
}

TEST(DenseLoopWalk, TheSixthRallysFifthStageIsSteeredRoundToItsResultThenTheRallyGoesOnToTheNext) {
    START_WALK(run);
    const std::array<std::string, 12> bound = player_keys(run.folder.path(), 0);
    const DrivingKeys keys{bound[0], bound[1], bound[accelerate_key]};
    WALK(walk.open("menu::start_rally_loop"));
    WALK(walk.open("menu::simple_select_players_loop"));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    WALK(walk.press("Return", "menu::select_stage_loop: takes keys"));
    // The rally row, turned on to the sixth; the stage row, on to the fifth.
    WALK(walk.move("Down"));
    for (int k = 0; k < 5; ++k) WALK(walk.move("Right"));
    WALK(walk.move("Down"));
    for (int k = 0; k < 4; ++k) WALK(walk.move("Right"));
    SHOT_SHOWS(stage_page, [&](const ScreenGrab& g) { return stage_line_reads(run, g, "Moor Bend"); });
    WALK(walk.press("Return", "menu::flow: the stage chosen: set 0, rally 5, stage 5: course 75"));
    WALK(walk.wait("race::load_stage: loaded"));
    WALK(walk.wait("replay check: recording, clock 1:"));
    WALK(steer_round_the_loop(run, keys, "menu::stage_result_loop"));
    // The review's first item goes on to the stage screen, which stands on the stage raced; its
    // next, the sprint, is raced to its result.
    WALK(walk.press("Return", "menu::single_rally_review_loop: takes keys"));
    WALK(walk.press("Return", "menu::select_stage_loop: takes keys"));
    WALK(walk.move("Right"));
    WALK(walk.press("Return", "menu::flow: the stage chosen: set 0, rally 5, stage 6: course 76"));
    WALK(walk.wait("race::load_stage: loaded"));
    WALK(run.accelerate_to_the_finish());
    WALK(walk.press("Return", "menu::single_rally_review_loop: takes keys"));
    WALK(run.leave_review_and_the_game());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace dense_loop_walk_test
}  // namespace zelk::test
