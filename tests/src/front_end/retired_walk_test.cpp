// A race on the loop (a single rally's first stage) driven off the road, put back (R), paused and
// taken on (P, "n"), put back again and driven on, as a player walks it from the main menu: the
// race ends by the race's own rule, the log naming it, the player's result comes, and every race
// after it in the run starts and runs past ten seconds (the next stage, a new single rally).
// Once the race was ended by the car broken down, its damage stayed in the race's set-up and
// every later race of the run started broken and ended at its first step, with no result shown.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "loop_run_off.hpp"
#include "walked_game.hpp"
#include "zelk/test/text_stamp.hpp"

namespace zelk::test {
namespace retired_walk_test {

constexpr std::string_view result_page = "menu::stage_result_loop: takes keys";
constexpr std::string_view review = "menu::single_rally_review_loop: takes keys";

// The stage result's time line (y 252, from x 510, typeface 25): "Retired" for a car stopped
// short of the finish, else a time.
::testing::AssertionResult retired_shown(const ScreenGrab& shot) {
    return texts_shown(shot, {{"Retired", 25, 510, 252}});
}

// A race started that runs past ten seconds of its clock with no end in the log, then left
// through its quit question for the review.
WalkStep race_runs_past_ten_seconds(WalkedGame& run) {
    MenuWalk& walk = *run.walk;
    const std::size_t ends = count_of(run.log(), race_ends);
    if (WalkStep loaded = walk.wait("race::load_stage: loaded"); !loaded) return loaded;
    if (WalkStep ten = walk.wait("replay check: recording, clock 1000:"); !ten) return ten;
    if (count_of(run.log(), race_ends) != ends) return {"the race ended before ten seconds:\n" + run.log()};
    if (WalkStep left = walk.ask_and_answer("Escape", "y", review); !left) return left;
    if (count_of(run.log(), "drive::race_loop: the race ends: left through the quit question") == 0)
        return {"no end of the race named for the quit question"};
    return {};
}

TEST(RetiredWalk, ALoopRaceLeftOffTheRoadAndPutBackEndsByItsRuleWithItsResultAndTheRacesAfterItRun) {
    START_WALK(run);
    WALK(run.into_a_single_rally());
    WALK(walk.wait("replay check: recording, clock 1000:"));
    // Round the loop past its first two splits, then off the road over the grass outside it, put
    // back (R), paused and taken on, put back again and driven on down the road. However the race
    // ended, one line names the rule, and the player's result comes: a time at the finish,
    // "Retired" short of it.
    const LoopRaceEnd ended = leave_the_loop_and_put_back(run);
    WALK(ended.step);
    const std::string& cause = ended.cause;
    EXPECT_NE(cause.find("car 0 "), std::string::npos) << cause;
    WALK(walk.wait(result_page));
    if (cause.find("finished") == std::string::npos) {
        SHOT_SHOWS(result, retired_shown);
    }
    // The next stage of the rally, then a new single rally: each race runs past ten seconds.
    WALK(walk.press("Return", review));
    WALK(walk.press("Return", "menu::select_stage_loop: takes keys"));
    WALK(walk.press("Return", "menu::flow: the stage chosen: "));
    WALK(race_runs_past_ten_seconds(run));
    WALK(run.leave_event_from_review());
    WALK(walk.open("menu::simple_select_players_loop"));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    WALK(walk.press("Return", "menu::select_stage_loop: takes keys"));
    WALK(walk.press("Return", "menu::flow: the stage chosen: set 0, rally 0, stage 1: course 21"));
    WALK(race_runs_past_ten_seconds(run));
    WALK(run.leave_review_and_the_game());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    std::fprintf(stderr, "the first race's end: %s\n", cause.c_str());
}

}  // namespace retired_walk_test
}  // namespace zelk::test
