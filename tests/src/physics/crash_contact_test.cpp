/*
 * Checks the crash decision, its factor, its sound volume and the yaw spin kept by direct calls on
 * plain numbers, without a car.
 */
#include "physics/crash_contact.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zelk {
namespace {

// 4096 itself is no crash; without the flag even 4095 is none.
TEST(Crash, TheDeepestPointCrashesBelow4096) {
    EXPECT_TRUE(physics::is_crash(4095, true));
    EXPECT_FALSE(physics::is_crash(4095, false));
    EXPECT_TRUE(physics::is_crash(-1, false));
    EXPECT_FALSE(physics::is_crash(4096, true));
}

// The rows fit (2.5 + half the first argument) times the others.
TEST(Crash, FactorByTheHeadingAgainstTheNormal) {
    EXPECT_FLOAT_EQ(physics::crash_factor(0.0f, 1.0f, 1.0f, 1.0f, 1.0f), 2.5f);
    EXPECT_FLOAT_EQ(physics::crash_factor(1.0f, 1.0f, 1.0f, 1.0f, 1.0f), 3.0f);
    EXPECT_FLOAT_EQ(physics::crash_factor(-1.0f, 1.0f, 1.0f, 1.0f, 1.0f), 2.0f);
    EXPECT_FLOAT_EQ(physics::crash_factor(0.0f, 0.5f, 0.01f, 2.0f, 4.0f), 2.5f * 0.5f * 0.01f * 8.0f);
}

// The rows fit (speed - 0.02) * 50 held to 0..64, and NaN ends at 64.
TEST(Crash, SoundVolumeBySpeed) {
    EXPECT_EQ(physics::crash_volume(0.0f), 0);
    EXPECT_EQ(physics::crash_volume(0.02f), 0);
    EXPECT_EQ(physics::crash_volume(0.22f), 10);
    EXPECT_EQ(physics::crash_volume(1.3f), 64);
    EXPECT_EQ(physics::crash_volume(NAN), 64);
    EXPECT_EQ(physics::crash_volume(1e30f), 64);
}

TEST(Crash, OnlyAnOverturnedCarLosesYawSpin) {
    EXPECT_EQ(physics::yaw_kept(1.0f), 1.0f);
    EXPECT_EQ(physics::yaw_kept(0.0f), 1.0f);
    EXPECT_EQ(physics::yaw_kept(-1.0f), 63.0f / 64.0f);
}

}  // namespace
}  // namespace zelk
