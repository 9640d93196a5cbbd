// A numbered copy's race is recorded as every race is: a copy started with --instance (as a network
// race's joiners are, the second as 2, the third as 3) keeps its settings and saves in the folder's
// instances/N, and its race's recording, written there under a temporary name, is put in place
// under the copy's own name when the race is left through its quit question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "walked_game.hpp"

namespace zelk::test {
namespace instance_replay_walk_test {

TEST(InstanceReplayWalk, TheRaceOfEachNumberedCopyIsKeptAsItsReplay) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    for (const char* instance : {"2", "3"}) {
        SCOPED_TRACE(instance);
        const std::string number(instance);
        run.game = std::make_unique<PlayedGame>(
            run.display, run.folder.path(),
            std::vector<std::string>{"--instance", number, "--stage", "1-2", "--car", "1", "--then", "quit"});
        run.walk = std::make_unique<MenuWalk>(*run.game);
        MenuWalk& walk = *run.walk;
        WALK(walk.wait("replay check: recording, clock 1000:"));
        WALK(walk.ask_and_answer("Escape", "y", "drive::race_loop: the quit question answered: leave the race"));
        WALK(walk.ended());
        const std::string log = run.log();
        EXPECT_EQ(log.find("replay: the recording was not kept"), std::string::npos) << log;
        const std::filesystem::path kept = run.folder.path() / "instances" / number / "savedata/replay" / ("tmpreplay." + number);
        EXPECT_TRUE(std::filesystem::exists(kept)) << kept << "\n" << log;
        EXPECT_FALSE(std::filesystem::exists(kept.string() + ".tmp")) << log;
    }
}

}  // namespace instance_replay_walk_test
}  // namespace zelk::test
