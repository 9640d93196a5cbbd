// A championship of one player as a player starts it from the main menu's start-rally page in the
// demo folder: the player count, the car screen, the event's welcome (a key ends it), its rally's
// stages and its next stage's screens, and the first stage's race, whose quit question Escape asks
// and "y" answers; the stage's class and overall results then find the player by the class of the
// chosen car.
#include <gtest/gtest.h>

#include "walked_game.hpp"

namespace zelk::test {
namespace championship_walk_test {

TEST(ChampionshipWalk, AChampionshipOfOnePlayerRacesItsFirstStageToItsClassResults) {
    START_WALK(run);
    WALK(walk.open("menu::start_rally_loop"));
    WALK(walk.move("Right"));
    WALK(walk.open("menu::championship_new_simulation_loop"));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    // The event's steps after the car screen write the items of the page it was picked on.
    WALK(walk.press("Return", "menu::welcome_loop: takes keys"));
    WALK(run.race_stage_to_its_results());
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    (void)run.game->stop();
}

}  // namespace championship_walk_test
}  // namespace zelk::test
