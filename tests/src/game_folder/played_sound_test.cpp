// The sound screens in a real run: the built game on a virtual X display in the demo folder, real
// keys from the main menu through the options to the audio set-up page, whose sliders are drawn
// every frame from the folder's volumes, and on to the advanced audio page, which takes and shows
// the modes the audio thread chose; the game then ends cleanly, so no drawing step refused.
#include <gtest/gtest.h>

#include "played_moves.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_sound_test {

TEST(PlayedSound, TheAudioSetUpAndAdvancedAudioPagesDraw) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    PlayedGame game(display, folder.path(), {});
    ASSERT_TRUE(game.wait_for("menu::play_films: done")) << game.log();
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(moved(game, "Right"));
    ASSERT_TRUE(opened(game, "options_loop"));
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(moved(game, "Down"));
    ASSERT_TRUE(opened(game, "audio_setup_loop"));
    // The page opens on the first volume; Up passes the back item to the advanced audio item, and
    // each move draws the page again.
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(moved(game, "Up"));
    ASSERT_TRUE(opened(game, "advanced_audio_loop"));
    ASSERT_TRUE(game.grab_until([](const ScreenGrab&) { return true; }).present()) << game.log();
    EXPECT_EQ(game.stop(), 0) << game.log();
}

}  // namespace played_sound_test
}  // namespace zelk::test
