// A key tapped in a race as a player's quickest tap is (xdotool's `key`, down and up again within
// a millisecond, between two of the race's turns and two readings of its input thread) is taken:
// README's race, the P key struck once, pauses it (the quit question asks).
#include <gtest/gtest.h>

#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_tap_test {

TEST(PlayedTap, AnInstantPPausesTheRaceAtOnce) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    PlayedGame game(display, folder.path(), {"--stage", "1-2", "--car", "1", "--gearbox", "automatic"});
    MenuWalk walk(game);
    // Past the count-down, the race reading its keys.
    WALK(walk.wait("replay check: recording, clock 1000: "));
    // One stroke each: the race asks at the first, and races on at the answer's.
    WALK(walk.press("p", "drive::race_loop: the quit question asks"));
    WALK(walk.press("n", "drive::race_loop: the quit question answered: race on"));
    WALK(walk.wait("replay check: recording, clock 2000: "));
    WALK(walk.press("p", "drive::race_loop: the quit question asks"));
    EXPECT_EQ(MenuWalk::refusal_in(game.log()), "");
    game.stop();
}

}  // namespace played_tap_test
}  // namespace zelk::test
