// Leaving the game as a player does: Escape on the main menu, Left to its question's "yes" and
// Return; the front end ends, the game log holds its end and the four players' names, and the
// program ends by itself with 0.
#include <gtest/gtest.h>

#include "walked_game.hpp"

namespace zelk::test {
namespace quit_walk_test {

TEST(QuitWalk, EscapeLeftAndReturnEndTheProgramWithZero) {
    START_WALK(run);
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    // The game log ends the front end with the four players' names, a line each.
    EXPECT_TRUE(run.front_end_ended_with_the_demo_players());
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace quit_walk_test
}  // namespace zelk::test
