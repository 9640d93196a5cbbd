// A replay played from the command line as README tells it: a race raced from the command line
// and left through its quit question is recorded, and `--replay savedata/replay/tmpreplay --then
// quit` plays it on the viewer, which takes its keys while it plays: Escape stops the play and
// shows the panel, two Escapes there (the second once the first is let go) leave the viewer, and the launch's "--then quit" ends the
// program. (The play once read its Escape from key tables no turn of it filled: no key was taken
// and the program went on.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "walked_game.hpp"

namespace zelk::test {
namespace replay_launch_walk_test {

TEST(ReplayLaunchWalk, TheViewerOfAReplayFromTheCommandLineTakesItsKeysAndThenQuits) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    const auto launch = [&](const std::vector<std::string>& arguments) {
        std::filesystem::remove(run.folder.path() / "zelk.log");
        run.game = std::make_unique<PlayedGame>(run.display, run.folder.path(), arguments);
        run.walk = std::make_unique<MenuWalk>(*run.game);
        return run.walk.get();
    };
    MenuWalk* walk = launch({"--stage", "1-2", "--car", "1", "--then", "quit"});
    WALK(walk->wait("replay check: recording, clock 1000:"));
    WALK(walk->ask_and_answer("Escape", "y", "drive::race_loop: the quit question answered: leave the race"));
    WALK(walk->ended());
    walk = launch({"--replay", "savedata/replay/tmpreplay", "--then", "quit"});
    WALK(walk->wait("replay check: playing, clock 1:"));
    WALK(walk->press("Escape", "menu::replay_viewer: takes keys"));
    WALK(walk->press("Escape", "menu::replay_viewer: escape 1"));
    WALK(walk->wait("menu::replay_viewer: keys again"));
    WALK(walk->press("Escape", "menu::replay_viewer: left"));
    WALK(walk->wait("menu::launch: the replay is over; leaving (--then quit)"));
    WALK(walk->ended());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}

}  // namespace replay_launch_walk_test
}  // namespace zelk::test
