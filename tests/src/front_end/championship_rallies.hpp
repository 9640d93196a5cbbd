// A championship's rallies as the walks take them from the menus: each rally's stages to the
// championship standings, and on from the standings through the finish's steps.
#pragma once

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "walked_game.hpp"

namespace zelk::test {

// The scene steps the log names (its "finish scene step n" lines), in order.
inline std::vector<int> scene_steps(std::string_view log) {
    constexpr std::string_view mark = "menu::standings_steps: finish scene step ";
    std::vector<int> steps;
    for (std::size_t at = log.find(mark); at != std::string_view::npos; at = log.find(mark, at + 1))
        steps.push_back(std::atoi(std::string(log.substr(at + mark.size(), 3)).c_str()));
    return steps;
}

// From a rally's welcome screen through its six stages: the first raced and left through the
// race's quit question ("y"), which stands the player down for the rally's stages up to the next
// service, whose screens then follow with the computer drivers' times alone; the stages' class
// and overall results, from the second stage on the rally's results so far, and after each stage
// its review: the service review after each pair of stages, and the service area after it (stages
// 2, 4 and 6), else the races review. The car serviced, the player races the stage after a
// service again (stages 3 and 5), and leaves it as the first. After the last stage's service the
// class and overall championship standings.
// The first stage's race (`first_stage`, from the welcome screen to the stage's overall results) is
// left the same way unless the caller drives it: a player who finished it races the second stage
// too, and leaves that one.
inline WalkStep rally_to_its_standings(WalkedGame& run, WalkStep (*first_stage)(WalkedGame&) = nullptr) {
    MenuWalk& walk = *run.walk;
    if (WalkStep results = first_stage ? first_stage(run) : run.race_stage_to_its_results(); !results) return results;
    if (WalkStep review = run.past_best_times_to("menu::championship_races_review_loop"); !review) return review;
    for (int stage = 2; stage <= 6; ++stage) {
        const bool serviced = stage % 2 == 1;
        const bool raced = serviced || (stage == 2 && first_stage != nullptr);
        if (!serviced)
            if (WalkStep shown = walk.press("Return", "menu::rally_stages_loop: takes keys"); !shown) return shown;
        if (WalkStep shown = walk.press("Return", "menu::next_stage_loop: takes keys"); !shown) return shown;
        if (raced) {
            if (WalkStep left = run.race_next_stage_to_its_class_results(); !left) return left;
        } else if (WalkStep shown = walk.press("Return", "menu::class_stage_results_loop: takes keys"); !shown) {
            return shown;
        }
        for (std::string_view loop : {"overall_stage_results_loop", "class_rally_results_loop", "overall_rally_results_loop"})
            if (WalkStep shown = walk.press("Return", fmt::format("menu::{}: takes keys", loop)); !shown) return shown;
        if (serviced) {
            if (WalkStep review = walk.press("Return", "menu::championship_races_review_loop: takes keys"); !review)
                return review;
            continue;
        }
        if (WalkStep review = walk.press("Return", "menu::championship_service_review_loop: takes keys"); !review)
            return review;
        if (WalkStep area = walk.press("Return", "menu::service_area::service_area_loop: takes keys"); !area) return area;
        const std::string_view next = stage == 6 ? "menu::class_championship_standings_loop: takes keys"
                                                 : "menu::rally_stages_loop: takes keys";
        if (WalkStep on = walk.press("Return", next); !on) return on;
    }
    return walk.press("Return", "menu::championship_standings_loop: takes keys");
}

// From the championship standings, Return on to the screen `next`: on the way the finish's log
// line reads `finish` and no finish scene runs (the player, with no time, wins nothing to drive).
inline WalkStep finish_to(WalkedGame& run, std::string_view next, std::string_view finish) {
    MenuWalk& walk = *run.walk;
    const std::size_t from = walk.place();
    if (WalkStep shown = walk.press("Return", fmt::format("menu::{}: takes keys", next)); !shown) return shown;
    const std::string log = run.log().substr(from, walk.place() - from);
    EXPECT_NE(log.find(fmt::format("menu::standings_steps: {}", finish)), std::string::npos) << log;
    EXPECT_TRUE(scene_steps(log).empty()) << log;
    return {};
}

}  // namespace zelk::test
