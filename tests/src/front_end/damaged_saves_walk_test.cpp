// A damaged saved game in the folder, as a player meets it: the game starts, says once the films
// are over that the saved game is damaged and where the file was kept, and the file is there under
// that name, byte for byte, its slot empty for the next save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "walked_game.hpp"

namespace zelk::test {
namespace damaged_saves_walk_test {

namespace fs = std::filesystem;

// The game's 800 x 600 window on the walk's 1024 x 768 screen, centred.
constexpr std::uint32_t window_x = 112, window_y = 84;

TEST(DamagedSavesWalk, AFolderWithADamagedSavedGameSaysWhereTheFileWasKept) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    const fs::path save = run.folder.path() / "savedata/savegame/svgame03";
    ASSERT_TRUE(fs::is_regular_file(save)) << "the demo's saved game moved";
    const std::string damaged = "these bytes are no saved game of the game's\n";
    std::ofstream(save, std::ios::binary | std::ios::trunc) << damaged;
    run.environment = {"ZELK_NO_ERROR_DIALOG"};
    run.game = std::make_unique<PlayedGame>(run.display, run.folder.path(), std::vector<std::string>{}, run.environment);
    run.walk = std::make_unique<MenuWalk>(*run.game);
    MenuWalk& walk = *run.walk;
    WALK(walk.wait("menu::play_films: runs"));
    (void)run.game->key("space");
    WALK(walk.wait("error_dialog::stop_dialog: takes keys"));
    // The notice's second line of text in the dialog's panel names the kept file.
    std::string read;
    const ScreenGrab shown = run.game->grab_until([&](const ScreenGrab& grab) {
        read = read_words(*run.game, grab, {window_x + 50, window_y + 275, window_x + 750, window_y + 305}, 2).value_or("");
        return read.find("svgame03.bad") != std::string::npos;
    });
    EXPECT_TRUE(shown.present()) << read << "\n" << run.log();
    EXPECT_NE(read.find("kept as"), std::string::npos) << read;
    WALK(walk.press("Return", "menu::main_menu_loop: takes keys"));
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_FALSE(fs::exists(save));
    EXPECT_EQ(file_text(save.string() + ".bad"), damaged);
    EXPECT_EQ(count_of(run.log(), "notice: The saved game in slot 4 is damaged"), 1u) << run.log();
}

}  // namespace damaged_saves_walk_test
}  // namespace zelk::test
