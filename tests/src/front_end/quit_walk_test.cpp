// Leaving the game as a player does: Escape on the main menu, Left to its question's "yes" and
// Return; the front end ends, the game log holds its end and the four players' names, and the
// program ends by itself with 0. The leave question also takes the demo language's answer letters
// ("y", "n"), typed through the folder's keyboard layout, on the main menu and below it.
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

// "n" keeps the main menu; "y" then ends the front end, and the program ends with nothing more
// typed.
TEST(QuitWalk, TheLeaveQuestionsNoLetterStaysAndItsYesLetterEndsTheProgram) {
    START_WALK(run);
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.press("n", "menu::main_menu_loop: takes keys"));
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.press("y", "menu::run_front_end: done"));
    WALK(walk.ended());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_TRUE(run.front_end_ended_with_the_demo_players());
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// Below the main menu: a single rally's review, left with Escape and "y", gives the start-rally
// page, and the main menu's question is then answered with "y" too.
TEST(QuitWalk, ARallysReviewIsLeftWithTheYesLetter) {
    START_WALK(run);
    WALK(run.into_a_single_rally());
    WALK(walk.wait("replay check: recording, clock 1:"));
    WALK(walk.ask_and_answer("Escape", "y", "menu::single_rally_review_loop: takes keys"));
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.press("y", "menu::start_rally_loop: takes keys"));
    WALK(walk.back(main_menu));
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.press("y", "menu::run_front_end: done"));
    WALK(walk.ended());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace quit_walk_test
}  // namespace zelk::test
