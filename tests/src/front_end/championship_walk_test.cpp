// A championship of one player as a player starts it from the main menu's start-rally page in the
// demo folder: the player count, the car screen, the event's welcome (a key ends it), its rally's
// stages and its next stage's screens (its stage line and card checked on the game's own
// screenshot), and the first stage's race, whose quit question Escape asks
// and "y" answers; the stage's class and overall results, each under the section heading, then find
// the player by the class of the chosen car (the class results' lines, checked on the game's own
// screenshot, hold the player and the class's computer drivers), and the leave question asked on
// the stage's review and answered yes ends the championship at the main menu.
#include <gtest/gtest.h>

#include "walked_game.hpp"

namespace zelk::test {
namespace championship_walk_test {

// The next stage's screen: the section heading over the first stage, and the stage's card.
::testing::AssertionResult next_stage_shown(const ScreenGrab& shot) {
    if (auto card = stage_card_texts_shown(shot); !card) return card;
    return section_heading_shown(shot, 1);
}

// The stage's class results: the section heading over the rows of the player (the demo language's
// first player name, text 396) among the computer drivers of the chosen car's class.
::testing::AssertionResult class_stage_results_shown(const ScreenGrab& shot) {
    // The player (the demo language's first player name, text 396) among the computer drivers of
    // the chosen car's class.
    if (auto rows = class_results_shown(shot, "Adelaide", 9); !rows) return rows;
    return section_heading_shown(shot, 1);
}

// The stage's overall results: the section heading over the column heads.
::testing::AssertionResult overall_stage_results_shown(const ScreenGrab& shot) {
    if (auto heads = results_heads_shown(shot); !heads) return heads;
    return section_heading_shown(shot, 1);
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
    SHOT_SHOWS(class_results, class_stage_results_shown);
    WALK(walk.press("Return", "menu::overall_stage_results_loop: takes keys"));
    SHOT_SHOWS(overall_results, overall_stage_results_shown);
    WALK(walk.press("Return", "menu::championship_races_review_loop: takes keys"));
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::main_menu_loop: takes keys"));
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}

}  // namespace championship_walk_test
}  // namespace zelk::test
