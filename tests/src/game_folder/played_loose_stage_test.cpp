// The loose stage raced as a player races it: the built game on a virtual X display in the demo
// folder with `--stage 1-3 --car 1 --then quit`, the accelerate key held from the race's first
// recorded step on, each frame a fixed 33 ms of game time; the run keeps its frame after enough
// frames to take the car past the start's dust onto the wet road, and ends by itself with 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "zelk/test/game_folder.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_loose_stage_test {

TEST(PlayedLooseStage, TheLooseStageDrivenWithTheAccelerateKeyHeldEndsByItselfWithItsMarksSetUp) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    // The countdown's 9 s and 5 s of driving.
    PlayedGame game(display, folder.path(), {"--stage", "1-3", "--car", "1", "--then", "quit"},
                    {"ZELK_FRAME_MS=33", "ZELK_FRAMES=430", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.wait_for("replay check: recording, clock 1:")) << game.log();
    ASSERT_TRUE(game.xdotool({"keydown", "Up"}));
    ASSERT_TRUE(game.wait_for("frames shown; the last is in zelk_frame.raw")) << game.log();
    EXPECT_EQ(game.stop(), 0) << game.log();
    const std::string log = game.log();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_NE(file_text(folder.path() / "var" / "logfile.txt").find("LOADLEVEL_INIT : init mark"), std::string::npos);
    // The held key drove the car: a recorded second with the car in a gear and moving on.
    EXPECT_TRUE(std::regex_search(log, std::regex("replay check: recording, clock [1-9][0-9]*000: car 0 [0-9a-f]+ speed 41[0-9a-f]+ gear [1-7]")))
        << log;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "zelk_frame.raw"));
}

}  // namespace played_loose_stage_test
}  // namespace zelk::test
