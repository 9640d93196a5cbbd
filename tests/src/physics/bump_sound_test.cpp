/*
 * Pins the bump volume at its edges: no volume at 0.05, then 2 at 0.06, and 64 at both 0.4 and
 * 3.0.
 */
#include "physics/bump_sound.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zelk {
namespace {

TEST(BumpSound, VolumeFromTheRelativeSpeed) {
    EXPECT_EQ(physics::bump_volume(0.05f), std::nullopt);
    EXPECT_EQ(physics::bump_volume(0.06f), 2);
    EXPECT_EQ(physics::bump_volume(0.4f), 64);
    EXPECT_EQ(physics::bump_volume(3.0f), 64);
    EXPECT_EQ(physics::bump_volume(-1.0f), std::nullopt);
    // NaN fails every ordered comparison, so it must end up on the silent side.
    EXPECT_EQ(physics::bump_volume(NAN), std::nullopt);
}

}  // namespace
}  // namespace zelk
