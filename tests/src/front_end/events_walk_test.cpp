// The other events as a player starts them from the main menu's start-rally page in the demo
// folder: the arcade's first level as far as its car screen, backed out of, and the time trial as
// far as its service area, left there with the leave question's "yes" for the start-rally page,
// then raced from its service area and left through the race's quit question and the review's
// leave question (the championship's walk is its own).
#include <gtest/gtest.h>

#include "walked_game.hpp"

namespace zelk::test {
namespace events_walk_test {

constexpr std::string_view start_rally = "menu::start_rally_loop";

TEST(EventsWalk, TheArcadeAsksForItsCarAndTheTimeTrialIsLeftFromItsServiceAreaAndFromItsRace) {
    START_WALK(run);
    WALK(walk.open(start_rally));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Right"));
    WALK(walk.open("menu::arcade_select_level_loop"));
    // The first level started: the arcade's flow asks for the car, and backing out of the car
    // screen ends the arcade at its level screen again.
    WALK(walk.press("Return", "menu::arcade_flow: from level 0"));
    WALK(walk.wait("menu::select_car_loop: takes keys"));
    WALK(walk.press("Escape", "menu::arcade_select_level_loop: takes keys"));
    WALK(walk.back(start_rally));
    WALK(walk.move("Right"));
    WALK(run.on_to_service_area());
    // Escape there asks whether to leave the event; "yes" leaves it.
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::start_rally_loop: takes keys"));
    // Again, and the service area's start item races the stage; the race left through its quit
    // question goes on to the review (the service area's frames once left the screen locked, and
    // the review's backdrop then ended the program), whose leave question ends the event.
    WALK(run.on_to_service_area());
    WALK(walk.press("Return", "race::load_stage: loaded"));
    WALK(run.leave_race_and_event());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}

}  // namespace events_walk_test
}  // namespace zelk::test
