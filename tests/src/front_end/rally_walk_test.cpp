// A single rally as a player starts it in the demo folder: one player, the car as it comes, the
// stage screen moved on to 1-2, and the race loaded on that stage's course (the sprint's).
#include <gtest/gtest.h>

#include "walked_game.hpp"

namespace zelk::test {
namespace rally_walk_test {

TEST(RallyWalk, ASingleRallyOnStageOneTwoRacesTheSprint) {
    START_WALK(run);
    WALK(walk.open("menu::start_rally_loop"));
    WALK(walk.open("menu::simple_select_players_loop"));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    WALK(walk.press("Return", "menu::select_stage_loop: takes keys"));
    // The stage number is the third row. The screen opens on the rally's first stage (record 1;
    // record 0 is the rally's welcome record, never raced), so stage 2 is one on.
    for (int k = 0; k < 2; ++k) WALK(walk.move("Down"));
    WALK(walk.move("Right"));
    WALK(walk.press("Return", "menu::flow: the stage chosen: set 0, rally 0, stage 2: course 22"));
    WALK(walk.wait("race::load_stage: loaded"));
    WALK(walk.wait("replay check: recording, clock 1:"));
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    // The race's settings as the game log lists them: the sprint's course.
    const std::string game_log = file_text(run.folder.path() / "var/logfile.txt");
    EXPECT_NE(game_log.find("[morvatracknum] 22"), std::string::npos) << run.log();
}

// The stage screen opens on the rally's first stage, which races as it is (a stage the race could
// not look up ended the event once); the race left through its quit question goes on to the
// review, and the review left with the leave question's "yes" ends the event at the start-rally
// page (the player items of the in-game options were once looked for on the screen's own menu).
TEST(RallyWalk, TheFirstStageRacesAndTheEventIsLeftFromItsReview) {
    START_WALK(run);
    WALK(walk.open("menu::start_rally_loop"));
    WALK(walk.open("menu::simple_select_players_loop"));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    WALK(walk.press("Return", "menu::select_stage_loop: takes keys"));
    WALK(walk.press("Return", "menu::flow: the stage chosen: set 0, rally 0, stage 1: course 21"));
    WALK(walk.wait("replay check: recording, clock 1:"));
    WALK(walk.ask_and_answer("Escape", "y", "menu::single_rally_review_loop: takes keys"));
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::start_rally_loop: takes keys"));
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}

}  // namespace rally_walk_test
}  // namespace zelk::test
