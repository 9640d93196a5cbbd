// A championship started from the command line as a player starts it: the built game on a virtual
// X display in the demo folder with `--mode championship --car 1 --then quit`. The launch answers
// the car choice from the championship's own car list; the player goes through the
// championship's screens with Return (the section's stages screen lists its stages) until its
// first stage loads and races, leaves the race through its quit question, and the run ends by
// itself after that first race with code 0.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "zelk/test/game_folder.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_championship_test {

// Types the key until the log shows the text; each press waits for the screen before it to take
// keys (a key typed while a screen opens is forgotten by its first frame).
bool press_until(PlayedGame& game, const std::string& key, std::string_view text, int presses) {
    for (int k = 0; k < presses; ++k) {
        if (game.wait_for_within(text, 1, std::chrono::milliseconds(1500))) return true;
        if (!game.running() || !game.key(key)) return false;
    }
    return game.wait_for_within(text, 1, std::chrono::seconds(5));
}

TEST(PlayedChampionship, TheLaunchedChampionshipRacesItsFirstStageAndTheRunEndsAfterIt) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    PlayedGame game(display, folder.path(), {"--mode", "championship", "--car", "1", "--then", "quit"});
    ASSERT_TRUE(game.wait_for("menu::launch: Launch { mode: Championship, ")) << game.log();
    // Return leaves the welcome; the section's stages screen lists its six stages, a row each
    // from y 307, 25 apart (under the day line), their numbers from x 186.
    bool listed = false;
    for (int k = 0; k < 8 && !listed && game.running(); ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        listed = picture_lines_inked(game.grab(), 186, 260, {307, 332, 357, 382, 407, 432});
        if (!listed) ASSERT_TRUE(game.key("Return"));
    }
    EXPECT_TRUE(listed) << "the section's stage list\n" << game.log();
    // The section's stages and the next stage's screens, each left with Return.
    ASSERT_TRUE(press_until(game, "Return", "race::load_stage: loaded in", 20)) << game.log();
    ASSERT_TRUE(game.wait_for("replay check: recording, clock 1000: ")) << game.log();
    // Escape asks whether to leave the race and a key typed while it asks answers it: "y" again
    // and again after each Escape (a "y" before the question is up answers nothing, and another
    // Escape only while no question took a "y"), so that however late the frames come one of them
    // is taken.
    const std::string_view over = "menu::launch: the race is over; leaving (--then quit)";
    bool left = false;
    for (int k = 0; k < 8 && !left && game.running(); ++k) {
        if (!game.key("Escape")) break;
        for (int y = 0; y < 4 && !left; ++y) {
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            left = !game.key("y") || game.wait_for_within(over, 1, std::chrono::milliseconds(800));
        }
    }
    ASSERT_TRUE(game.wait_for(over)) << game.log();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (game.running() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(game.running()) << "the program did not end by itself\n" << game.log();
    EXPECT_EQ(game.stop(), 0) << game.log();
    const std::string log = game.log();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("standalone: ending: the game was closed\n")) << log;
}

}  // namespace played_championship_test
}  // namespace zelk::test
