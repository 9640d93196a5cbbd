// The option screens in a real run: the built game on a virtual X display in the demo folder,
// real keys from the main menu through the options to the audio set-up page, whose sliders are
// drawn every frame from the folder's volumes and move with Left and Right, and on to the
// advanced audio page, which takes and shows the modes the audio thread chose; then the visual
// options and the advanced options screens, each turned to its second page, whose value column
// ends higher or lower than the first's, and back. The game then ends cleanly, so no drawing step
// refused. The run draws through the OpenGL backend (Mesa on the virtual display): the pages'
// texts are palette glyphs the backend draws as quads, and the grabs find them on the lines
// where the software renderer draws them.
#include <gtest/gtest.h>

#include <string>

#include "picture_ink.hpp"
#include "played_moves.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_options_test {

// Whether the value column (x 465 on) holds a text on a line in [y0, y1) of the picture.
bool column_inked(const ScreenGrab& grab, std::uint32_t y0, std::uint32_t y1) {
    const std::set<std::uint32_t> rows = inked_rows(grab, 465, 780);
    return rows.lower_bound(y0) != rows.lower_bound(y1);
}

// Return on the page switch, then a grab that shows the other page's column.
::testing::AssertionResult turned(PlayedGame& game, std::uint32_t y0, std::uint32_t y1, bool inked) {
    if (!game.key("Return")) return ::testing::AssertionFailure() << "Return not typed";
    const ScreenGrab shown = game.grab_until([&](const ScreenGrab& g) { return column_inked(g, y0, y1) == inked; });
    if (!shown.present()) return ::testing::AssertionFailure() << "the page did not turn\n" << game.log();
    return ::testing::AssertionSuccess();
}

TEST(PlayedOptions, TheSoundScreensDrawAndTheVisualAndAdvancedScreensTurnBothPages) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    PlayedGame game(display, folder.path(), {"--renderer", "gl"});
    ASSERT_TRUE(at_options(game));
    ASSERT_NE(game.log().find("render: the OpenGL backend (3.3 core)"), std::string::npos) << game.log();
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(moved(game, "Down"));
    ASSERT_TRUE(opened(game, "audio_setup_loop"));
    // The page opens on the first volume, whose slider Right moves; Up passes the back item to
    // the advanced audio item, and each move draws the page again.
    ASSERT_TRUE(moved(game, "Right"));
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(moved(game, "Up"));
    ASSERT_TRUE(opened(game, "advanced_audio_loop"));
    ASSERT_TRUE(game.grab_until([](const ScreenGrab&) { return true; }).present()) << game.log();
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(moved(game, "Escape"));

    // The options menu again, on the audio item; the visual item is the next.
    ASSERT_TRUE(moved(game, "Down"));
    ASSERT_TRUE(opened(game, "visual_options_loop"));
    // The first page's column ends with the window mode on line 382; the second's with sharp
    // scaling on line 301. Up twice reaches the page switch (item 19).
    ASSERT_TRUE(game.grab_until([](const ScreenGrab& g) { return column_inked(g, 375, 400); }).present()) << game.log();
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(moved(game, "Up"));
    ASSERT_TRUE(turned(game, 330, 400, false));
    ASSERT_TRUE(turned(game, 375, 400, true));
    ASSERT_TRUE(moved(game, "Escape"));

    // The options menu again, on the visual item; the advanced item is two below it. Its first
    // page's six values end on line 325, the second's seven on 352; Up twice reaches its page
    // switch (item 15).
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(moved(game, "Down"));
    ASSERT_TRUE(opened(game, "advanced_loop"));
    ASSERT_TRUE(game.grab_until([](const ScreenGrab& g) { return column_inked(g, 185, 210); }).present()) << game.log();
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(moved(game, "Up"));
    ASSERT_TRUE(turned(game, 345, 370, true));
    ASSERT_TRUE(turned(game, 345, 370, false));
    EXPECT_EQ(game.stop(), 0) << game.log();
    // The folder's volumes are 0: the one Right on the first slider is kept as the general volume.
    const std::vector<std::uint8_t> options = folder.read("var/zelk.toml");
    EXPECT_NE(std::string(options.begin(), options.end()).find("\ngeneral_volume = 1\n"), std::string::npos);
}

}  // namespace played_options_test
}  // namespace zelk::test
