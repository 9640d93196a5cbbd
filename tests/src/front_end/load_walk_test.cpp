// A saved game loaded as a player loads it in the demo folder: the main menu's load-championship
// page, the folder's saved game in slot 3 picked (saved at its first rally's welcome), its event
// going on from the record after it, the rally's stages and its next stage's screens, to its race,
// where Escape (typed once: the key step keeps a key tapped between two turns) asks the quit
// question and "y" leaves the race; the event goes on through the stage's results and review to
// its rally's stages, whose leave question answered yes leaves the championship for the main
// menu, and the program's end names the players of before the load.
// The page's slot names and the stage's class results are checked on the game's own screenshots.
#include <gtest/gtest.h>

#include "walked_game.hpp"

namespace zelk::test {
namespace load_walk_test {

// The load-championship page's slot names (typeface 41): five rows at x 207 and five at x 540,
// from y 181 by 29; the folder's saved games stand in slot 3 (the first column's fourth row) and
// slot 7 (the second column's third).
::testing::AssertionResult saved_games_named(const ScreenGrab& shot) {
    return texts_shown(shot, {{"Gravel rally", 41, 207, 181 + 29 * 3}, {"Night stage", 41, 540, 181 + 29 * 2}});
}

TEST(LoadWalk, TheFoldersSavedGameContinuesItsEventThroughARaceLeftWithEscapeAndY) {
    START_WALK(run);
    WALK(walk.move("Right"));
    WALK(walk.open("menu::load_championship_loop"));
    SHOT_SHOWS(slots, saved_games_named);
    // The page opens on its page turner (item 11); Down goes on to the back item, then round to
    // the first column's slots 0 to 4: slot 3 is item 4.
    for (int k = 0; k < 5; ++k) WALK(walk.move("Down"));
    WALK(walk.press("Return", "menu::load_championship_loop: key 28 taken, item 4"));
    WALK(walk.wait("menu::rally_stages_loop: takes keys"));
    WALK(walk.press("Return", "menu::next_stage_loop: takes keys"));
    WALK(run.race_next_stage_to_its_class_results());
    // The loaded game's player, alone in the class.
    SHOT_SHOWS(class_results, [](const ScreenGrab& g) { return class_results_shown(g, demo_player_time.holder, 0); });
    WALK(walk.press("Return", "menu::overall_stage_results_loop: takes keys"));
    // The rally's results so far follow, as after every stage of a game that goes on.
    WALK(walk.press("Return", "menu::class_rally_results_loop: takes keys"));
    WALK(walk.press("Return", "menu::overall_rally_results_loop: takes keys"));
    WALK(walk.press("Return", "menu::championship_races_review_loop: takes keys"));
    WALK(walk.press("Return", "menu::rally_stages_loop: takes keys"));
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    // Leaving there leaves the championship.
    WALK(walk.press("Return", "menu::main_menu_loop: takes keys"));
    // The players are again those of before the load: the front end's end lists the demo
    // language's names, not the saved game's.
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    EXPECT_TRUE(run.front_end_ended_with_the_demo_players());
    const std::string game_log = file_text(run.folder.path() / "var/logfile.txt");
    // The stage's computer drivers were timed before the standings were built from them.
    const std::size_t timed = game_log.find("CALCCPUTIMES:STARTED");
    EXPECT_NE(timed, std::string::npos);
    EXPECT_NE(game_log.find("CALCCPUTIMES:FINISHED", timed), std::string::npos);
}

}  // namespace load_walk_test
}  // namespace zelk::test
