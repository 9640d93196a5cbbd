// The replay viewer's panel as a player meets it in the demo folder: the folder's saved replay
// opened with `--replay 0 --then quit` plays at once; Escape stops the play and shows the panel,
// whose items are signs in the panel's colours on their dark plates (the lit "play" red or
// yellow, a usable item white, the paste that has nothing to paste grey) under the strip's time
// and length, which tesseract reads off a grab of the 1024 x 768 screen; then Escape, and
// Escape again, leave the viewer, and with `--then quit` the program ends there by itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "zelk/demo/demo_saves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_snapshot.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/viewer_play.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

// A sign's texel of an item on the game's 800 x 600 screenshot: the item's cell (two rows of 13
// from (10, 57) and (10, 118), 61 apart) and a place inside the ink of its sign.
std::uint32_t sign_at(const ScreenGrab& shot, std::uint32_t item, std::uint32_t x, std::uint32_t y) {
    const std::uint32_t column = item % 13, row = item / 13;
    return shot.at(10 + 61 * column + x, (row == 0 ? 57 : 118) + y);
}

// The words tesseract reads in a box of the game's picture on a grab of the screen, the box
// written out three times as large (its letters then stand as tall as tesseract reads best).
std::string words_in_box(const ScreenGrab& grab, const PictureRect& box, const fs::path& folder) {
    const PictureRect picture = picture_of(grab);
    constexpr std::uint32_t scale = 3;
    const std::uint32_t width = (box.x1 - box.x0) * scale, height = (box.y1 - box.y0) * scale;
    const fs::path image = folder / "box.ppm", text = folder / "box";
    {
        std::ofstream out(image, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint32_t pixel = grab.at(picture.x0 + box.x0 + x / scale, picture.y0 + box.y0 + y / scale);
                out.put(static_cast<char>(pixel >> 16 & 0xFF)).put(static_cast<char>(pixel >> 8 & 0xFF)).put(static_cast<char>(pixel & 0xFF));
            }
    }
    const std::string command = "tesseract '" + image.string() + "' '" + text.string() + "' --psm 6 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    return file_text(text.string() + ".txt");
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
    // Escape while the first play runs stops it there.
    ASSERT_TRUE(stop_first_play(game)) << game.log();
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

    // The strip's time (where the play stopped) and the replay's length, in figures a reader takes
    // off the screen.
    if (::access("/usr/bin/tesseract", X_OK) == 0) {
        const ScreenGrab screen = game.grab();
        const std::regex race_time("[0-9]{2}:[0-9]{2}\\.[0-9]{2}");
        const std::string time = words_in_box(screen, {4, 2, 104, 27}, dir.path());
        const std::string length = words_in_box(screen, {696, 2, 796, 27}, dir.path());
        EXPECT_TRUE(std::regex_search(time, race_time)) << time;
        EXPECT_TRUE(std::regex_search(length, race_time)) << length;
        EXPECT_NE(time, length) << "the play stopped before the end";
    }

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
