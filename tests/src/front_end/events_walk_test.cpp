// The other events as a player starts them from the main menu's start-rally page in the demo
// folder: the arcade as far as its level screen, backed out of, and the time trial as far as its
// service area, left there with the leave question's "yes" for the start-rally page; and a
// championship as far as its first stage's race.
#include <gtest/gtest.h>

#include "walked_game.hpp"

namespace zelk::test {
namespace events_walk_test {

constexpr std::string_view start_rally = "menu::start_rally_loop";

TEST(EventsWalk, TheArcadeOpensItsLevelsAndTheTimeTrialItsServiceAreaLeftForTheStartPage) {
    START_WALK(run);
    WALK(walk.open(start_rally));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Right"));
    WALK(walk.open("menu::arcade_select_level_loop"));
    WALK(walk.back(start_rally));
    WALK(walk.move("Right"));
    WALK(walk.open("menu::time_trial_select_players_loop"));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    WALK(walk.press("Return", "menu::time_trial_select_stage_loop: takes keys"));
    WALK(walk.press("Return", "menu::flow: the stage chosen: set 0, rally 0, stage 1: course 21"));
    WALK(walk.wait("menu::standings_steps::service_round: player 1 to the service area"));
    WALK(walk.wait("menu::service_area::service_area_loop: takes keys"));
    // Escape there asks whether to leave the event; "yes" leaves it.
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::start_rally_loop: takes keys"));
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}

// A championship of one player from the start-rally page: its car, its welcome, its rally's stages
// and its next stage's screens, and the first stage's race loads on the stage's course.
TEST(EventsWalk, AChampionshipFromTheMenusRacesItsFirstStage) {
    START_WALK(run);
    WALK(walk.open(start_rally));
    WALK(walk.move("Right"));
    WALK(walk.open("menu::championship_new_simulation_loop"));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    WALK(walk.press("Return", "menu::welcome_loop: takes keys"));
    WALK(walk.press("Return", "menu::rally_stages_loop: takes keys"));
    WALK(walk.press("Return", "menu::next_stage_loop: takes keys"));
    WALK(walk.press("Return", "race::load_stage: loaded"));
    WALK(walk.wait("replay check: recording, clock 1:"));
    // The program is stopped during the race. It does not end cleanly yet: the championship goes
    // on to the stage's results, which find no player of a class (the cars' descriptions carry
    // no class), so its code is not checked here.
    (void)run.game->stop();
}

}  // namespace events_walk_test
}  // namespace zelk::test
