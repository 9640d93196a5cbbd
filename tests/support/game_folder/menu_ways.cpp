/*
 * Walks the game's menus by typed keys from one screen to the next, each step returning at the
 * first failure so that no later key is typed into the wrong screen. The waits share the walk's
 * place in the log and search only past the previous match, so they must stand in the order the
 * game writes their lines. The routes chain: each starts on the screen where the one before it
 * ended.
 */
#include "zelk/test/menu_ways.hpp"

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace zelk::test {

WalkStep main_menu_after_films(PlayedGame& game, MenuWalk& walk) {
    if (WalkStep films = walk.wait("menu::play_films: runs"); !films) return films;
    (void)game.key("space");
    return walk.wait("menu::main_menu_loop: takes keys");
}

WalkStep network_from_main_menu(MenuWalk& walk) {
    for (int k = 0; k < 2; ++k)
        if (WalkStep right = walk.move("Right"); !right) return right;
    return walk.open("menu::network_rally_loop");
}

// Letters, digits and full stops only: any other character has no key code under its own name, and
// the walk fails there.
WalkStep type_into_field(PlayedGame& game, MenuWalk& walk, std::string_view text) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    GrowingFile& log = game.log_file();
    GrowingCount on("shell::text_input: on"), off("shell::text_input: off");
    const auto input_on = [&] {
        log.refresh();
        // Counted over the whole log, so a field closed earlier does not pass for an open one: on
        // 2, off 1 is open; on 1, off 1 is not.
        return on.in(log) > off.in(log);
    };
    while (!input_on()) {
        if (std::chrono::steady_clock::now() > give_up) return {"the window's text input was not turned on"};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const char c : text)
        if (WalkStep typed = walk.move(c == '.' ? "period" : std::string(1, c)); !typed) return typed;
    return {};
}

WalkStep options_from_main_menu(MenuWalk& walk) {
    for (int k = 0; k < 3; ++k)
        if (WalkStep right = walk.move("Right"); !right) return right;
    return walk.open("menu::options_loop");
}

WalkStep car_screen_from_main_menu(MenuWalk& walk) {
    if (WalkStep rally = walk.open("menu::start_rally_loop"); !rally) return rally;
    if (WalkStep players = walk.open("menu::simple_select_players_loop"); !players) return players;
    return walk.press("Return", "menu::select_car_loop: takes keys");
}

WalkStep time_trial_from_main_menu(MenuWalk& walk) {
    if (WalkStep rally = walk.open("menu::start_rally_loop"); !rally) return rally;
    for (int k = 0; k < 4; ++k)
        if (WalkStep right = walk.move("Right"); !right) return right;
    // The entry is only moved to here; stage_choice_from_time_trial types the Return that opens
    // it.
    return {};
}

WalkStep stage_choice_from_time_trial(MenuWalk& walk) {
    if (WalkStep players = walk.open("menu::time_trial_select_players_loop"); !players) return players;
    if (WalkStep car = walk.press("Return", "menu::select_car_loop: takes keys"); !car) return car;
    return walk.press("Return", "menu::time_trial_select_stage_loop: takes keys");
}

WalkStep service_area_from_stage_choice(MenuWalk& walk) {
    // The full line is matched, so a different stage chosen fails the walk.
    constexpr std::string_view first_stage =
        "menu::flow: the stage chosen: set 0, rally 0, stage 1: course 21";
    if (WalkStep chosen = walk.press("Return", first_stage); !chosen) return chosen;
    if (WalkStep at = walk.wait("menu::standings_steps::service_round: player 1 to the service area"); !at)
        return at;
    return walk.wait("menu::service_area::service_area_loop: takes keys");
}

}  // namespace zelk::test
