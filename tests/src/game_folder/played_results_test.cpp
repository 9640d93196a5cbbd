// The results screens in a real run: the built game on a virtual X display in the demo folder. A
// single rally launched on the sprint (stage 1-2) with `--then menus`, driven to its finish with
// the accelerate key held and the gears stepped up, shows the stage result panel (its labels, the
// player's time and speed, the stage's record line), then the rally's review screen, and leaving
// the rally through its question comes back to the main menu; and the best scores view opens from
// the main menu (through the options and the information screen) on the folder's best scores.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "zelk/demo/demo_saves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_results_test {

constexpr std::string_view stage_result_shown = "menu::stage_result_loop: takes keys";

// The accelerate key (Up) held from the start of the race (the folder's player drives with the
// automatic box) until the stage result screen is up; the key let go after.
bool drive_to_the_finish(PlayedGame& game) {
    if (!game.xdotool({"keydown", "Up"})) return false;
    const bool finished = game.wait_for_within(stage_result_shown, 1, std::chrono::seconds(60));
    return game.xdotool({"keyup", "Up"}) && finished;
}

TEST(PlayedResults, ALaunchedSingleRallyShowsItsStageResultThenLeavesToTheMainMenu) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    PlayedGame game(display, folder.path(), {"--stage", "1-2", "--car", "1", "--then", "menus"});
    MenuWalk walk(game);
    WALK(walk.wait("race::load_stage: loaded"));
    WALK(walk.wait("replay check: recording, clock 1000: "));
    ASSERT_TRUE(drive_to_the_finish(game)) << game.log();
    WALK(walk.wait(stage_result_shown));
    // The panel's three lines (the car and name, the time, the speed) from y 207, 45 apart, each
    // its label and its value; and the stage's record line under them.
    const ScreenGrab panel = game.grab_until([](const ScreenGrab& grab) {
        return picture_lines_inked(grab, 455, 493, {207, 252, 297}) && picture_lines_inked(grab, 505, 600, {207, 252, 297}) &&
               picture_lines_inked(grab, 300, 420, {507});
    });
    ASSERT_TRUE(panel.present()) << "the stage result panel\n" << game.log();
    WALK(walk.press("Return", "menu::single_rally_review_loop: takes keys"));
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::main_menu_loop: takes keys"));
    EXPECT_EQ(MenuWalk::refusal_in(game.log()), "");
    EXPECT_EQ(game.stop(), 0) << game.log();
}

TEST(PlayedResults, TheBestScoresViewOpensFromTheMainMenuOnTheFoldersScores) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    DemoFolder demo = demo_folder();
    for (FolderFile& save : demo_saves()) demo.files.push_back(std::move(save));
    write_folder(folder.path(), demo);
    PlayedGame game(display, folder.path(), {});
    MenuWalk walk(game);
    WALK(walk.wait("menu::play_films: runs"));
    (void)game.key("space");
    WALK(walk.wait("menu::main_menu_loop: takes keys"));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Right"));
    WALK(walk.open("menu::options_loop"));
    WALK(walk.move("Down"));
    WALK(walk.open("menu::information_loop"));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Down"));
    WALK(walk.open("menu::view_best_scores_loop"));
    // The page's ten rows from y 240, 25 apart: each its place, name and score.
    const ScreenGrab page = game.grab_until([](const ScreenGrab& grab) {
        for (const auto& [x0, x1] : {std::pair{190u, 215u}, {240u, 280u}, {535u, 550u}})
            if (!picture_lines_inked(grab, x0, x1, {240, 265, 290, 315, 340, 365, 390, 415, 440, 465})) return false;
        return true;
    });
    ASSERT_TRUE(page.present()) << "the best scores page\n" << game.log();
    EXPECT_EQ(MenuWalk::refusal_in(game.log()), "");
    EXPECT_EQ(game.stop(), 0) << game.log();
}

}  // namespace played_results_test
}  // namespace zelk::test
