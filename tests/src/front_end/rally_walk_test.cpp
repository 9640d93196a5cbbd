// A single rally as a player starts it in the demo folder: one player, the car with an automatic
// gearbox chosen on the car screen, the stage screen moved on to 1-2, the race loaded on that
// stage's course (the sprint's) and the accelerate key held from the go to the finish; the stage
// result, the rally's review and its leave question, and the main menu, which the program is
// left from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "walked_game.hpp"

namespace zelk::test {
namespace rally_walk_test {

// Car 0's gear on a replay check line.
struct CarMotion {
    int gear = 0;
    bool read = false;
};
CarMotion first_car(std::string_view line) {
    CarMotion motion;
    const std::size_t at = line.find(" car 0 ");
    if (at == std::string_view::npos) return motion;
    const std::string rest(line.substr(at));
    motion.read = std::sscanf(rest.c_str(), " car 0 %*8x speed %*8x gear %d;", &motion.gear) == 1;
    return motion;
}

TEST(RallyWalk, ASingleRallyOnStageOneTwoRacesTheSprintToItsFinishThenLeavesToTheMainMenu) {
    START_WALK(run);
    WALK(walk.open("menu::start_rally_loop"));
    WALK(walk.open("menu::simple_select_players_loop"));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    WALK(run.automatic_box_on_the_sprint("menu::select_stage_loop"));
    WALK(walk.wait("race::load_stage: loaded"));
    WALK(run.accelerate_to_the_finish());
    // The box has shifted up on the way: the highest gear of car 0 on the check lines (the last of
    // them may fall after the finish, where the car stands in neutral).
    const std::string raced = run.log();
    int highest = 0;
    for (std::size_t at = raced.find("replay check: recording, clock "); at != std::string::npos;
         at = raced.find("replay check: recording, clock ", at + 1)) {
        const CarMotion motion = first_car(raced.substr(at, raced.find('\n', at) - at));
        if (motion.read) highest = std::max(highest, motion.gear);
    }
    EXPECT_GE(highest, 2) << raced;
    // The result, the rally's review, and its leave question's "yes" end the event.
    WALK(walk.press("Return", "menu::single_rally_review_loop: takes keys"));
    WALK(run.leave_review_and_the_game());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    // The race's settings as the game log lists them: the sprint's course.
    EXPECT_NE(file_text(run.folder.path() / "var/logfile.txt").find("[morvatracknum] 22"), std::string::npos);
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
    WALK(run.leave_race_and_event());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}

}  // namespace rally_walk_test
}  // namespace zelk::test
