// The credits race as a player meets it in the demo folder: the options' intro item plays the intro
// films and then the credits race, whose credits scroll over the race up to their last lines (the
// menus' made texts) and off the screen; the next credits race follows, and a key brings the
// player back to the main menu (the intro item goes back there), its page drawn again. The game clock moves on a fixed step with
// each frame (ZELK_FRAME_MS), so the credits roll off in a few seconds and the course and car are
// the same every run. (The credits' last lines once asked the race's texts for the menus' made
// texts they did not hold, and the game stopped there.)
#include <gtest/gtest.h>

#include "walked_game.hpp"
#include "zelk/test/picture_ink.hpp"

namespace zelk::test {
namespace credits_walk_test {

// The options item that plays the intro, the sixth, from the first.
constexpr int intro_item_steps = 5;

TEST(CreditsWalk, TheIntroFromTheOptionsRollsTheCreditsOverTheirRaceAndAKeyComesBackToTheMenu) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    run.environment = {"ZELK_FRAME_MS=200"};
    WALK(run.start());
    MenuWalk& walk = *run.walk;
    WALK(options_from_main_menu(walk));
    for (int k = 0; k < intro_item_steps; ++k) WALK(walk.move("Down"));
    WALK(walk.press("Return", "menu::play_films: runs (mode 1)"));
    WALK(walk.wait("race::credits_race: the demonstration starts"));
    WALK(walk.wait("drive::race_loop: the credits race ends: rolled off"));
    WALK(walk.wait("race::credits_race: the demonstration starts"));

    // While the next credits race runs, a key ends it and the films' run, and the main menu takes
    // keys again with its page on the screen: the picture holds drawn rows.
    WALK(walk.press("space", "menu::play_films: done"));
    WALK(walk.wait("menu::main_menu_loop: takes keys"));
    const ScreenGrab page = run.game->grab_until([](const ScreenGrab& grab) {
        return !inked_rows(grab, 100, 700).empty();
    });
    EXPECT_TRUE(page.present()) << "no options page on the screen\n" << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "") << run.log();
}

}  // namespace credits_walk_test
}  // namespace zelk::test
