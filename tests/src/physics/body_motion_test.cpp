#include "physics/body_motion.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "zelk/base/math/transcendental.hpp"

namespace zelk {
namespace {

TEST(AxisRotation, AboutTheUpAxisIsThePlainTurn) {
    const float a = 0.5f;
    const auto rotation = physics::axis_rotation(a, {0.0f, 1.0f, 0.0f});
    const auto [s, c] = x87::sin_cos(a);
    const auto& m = rotation.matrix;
    EXPECT_EQ(m.at(0, 0), static_cast<float>(c));
    EXPECT_EQ(m.at(0, 1), 0.0f);
    EXPECT_EQ(m.at(0, 2), -static_cast<float>(s));
    EXPECT_EQ(m.at(1, 1), 1.0f);
    EXPECT_EQ(m.at(2, 0), static_cast<float>(s));
    EXPECT_EQ(m.at(2, 2), static_cast<float>(c));
    EXPECT_EQ(m.at(3, 3), 1.0f);
    EXPECT_EQ(rotation.work[0], static_cast<float>(s));
}

TEST(AxisRotation, TheDiagonalTakesTheRootOfTheAxis) {
    const auto rotation = physics::axis_rotation(1.0f, {0.36f, -0.48f, 0.8f});
    const float c = rotation.work[1], t = rotation.work[2];
    EXPECT_FLOAT_EQ(rotation.matrix.at(0, 0), c + t * std::sqrt(0.36f));
    EXPECT_FLOAT_EQ(rotation.matrix.at(1, 1), c + t * std::sqrt(0.48f));
    EXPECT_NE(rotation.matrix.at(0, 0), c + t * 0.36f * 0.36f);
    // Off the diagonal the plain products: t x y + s z.
    EXPECT_EQ(rotation.matrix.at(0, 1), rotation.work[4] + rotation.work[8]);
}

TEST(AngleToInt, AnglesBecomeTurnValues) {
    EXPECT_EQ(physics::angle_to_int(1.0f, 65536.0f, 4096.0f, 0.25f), 1 << 26);
    // A quarter turn: the f32 angle factor lies a little below 1 / 2pi, so the widened value
    // falls one step of 16 short of 2^30.
    const float quarter = static_cast<float>(x87::pi / 2);
    const std::int32_t angle = physics::angle_to_int(quarter, 65536.0f, 4096.0f, 0.15915494f);
    EXPECT_EQ(static_cast<std::uint32_t>(angle) << 4, (1u << 30) - 16);
    EXPECT_EQ(physics::angle_to_int(NAN, 1, 1, 1), static_cast<std::int32_t>(0x80000000));
}

}  // namespace
}  // namespace zelk
