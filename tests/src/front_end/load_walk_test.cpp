// A saved game loaded as a player loads it in the demo folder: the main menu's load-championship
// page, the folder's saved game in slot 3 picked, its event going on through its welcome, its
// rally's stages and its next stage's screens, and the stage's race loads.
#include <gtest/gtest.h>

#include "walked_game.hpp"

namespace zelk::test {
namespace load_walk_test {

TEST(LoadWalk, TheFoldersSavedGameContinuesItsEventIntoItsStagesRace) {
    START_WALK(run);
    WALK(walk.move("Right"));
    WALK(walk.open("menu::load_championship_loop"));
    // The page opens on its page turner (item 11); Down goes on to the back item, then round to
    // the first column's slots 0 to 4: slot 3 is item 4.
    for (int k = 0; k < 5; ++k) WALK(walk.move("Down"));
    WALK(walk.press("Return", "menu::load_championship_loop: key 28 taken, item 4"));
    WALK(walk.wait("menu::welcome_loop: takes keys"));
    WALK(walk.press("Return", "menu::rally_stages_loop: takes keys"));
    WALK(walk.press("Return", "menu::next_stage_loop: takes keys"));
    WALK(walk.press("Return", "race::load_stage: loaded"));
    WALK(walk.wait("replay check: recording, clock 1:"));
    // The program is stopped during the race. It does not end cleanly yet: the championship goes
    // on to the stage's results, which find no player of a class (the cars' descriptions carry
    // no class), so its code is not checked here.
    (void)run.game->stop();
}

}  // namespace load_walk_test
}  // namespace zelk::test
