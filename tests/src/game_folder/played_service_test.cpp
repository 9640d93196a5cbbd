// The service area in the running game: the built program on a virtual X display in the demo
// folder, a one-player time trial begun from the main menu with the keys, the service area left
// at once, and the screen of its repairs grabbed: the boxes' colours at their places.
#include <gtest/gtest.h>

#include <cstdint>

#include "played_moves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_service_test {

// A colour drawn at an alpha over the black screen, each channel within 2 of it.
bool blended(std::uint32_t pixel, std::uint32_t colour, std::uint32_t alpha) {
    for (const int shift : {0, 8, 16}) {
        const auto want = static_cast<int>(((colour >> shift) & 0xFF) * alpha / 255);
        const auto got = static_cast<int>((pixel >> shift) & 0xFF);
        if (got < want - 2 || got > want + 2) return false;
    }
    return true;
}

TEST(PlayedService, ATimeTrialsServiceRoundShowsTheServiceAreaBoxes) {
    VirtualDisplay display("800x600x24");
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir dir;
    write_folder(dir.path(), demo_folder());
    PlayedGame game(display, dir.path(), {});
    MenuWalk walk(game);
    WALK(at_service_area(walk, game));
    // The service area's own screen is left with its current item (continue); the repairs
    // follow on the service screen's frames.
    WALK(walk.press("Return", "menu::standings_steps::service_round: the repairs of player 1"));
    const ScreenGrab shown = game.grab_until([](const ScreenGrab& g) {
        return g.width >= 800 && g.height >= 600 && blended(g.at(400, 30), 0x11166A, 238);
    });
    ASSERT_TRUE(shown.present()) << game.log();
    EXPECT_TRUE(blended(shown.at(20, 300), 0x11166A, 238));    // the left background box
    EXPECT_TRUE(blended(shown.at(150, 110), 0x004FCF, 186));   // the first row, not chosen
    EXPECT_TRUE(blended(shown.at(300, 110), 0x1F1F1F, 186));   // its gauge well
    EXPECT_TRUE(blended(shown.at(600, 530), 0x004FCF, 186));   // the last button
    EXPECT_EQ(shown.at(70, 300), 0xFF8000u);                   // the applied gearbox cell's frame
}

}  // namespace played_service_test
}  // namespace zelk::test
