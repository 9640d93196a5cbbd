// A start-up notice as a player meets it, with the game's dialogs shown: a damaged saved game's
// notice waits until the intro films are over (the demo folder has none: they end by themselves,
// and a key typed to skip them would reach whichever screen comes next, the notice or not); the
// notice then takes its own key and the main menu comes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "walked_game.hpp"

namespace zelk::test {
namespace notice_walk_test {

TEST(NoticeWalk, ADamagedSaveIsNoticedAfterTheFilmsAndTakesItsOwnKey) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    // Slot 6 (file 05) holds a saved game cut short; the dialogs are shown.
    std::ofstream(run.folder.path() / "savedata/savegame/svgame05", std::ios::binary) << "Q7SG cut short";
    run.environment.push_back("ZELK_NO_ERROR_DIALOG");
    run.game = std::make_unique<PlayedGame>(run.display, run.folder.path(), std::vector<std::string>{}, run.environment);
    run.walk = std::make_unique<MenuWalk>(*run.game);
    MenuWalk& walk = *run.walk;
    WALK(walk.wait("saves: 6 is damaged"));
    WALK(walk.wait("menu::play_films: runs"));
    WALK(walk.wait("menu::play_films: done"));
    WALK(walk.wait("error_dialog::stop_dialog: takes keys"));
    WALK(walk.press("Return", std::string(main_menu) + ": takes keys"));
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}

}  // namespace notice_walk_test
}  // namespace zelk::test
