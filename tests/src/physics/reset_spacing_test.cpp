#include "physics/reset_spacing.hpp"

#include <gtest/gtest.h>

namespace zelk {
namespace {

using physics::arcade_reset_checkpoint;

TEST(ResetSpacing, ACarIsPutEightCheckpointsFromTheComputerCars) {
    // Car 1 at checkpoint 20 of 40: steps 0 .. 7 and -0 .. -7 fall near it, step 8 is taken.
    auto spaced = arcade_reset_checkpoint(20, {20, std::nullopt, std::nullopt}, 40);
    EXPECT_EQ(spaced.checkpoint, 28);
    EXPECT_EQ(spaced.step, 8);
    // At 21 the steps up to 8 and down to -7 fall near it: -8 is taken.
    spaced = arcade_reset_checkpoint(20, {21, std::nullopt, std::nullopt}, 40);
    EXPECT_EQ(spaced.checkpoint, 12);
    EXPECT_EQ(spaced.step, -8);
    // No computer car: the kept checkpoint at once.
    spaced = arcade_reset_checkpoint(3, {}, 10);
    EXPECT_EQ(spaced.checkpoint, 3);
    EXPECT_EQ(spaced.step, 0);
}

TEST(ResetSpacing, TooShortACourseLeavesTheCarWaiting) {
    const auto spaced = arcade_reset_checkpoint(5, {std::nullopt, std::nullopt, 2}, 16);
    EXPECT_EQ(spaced.checkpoint, std::nullopt);
    EXPECT_EQ(spaced.step, 64);
}

}  // namespace
}  // namespace zelk
