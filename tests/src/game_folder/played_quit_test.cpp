// Leaving the game as a player does: the built game on a virtual X display in the demo folder,
// Escape on the main menu, its question's "yes" (to the left of "no") chosen and picked; the
// menus end, the front end tidies up and the program ends by itself with 0, its best times
// written.
#include <gtest/gtest.h>

#include <filesystem>

#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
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
    MenuWalk walk(game);
    WALK(walk.wait("menu::main_menu_loop: takes keys"));
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::run_front_end: done"));
    WALK(walk.ended());
    EXPECT_EQ(game.stop(), 0) << game.log();
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "var" / "hst.dat"));
}

}  // namespace played_quit_test
}  // namespace zelk::test
