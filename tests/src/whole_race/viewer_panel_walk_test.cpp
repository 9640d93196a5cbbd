// The replay viewer's panel as a player meets it in the demo folder: the folder's saved replay
// opened with `--replay 0 --then quit` plays at once; Escape stops the play and shows the panel,
// whose items are signs in the panel's colours on their dark plates (the lit "play" red or
// yellow, a usable item white, the paste that has nothing to paste grey); then Escape, and
// Escape again, leave the viewer, and with `--then quit` the program ends there by itself.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "zelk/test/demo_saves.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_snapshot.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

// A sign's texel of an item on the game's 800 x 600 screenshot: the item's cell (two rows of 13
// from (10, 57) and (10, 118), 61 apart) and a place inside the ink of its sign.
std::uint32_t sign_at(const ScreenGrab& shot, std::uint32_t item, std::uint32_t x, std::uint32_t y) {
    const std::uint32_t column = item % 13, row = item / 13;
    return shot.at(10 + 61 * column + x, (row == 0 ? 57 : 118) + y);
}

TEST(PlayedViewer, ThePanelShowsItsItemsInTheirColoursAndTwoEscapesLeaveTheViewer) {
    VirtualDisplay display("1024x768x24");
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir dir;
    // The folder as README's command writes it: its saved replay (slot 0) among the saves.
    DemoFolder demo = demo_folder();
    for (FolderFile& save : demo_saves()) demo.files.push_back(std::move(save));
    write_folder(dir.path(), demo);
    PlayedGame game(display, dir.path(), {"--replay", "0", "--then", "quit"});
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: opens slot 0")) << game.log();
    // Escape while the first play runs stops it there (typed again while no panel takes keys: a
    // key typed before the play reads keys is lost).
    for (int attempt = 0; attempt < 20 && game.log().find("menu::replay_viewer: takes keys") == std::string::npos; ++attempt) {
        ASSERT_TRUE(game.key("Escape"));
        game.wait_for_within("menu::replay_viewer: takes keys", 1, std::chrono::seconds(1));
    }
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: takes keys")) << game.log();
    EXPECT_EQ(game.log().find("menu::replay_viewer: left"), std::string::npos) << "the stop does not leave";

    // The play sign of item 6 lit, the jumps' white, the paste's clip grey.
    std::string why;
    const auto lit = [](std::uint32_t colour) { return colour == 0xFF0000 || colour == 0xFFFF00; };
    const std::optional<ScreenGrab> shot = snapshot_until(
        game, dir.path(), [&](const ScreenGrab& grab) { return lit(sign_at(grab, 6, 22, 24)); }, &why);
    ASSERT_TRUE(shot) << why;
    EXPECT_TRUE(lit(sign_at(*shot, 6, 22, 24))) << std::hex << sign_at(*shot, 6, 22, 24);
    EXPECT_EQ(sign_at(*shot, 0, 12, 24), 0xFFFFFFu) << "the bar of item 0, to the start";
    EXPECT_EQ(sign_at(*shot, 18, 24, 11), 0x666666u) << "the clip of item 18, paste, with nothing cut";
    EXPECT_LT(sign_at(*shot, 0, 5, 5) & 0xFF, 0x40u) << "the dark plate under the signs";

    // Escape, then again: the viewer is left, and the launch's "then quit" ends the program.
    ASSERT_TRUE(game.key("Escape"));
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: escape 1")) << game.log();
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: keys again")) << game.log();
    ASSERT_TRUE(game.key("Escape"));
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: left")) << game.log();
    const auto until = std::chrono::steady_clock::now() + game.give_up();
    while (game.running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(game.running()) << "the program ended by itself\n" << game.log();
    EXPECT_EQ(game.stop(), 0) << game.log();
}

}  // namespace
}  // namespace zelk::test
