// Leaving the game as a player does: the built game on a virtual X display in the demo folder,
// Escape on the main menu, its question's "yes" (to the left of "no") chosen and picked; the
// menus end, the front end tidies up and the program ends by itself with 0, its best times
// written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "zelk/test/game_folder.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_quit_test {

TEST(PlayedQuit, EscapeAndAYesLeaveTheMainMenuAndTheGameEndsByItself) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    PlayedGame game(display, folder.path(), {});
    ASSERT_TRUE(game.wait_for("menu::play_films: done")) << game.log();
    ASSERT_TRUE(game.grab_until([](const ScreenGrab&) { return true; }).present()) << game.log();
    // Each key waits for the screen before it to take keys (a key typed while a screen opens is
    // forgotten by its first frame).
    for (const char* key : {"Escape", "Left", "Return"}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(game.key(key)) << key;
    }
    ASSERT_TRUE(game.wait_for("menu::run_front_end: done")) << game.log();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (game.running() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(game.running()) << "the program did not end by itself\n" << game.log();
    EXPECT_EQ(game.stop(), 0) << game.log();
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "var" / "hst.dat"));
}

}  // namespace played_quit_test
}  // namespace zelk::test
