#include "zelk/test/menu_ways.hpp"

#include <string_view>

namespace zelk::test {

WalkStep options_from_main_menu(MenuWalk& walk) {
    for (int k = 0; k < 3; ++k)
        if (WalkStep right = walk.move("Right"); !right) return right;
    return walk.open("menu::options_loop");
}

WalkStep time_trial_from_main_menu(MenuWalk& walk) {
    if (WalkStep rally = walk.open("menu::start_rally_loop"); !rally) return rally;
    for (int k = 0; k < 4; ++k)
        if (WalkStep right = walk.move("Right"); !right) return right;
    return {};
}

WalkStep stage_choice_from_time_trial(MenuWalk& walk) {
    if (WalkStep players = walk.open("menu::time_trial_select_players_loop"); !players) return players;
    if (WalkStep car = walk.press("Return", "menu::select_car_loop: takes keys"); !car) return car;
    return walk.press("Return", "menu::time_trial_select_stage_loop: takes keys");
}

WalkStep service_area_from_stage_choice(MenuWalk& walk) {
    constexpr std::string_view first_stage =
        "menu::flow: the stage chosen: set 0, rally 0, stage 1: course 21";
    if (WalkStep chosen = walk.press("Return", first_stage); !chosen) return chosen;
    if (WalkStep at = walk.wait("menu::standings_steps::service_round: player 1 to the service area"); !at)
        return at;
    return walk.wait("menu::service_area::service_area_loop: takes keys");
}

}  // namespace zelk::test
