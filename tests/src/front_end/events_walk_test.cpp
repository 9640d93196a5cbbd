// The other events as a player starts them from the main menu's start-rally page in the demo
// folder: the arcade as far as its level screen, backed out of, and the time trial as far as its
// service area.
#include <gtest/gtest.h>

#include "walked_game.hpp"

namespace zelk::test {
namespace events_walk_test {

constexpr std::string_view start_rally = "menu::start_rally_loop";

TEST(EventsWalk, TheArcadeOpensItsLevelsAndTheTimeTrialItsServiceArea) {
    START_WALK(run);
    WALK(walk.open(start_rally));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Right"));
    WALK(walk.open("menu::arcade_select_level_loop"));
    WALK(walk.back(start_rally));
    WALK(walk.move("Right"));
    WALK(run.on_to_service_area());
    // Escape there asks whether to leave the event.
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}

}  // namespace events_walk_test
}  // namespace zelk::test
