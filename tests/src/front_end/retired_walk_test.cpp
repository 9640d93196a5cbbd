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

#include "paused_driver.hpp"
#include "walked_game.hpp"
#include "zelk/test/text_stamp.hpp"

namespace zelk::test {
namespace retired_walk_test {

constexpr std::string_view race_ends = "drive::race_loop: the race ends: ";
constexpr std::string_view result_page = "menu::stage_result_loop: takes keys";
constexpr std::string_view review = "menu::single_rally_review_loop: takes keys";

// The loop's road: a circle of 60 m about (0, 0), anticlockwise from the start line at (0, 60).
std::array<double, 2> on_the_loop(double degrees, double radius = 60) {
    const double a = degrees * std::numbers::pi / 180;
    return {radius * std::cos(a), radius * std::sin(a)};
}

bool race_ended(PlayedGame& game, std::size_t ends_before) { return count_of(game.log(), race_ends) > ends_before; }

// The race under way driven by the paused samples through `way` (each point passed within 8 m),
// at most `samples` of them; stops early when the race ends. Gives whether the race still runs.
::testing::AssertionResult drive_through(PausedDriver& driver, PlayedGame& game, std::span<const std::array<double, 2>> way,
                                         int samples, std::size_t ends_before, double top = 40) {
    std::size_t next = 0;
    for (int sample = 0; sample < samples && next < way.size(); ++sample) {
        if (race_ended(game, ends_before)) return ::testing::AssertionFailure() << "the race ended";
        const std::optional<PausedCar> car = driver.sample();
        if (!car) return ::testing::AssertionFailure() << "no paused car";
        if (std::hypot(way[next][0] - car->x, way[next][1] - car->z) < 8) ++next;
        if (next < way.size() && !driver.drive_for(*car, way[next][0], way[next][1], top))
            return ::testing::AssertionFailure() << "the keys not held";
        if (!driver.race_on(std::chrono::milliseconds(300))) return ::testing::AssertionFailure() << "not raced on";
    }
    return ::testing::AssertionSuccess();
}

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
    PausedDriver driver{*run.game, walk};
    // Round the loop past its first two splits, then off the road over the grass outside it, where
    // the car meets the posts and boards by the bend.
    const std::array<std::array<double, 2>, 6> off{on_the_loop(110), on_the_loop(135), on_the_loop(160),
                                                   on_the_loop(185), on_the_loop(200), on_the_loop(215, 90)};
    const std::size_t ends = count_of(run.log(), race_ends);
    ASSERT_TRUE(drive_through(driver, *run.game, off, 120, ends) || race_ended(*run.game, ends)) << run.log();
    // Put back, paused and taken on, put back again, and driven on down the road to the finish.
    if (!race_ended(*run.game, ends)) {
        ASSERT_TRUE(driver.let_go());
        WALK(walk.press("r", "drive::put_back: car 0 put back on the course"));
        ASSERT_TRUE(driver.sample()) << run.log();
        ASSERT_TRUE(driver.race_on(std::chrono::milliseconds(300)));
        WALK(walk.press("r", "drive::put_back: car 0 put back on the course"));
        const std::array<std::array<double, 2>, 3> on{on_the_loop(230), on_the_loop(250), on_the_loop(280)};
        (void)drive_through(driver, *run.game, on, 150, ends);
    }
    ASSERT_TRUE(driver.let_go());
    // However the race ended, one line names the rule, and the player's result comes: a time at
    // the finish, "Retired" short of it.
    WALK(walk.wait(race_ends));
    const std::string raced = run.log();
    const std::size_t end = raced.find(race_ends);
    const std::string cause = raced.substr(end, raced.find('\n', end) - end);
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
