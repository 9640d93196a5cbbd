// The played tests' ways from the opening films to the options and to the service area, walked
// through the program log: each key typed once the screen it is meant for takes keys, and the
// next one only once the log shows the screen took it (a screen takes the last key typed between
// two of its frames, and forgets one typed while it opens), so that however slow the frames come
// no key is lost and none is typed twice.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "zelk/test/menu_walk.hpp"
#include "zelk/test/menu_ways.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"

namespace zelk::test {

// Past the opening films, the main menu taking keys.
inline WalkStep at_main_menu(MenuWalk& walk) {
    if (WalkStep films = walk.wait("menu::play_films: done"); !films) return films;
    return walk.wait("menu::main_menu_loop: takes keys");
}

// Past the opening films, the main menu's options item opened.
inline WalkStep at_options(MenuWalk& walk) {
    if (WalkStep menu = at_main_menu(walk); !menu) return menu;
    return options_from_main_menu(walk);
}

// Past the opening films, the options' information screen opened (the options' second item).
inline WalkStep at_information(MenuWalk& walk) {
    if (WalkStep options = at_options(walk); !options) return options;
    if (WalkStep down = walk.move("Down"); !down) return down;
    return walk.open("menu::information_loop");
}

// Past the opening films, the time trial's service area for player 1: start rally, its time trial
// item, one player, the car and the first stage as they come, the stage choice showing the
// stage's card and best time over the stage's map before its stage is taken.
inline WalkStep at_service_area(MenuWalk& walk, PlayedGame& game) {
    if (WalkStep menu = at_main_menu(walk); !menu) return menu;
    if (WalkStep time_trial = time_trial_from_main_menu(walk); !time_trial) return time_trial;
    if (WalkStep stage = stage_choice_from_time_trial(walk); !stage) return stage;
    if (!game.grab_until(stage_choice_shown).present())
        return {"the stage choice shows no card\n" + game.log()};
    return service_area_from_stage_choice(walk);
}

// A launched race with `--then quit` under way, left through its quit question (Escape, and "y"
// while it asks): the run then ends by itself.
inline WalkStep leave_launched_race(MenuWalk& walk) {
    if (WalkStep racing = walk.wait("replay check: recording, clock 1000: "); !racing) return racing;
    if (WalkStep asks = walk.press("Escape", "drive::race_loop: the quit question asks"); !asks) return asks;
    if (WalkStep left = walk.press("y", "menu::launch: the race is over; leaving (--then quit)"); !left) return left;
    return walk.ended();
}

// A run that ended by itself after its race with code 0, refusing nothing on the way.
inline ::testing::AssertionResult ended_cleanly(PlayedGame& game) {
    if (const int code = game.stop(); code != 0) return ::testing::AssertionFailure() << "code " << code << "\n" << game.log();
    const std::string log = game.log();
    if (log.find("refused") != std::string::npos) return ::testing::AssertionFailure() << "a refusal\n" << log;
    if (!log.ends_with("standalone: ending: the game was closed\n"))
        return ::testing::AssertionFailure() << "another ending\n" << log;
    return ::testing::AssertionSuccess();
}

}  // namespace zelk::test
