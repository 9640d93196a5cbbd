// The ways through the menus that several walks take, each a run of a MenuWalk's steps from the
// screen it starts on (taking keys) to the one it ends on (taking keys), so that no key of the way
// is typed before the screen it is meant for takes keys, and none is typed twice.
#pragma once

#include <string_view>

#include "zelk/test/menu_walk.hpp"
#include "zelk/test/played_game.hpp"

namespace zelk::test {

// A program just started, its intro films skipped with a key the main menu does nothing with, to
// the main menu taking keys.
WalkStep main_menu_after_films(PlayedGame& game, MenuWalk& walk);
// From the main menu to its network item (two to the right), opened.
WalkStep network_from_main_menu(MenuWalk& walk);
// Into a text field whose editing has begun: once the window's text input is on, the text's
// characters, one key each, each once the screen has taken the one before.
WalkStep type_into_field(PlayedGame& game, MenuWalk& walk, std::string_view text);
// From the main menu to its options item (three to the right), opened.
WalkStep options_from_main_menu(MenuWalk& walk);
// From the main menu through Start rally and Single rally, one player, to the car screen taking keys.
WalkStep car_screen_from_main_menu(MenuWalk& walk);
// From the main menu to the start-rally page's time trial item (its fifth).
WalkStep time_trial_from_main_menu(MenuWalk& walk);
// From the start-rally page's time trial item to its stage choice: one player and the car as they
// come.
WalkStep stage_choice_from_time_trial(MenuWalk& walk);
// From the time trial's stage choice, its first stage taken, to the service area.
WalkStep service_area_from_stage_choice(MenuWalk& walk);

}  // namespace zelk::test
