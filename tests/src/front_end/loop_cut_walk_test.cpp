// The loop of a single rally's first stage walked to from the main menu and driven by keys across
// its middle, over the grass inside it, from the start line to the finish line on its far side:
// the car passes none of the split points round the road between them, and so the finish line
// does not finish it.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "paused_driver.hpp"
#include "walked_game.hpp"

namespace zelk::test {
namespace loop_cut_walk_test {

constexpr std::string_view finished = "menu::stage_result_loop: takes keys";

// The loop's road runs round a circle of 60 m about (0, 0) from the start line at (0, 60),
// anticlockwise, through its three splits (at a turn of 135, 180 and 225 degrees) to the finish
// line at (0, -60). Driven straight across the middle from the start line, the car reaches the
// finish line's far side with the start line the only line it crossed, and no result comes.
TEST(LoopCutWalk, ACarThatCutsAcrossTheMiddleGainsNoFinish) {
    START_WALK(run);
    WALK(run.into_a_single_rally());
    WALK(walk.wait("replay check: recording, clock 1000:"));
    PausedDriver driver{*run.game, walk};
    // The way across: in over the grass to the middle, then on past the finish line's place, out
    // over the road to the grass beyond it.
    const std::array<std::array<double, 2>, 2> way{{{0, 0}, {0, -72}}};
    std::size_t next = 0;
    bool through_the_middle = false;
    std::optional<PausedCar> car;
    for (int sample = 0; sample < 200 && next < way.size(); ++sample) {
        car = driver.sample();
        ASSERT_TRUE(car) << "no paused car\n" << run.log();
        if (std::hypot(car->x, car->z) < 12) through_the_middle = true;
        if (std::hypot(way[next][0] - car->x, way[next][1] - car->z) < 6 || (next == 1 && car->z < way[next][1])) ++next;
        if (next < way.size()) {
            ASSERT_TRUE(driver.drive_for(*car, way[next][0], way[next][1], 60));
        }
        ASSERT_TRUE(driver.race_on(std::chrono::milliseconds(400)));
    }
    ASSERT_TRUE(car);
    EXPECT_TRUE(through_the_middle) << "the car never came near the middle";
    EXPECT_EQ(next, way.size()) << "the car never got across: at x " << car->x << " z " << car->z;
    ASSERT_TRUE(driver.let_go());
    // Past the finish line's place, on the grass beyond the road: only the start line crossed, and
    // the race still on (no stage result).
    const std::optional<PausedCar> beyond = driver.sample();
    ASSERT_TRUE(beyond);
    EXPECT_LT(beyond->z, -64) << "beyond the road's outer edge";
    EXPECT_EQ(beyond->lines, 1) << "lines crossed on the way across";
    EXPECT_EQ(count_of(run.log(), finished), 0u) << "a finish gained by the cut";
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace loop_cut_walk_test
}  // namespace zelk::test
