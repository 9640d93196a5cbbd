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

// The automatic box engages from neutral by itself once the engine passes 95 % of its revs, and in
// a single rally a car in gear before the go has jumped the start: the walk holds the accelerator
// from the go (step 800), as a player with that box does, not from the count-down.
TEST(RallyWalk, ASingleRallyOnStageOneTwoRacesTheSprintToItsFinishThenLeavesToTheMainMenu) {
    START_WALK(run);
    WALK(walk.open("menu::start_rally_loop"));
    WALK(walk.open("menu::simple_select_players_loop"));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    // The car screen's second item is the gearing: Left turns it from manual (0) back to automatic.
    WALK(walk.move("Down"));
    WALK(walk.move("Left"));
    WALK(walk.move("Up"));
    WALK(walk.press("Return", "menu::select_stage_loop: takes keys"));
    // The stage number is the third row. The screen opens on the rally's first stage (record 1;
    // record 0 is the rally's welcome record, never raced), so stage 2 is one on.
    for (int k = 0; k < 2; ++k) WALK(walk.move("Down"));
    WALK(walk.move("Right"));
    WALK(walk.press("Return", "menu::flow: the stage chosen: set 0, rally 0, stage 2: course 22"));
    WALK(walk.wait("race::load_stage: loaded"));
    // The demo folder's player accelerates with Up; the first check line after the go.
    constexpr std::string_view after_the_go = "replay check: recording, clock 1000:";
    WALK(walk.wait(after_the_go));
    WALK(walk.hold("Up"));
    WALK(walk.wait("menu::stage_result_loop: takes keys"));
    WALK(walk.release("Up"));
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
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::start_rally_loop: takes keys"));
    WALK(walk.back(main_menu));
    WALK(run.quit());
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
