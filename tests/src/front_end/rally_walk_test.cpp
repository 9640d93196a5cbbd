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
    // The stage number is the third row. The screen opens on the rally's record 0 (its welcome
    // record, whose track is stage 1's), so stage 2 is two on.
    for (int k = 0; k < 2; ++k) WALK(walk.move("Down"));
    for (int k = 0; k < 2; ++k) WALK(walk.move("Right"));
    WALK(walk.press("Return", "menu::flow: the stage chosen: set 0, rally 0, stage 2: course 22"));
    WALK(walk.wait("race::load_stage: loaded"));
    WALK(walk.wait("replay check: recording, clock 1:"));
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    // The race's settings as the game log lists them: the sprint's course.
    const std::string game_log = file_text(run.folder.path() / "var/logfile.txt");
    EXPECT_NE(game_log.find("[morvatracknum] 22"), std::string::npos) << run.log();
}

}  // namespace rally_walk_test
}  // namespace zelk::test
