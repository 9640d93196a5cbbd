// A championship started from the command line as a player starts it: the built game on a virtual
// X display in the demo folder with `--mode championship --car 1 --then quit`. The launch answers
// the car choice from the championship's own car list; the player goes through the
// championship's screens with Return (the section's stages screen lists its stages) until its
// first stage loads and races, leaves the race through its quit question, and the run ends by
// itself after that first race with code 0.
#include <gtest/gtest.h>

#include <string>

#include "played_moves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_championship_test {

TEST(PlayedChampionship, TheLaunchedChampionshipRacesItsFirstStageAndTheRunEndsAfterIt) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    PlayedGame game(display, folder.path(), {"--mode", "championship", "--car", "1", "--then", "quit"});
    MenuWalk walk(game);
    WALK(walk.wait("menu::launch: Launch { mode: Championship, "));
    WALK(walk.wait("menu::welcome_loop: takes keys"));
    // Return leaves the welcome; the section's stages screen lists its day, a row each from y 232,
    // 25 apart (under the day line): its six stages in pairs, a service area after each pair, the
    // stages' numbers from x 186.
    WALK(walk.press("Return", "menu::rally_stages_loop: takes keys"));
    const auto listed = [](const ScreenGrab& g) {
        return picture_lines_inked(g, 186, 260, {232, 257, 307, 332, 382, 407});
    };
    EXPECT_TRUE(game.grab_until(listed).present()) << "the section's stage list\n" << game.log();
    // The section's stages and the next stage's screens, each left with Return.
    WALK(walk.press("Return", "menu::next_stage_loop: takes keys"));
    WALK(walk.press("Return", "race::load_stage: loaded in"));
    // Escape asks whether to leave the race, and "y" typed while it asks answers it.
    WALK(leave_launched_race(walk));
    EXPECT_TRUE(ended_cleanly(game));
}

}  // namespace played_championship_test
}  // namespace zelk::test
