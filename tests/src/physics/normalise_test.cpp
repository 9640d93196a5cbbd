// The unit vector and length of the car-in-the-course steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/normalise.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/physics_constants.hpp"

namespace zelk::physics {
namespace {

TEST(Normalise, DividesByTheLengthAndRefusesTheReferenceLength) {
    const PhysicsConstants constants;
    // out holds the three unit components followed by the length.
    struct Case {
        const char* name;
        std::array<float, 3> v;
        std::array<float, 4> out;
        bool done;
    };
    // The last case squares 1e-30 to 1e-60, far below the smallest float, so the sum has to be
    // kept in a wider format or the length would come out as 0.
    const Case cases[] = {
        {"three four", {3, 4, 0}, {0.6f, 0.8f, 0.0f, 5.0f}, true},
        {"a negative zero is kept positive", {-0.0f, -2, 0}, {0.0f, -1.0f, 0.0f, 2.0f}, true},
        {"a zero vector", {0, 0, 0}, {0, 0, 0, 0}, false},
        {"squares past the floats are kept", {1e-30f, 0, 0}, {1.0f, 0.0f, 0.0f, 1e-30f}, true},
    };
    for (const Case& c : cases) {
        const Normalised n = normalise(constants, c.v);
        EXPECT_EQ(n.done, c.done) << c.name;
        EXPECT_EQ(n.value, c.out) << c.name;
        // -0.0f compares equal to 0.0f, so the array comparison above cannot catch a negative zero
        // and the sign bit is tested on its own.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(std::signbit(n.value[i]) && n.value[i] == 0) << c.name;
    }
}

TEST(Normalise, TheRefusedLengthIsTheConstantsOwn) {
    PhysicsConstants constants;
    constants.set(refused_length, 5.0f);
    const Normalised refused = normalise(constants, {3, 4, 0});
    EXPECT_FALSE(refused.done);
    // The refused vector keeps its length of 5 while its unit components are set to 0.
    EXPECT_EQ(refused.value, (std::array<float, 4>{0, 0, 0, 5}));
    const Normalised zero = normalise(constants, {0, 0, 0});
    EXPECT_TRUE(zero.done) << "a zero length is divided once it is not the refused one";
    EXPECT_TRUE(std::isnan(zero.value[0]));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(normalise(PhysicsConstants{}, {nan, 0, 0}).done) << "NaN is not the refused length";
}

// Under a directed rounding mode every step rounds that way: the length of (1, 1, 1) rounded up
// and down brackets the nearest one.
TEST(Normalise, EveryStepRoundsAsTheThreadsModeSays) {
    const PhysicsConstants constants;
    // The OR works because the initial control word has its rounding bits clear. 0x0400 rounds
    // down and 0x0800 rounds up.
    const auto length_in = [&](std::uint16_t bits) {
        x87::load_control_word(static_cast<std::uint16_t>(x87::initial_control_word | bits));
        const Normalised n = normalise(constants, {1, 1, 1});
        // Restored before the checks run, since the mode belongs to the thread and would carry
        // over into them and into later tests.
        x87::load_control_word(x87::initial_control_word);
        return n;
    };
    const Normalised nearest = length_in(0), down = length_in(0x0400), up = length_in(0x0800);
    EXPECT_EQ(nearest.value[3], std::sqrt(3.0f));
    EXPECT_LT(down.value[3], up.value[3]);
    EXPECT_TRUE(down.value[3] == nearest.value[3] || up.value[3] == nearest.value[3]);
}

}  // namespace
}  // namespace zelk::physics
