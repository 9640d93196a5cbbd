// A championship of one player as a player starts it from the main menu's start-rally page in the
// demo folder: the player count, the car screen, the event's welcome (a key ends it), its rally's
// stages and its next stage's screens (its stage line and card checked on the game's own
// screenshot), and the first stage's race, whose quit question Escape asks
// and "y" answers; the stage's class and overall results then find the player by the class of the
// chosen car (the class results' lines, checked on the game's own screenshot, hold the player and
// the class's computer drivers), and the leave question asked on the stage's review and answered yes ends the
// championship at the main menu.
#include <gtest/gtest.h>

#include "walked_game.hpp"

namespace zelk::test {
namespace championship_walk_test {

// The next stage's screen: the section's title (one of the demo language's texts 0 to 9) and
// under it the stage line, "<text 1153> 1/6: <the stage's name>", both ending
// at x 747 (the stage's name one of the stages' names); and the stage's card.
::testing::AssertionResult next_stage_shown(const ScreenGrab& shot) {
    if (auto card = stage_card_texts_shown(shot); !card) return card;
    const auto title = [](std::size_t k) { return fmt::format("Text {}", k); };
    if (!shown_one_of(shot, 10, title, {"", 48, 747, 119, TextAlign::right}))
        return ::testing::AssertionFailure() << "no section title at (747, 119): " << line_runs(shot, 120);
    // The stage's place in the rally and its name, one of the 36 stages' names (texts 1000 on).
    const auto line = [](std::size_t k) { return fmt::format("Text 1153 1/6: Text {}", 1000 + k); };
    if (shown_one_of(shot, 36, line, {"", 48, 747, 145, TextAlign::right})) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"Text 1153 1/6: \" line with a name at (747, 145): " << line_runs(shot, 146);
}

TEST(ChampionshipWalk, AChampionshipOfOnePlayerRacesItsFirstStageToItsResultsAndIsLeftForTheMainMenu) {
    START_WALK(run);
    WALK(walk.open("menu::start_rally_loop"));
    WALK(walk.move("Right"));
    WALK(walk.open("menu::championship_new_simulation_loop"));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    // The event's steps after the car screen write the items of the page it was picked on.
    WALK(walk.press("Return", "menu::welcome_loop: takes keys"));
    WALK(run.on_to_next_stage());
    SHOT_SHOWS(next_stage, next_stage_shown);
    WALK(run.race_next_stage_to_its_class_results());
    // The player (the demo language's first player name, text 396) among the computer drivers of
    // the chosen car's class.
    SHOT_SHOWS(class_results, [](const ScreenGrab& g) { return class_results_shown(g, "Adelaide", 9); });
    WALK(walk.press("Return", "menu::overall_stage_results_loop: takes keys"));
    WALK(walk.press("Return", "menu::championship_races_review_loop: takes keys"));
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::main_menu_loop: takes keys"));
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}

}  // namespace championship_walk_test
}  // namespace zelk::test
