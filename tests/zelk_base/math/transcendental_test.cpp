// The unit's sine, cosine, partial arc tangent and pi in each rounding mode.
#include "zelk/base/math/transcendental.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "mode_scope.hpp"

namespace zelk {
namespace {

using test::bits;
using test::f64;
using test::ModeScope;

// The f64 nearest to pi/2, which lies slightly below it, so its sine is just under one.
constexpr double half_pi = 0x1.921fb54442d18p0;
constexpr std::uint64_t below_one = 0x3FEFFFFFFFFFFFFF;

// The true sine differs from one by far less than an f64 step, so the mode alone decides. For the
// positive argument, down and toward zero give the f64 below one; for the negative one, up and
// toward zero give its negative.
TEST(X87Transcendental, SineAndCosineOfOneComeInsideInTheModesTowardZero) {
    const std::uint64_t sine_of_half_pi[4] = {bits(1.0), below_one, bits(1.0), below_one};
    const std::uint64_t sine_of_minus_half_pi[4] = {bits(-1.0), bits(-1.0), below_one | (1ull << 63),
                                                    below_one | (1ull << 63)};
    // cos(1e-10) is about 1 - 5e-21, again between below_one and one.
    const std::uint64_t cosine_of_tiny[4] = {bits(1.0), below_one, bits(1.0), below_one};
    for (int mode = 0; mode < 4; ++mode) {
        ModeScope scope(mode);
        EXPECT_EQ(bits(x87::sin(half_pi)), sine_of_half_pi[mode]) << mode;
        EXPECT_EQ(bits(x87::sin(-half_pi)), sine_of_minus_half_pi[mode]) << mode;
        EXPECT_EQ(bits(x87::cos(1e-10)), cosine_of_tiny[mode]) << mode;
        EXPECT_EQ(bits(x87::cos(0.0)), bits(1.0)) << mode;  // exactly one
        EXPECT_EQ(bits(x87::cos(-0.0)), bits(1.0)) << mode;
        auto [s, c] = x87::sin_cos(half_pi);
        EXPECT_EQ(bits(s), sine_of_half_pi[mode]);
        EXPECT_EQ(bits(c), bits(x87::cos(half_pi)));
        EXPECT_TRUE(std::isnan(x87::cos(std::numeric_limits<double>::quiet_NaN())));
    }
}

// Bit ten is the low bit of the mode number, so modes 1 and 3 share one tail and modes 0 and 2 the
// other. The doubled tails have the same fraction with the exponent one higher, 0x3CB for 0x3CA.
TEST(X87Transcendental, PiTailFollowsBitTenOfTheWord) {
    EXPECT_EQ(bits(x87::pi_tail()), 0x3CA1A80000000000u);  // no thread directed
    const std::uint64_t tails[4] = {0x3CA1A80000000000, 0x3CA1A00000000000, 0x3CA1A80000000000,
                                    0x3CA1A00000000000};
    const std::uint64_t tails2[4] = {0x3CB1A80000000000, 0x3CB1A00000000000, 0x3CB1A80000000000,
                                     0x3CB1A00000000000};
    for (int mode = 1; mode < 4; ++mode) {
        ModeScope scope(mode);
        EXPECT_EQ(bits(x87::pi_tail()), tails[mode]) << mode;
        EXPECT_EQ(bits(x87::two_pi_tail()), tails2[mode]) << mode;
    }
}

struct Special {
    // In the argument order of atan2_over_pi, y before x.
    double y, x;
    double expected[4];  // modes 0..3
};

// The exact multiples of pi/4 as the unit divides them by its own pi.
const Special specials[] = {
    {1.0, 1.0, {0.25, 0.25, 0.25, 0.25}},
    {-1.0, 1.0, {-0.25, -0.25000000000000006, -0.24999999999999997, -0.25}},
    {1.0, 0.0, {0.5, 0.5, 0.5, 0.5}},
    {-1.0, 0.0, {-0.5, -0.5000000000000001, -0.49999999999999994, -0.5}},
    {2.0, -2.0, {0.75, 0.75, 0.7500000000000001, 0.75}},
    {-2.0, -2.0, {-0.75, -0.7500000000000001, -0.7499999999999999, -0.75}},
    {0.0, -1.0, {1.0, 1.0, 1.0, 1.0}},
    {-0.0, -1.0, {-1.0, -1.0000000000000002, -0.9999999999999999, -1.0}},
    {-0.0, -0.0, {-0.0, -0.0, -0.0, -0.0}},  // -0 is not below zero: y itself
    {-std::numeric_limits<double>::infinity(),
     std::numeric_limits<double>::infinity(),
     {-0.25, -0.25000000000000006, -0.24999999999999997, -0.25}},
    // A NaN y with a zero x takes the zero-x case with the NaN's sign.
    {-std::numeric_limits<double>::quiet_NaN(), 0.0, {-0.5, -0.5000000000000001, -0.49999999999999994, -0.5}},
    // A zero y with x not negative is that zero.
    {0.0, 2.0, {0.0, 0.0, 0.0, 0.0}},
    {-0.0, 2.0, {-0.0, -0.0, -0.0, -0.0}},
};

// The comparison is on bits because several rows expect -0.0, which an ordinary comparison would
// take for 0.0. The sign of y decides the sign of the result, even when y is a zero or a NaN.
TEST(X87Transcendental, ArcTangentOverPiSpecialValues) {
    for (int mode = 0; mode < 4; ++mode) {
        ModeScope scope(mode);
        for (const Special& s : specials)
            EXPECT_EQ(bits(x87::atan2_over_pi(s.y, s.x)), bits(s.expected[mode]))
                << s.y << ", " << s.x << " in mode " << mode;
    }
}

TEST(X87Transcendental, ArcTangentOverPiElsewhere) {
    const double exact = 0.14758361765043327417540107622;  // atan(1/2) / pi
    double results[4];
    for (int mode = 0; mode < 4; ++mode) {
        ModeScope scope(mode);
        results[mode] = x87::atan2_over_pi(1.0, 2.0);
        // Between 1/8 and 1/4 neighbouring f64 values are 2^-55 apart, so the tolerance allows two
        // units in the last place.
        EXPECT_NEAR(results[mode], exact, 0x1p-54) << mode;
    }
    // Downward must not exceed upward, but the two may be equal here; the test does not ask for
    // results that are one unit apart.
    EXPECT_LE(results[1], results[2]);
    // A NaN x stays a NaN, unlike a NaN y over a zero x, which has a value in the table of special
    // cases.
    EXPECT_TRUE(std::isnan(x87::atan2_over_pi(1.0, std::numeric_limits<double>::quiet_NaN())));
}

TEST(X87Transcendental, PiOverAndAngleComplement) {
    // Pi lies between the f64 values ending in D18 and D19 and is nearer to the first, so only the
    // upward mode gives the second.
    const std::uint64_t pi_over_one[4] = {0x400921FB54442D18, 0x400921FB54442D18, 0x400921FB54442D19,
                                          0x400921FB54442D18};
    // The f32 nearest to 2pi is above it, so nearest and up agree on DB while down and toward zero
    // give DA.
    const std::uint32_t two_pi_f32[4] = {0x40C90FDB, 0x40C90FDA, 0x40C90FDB, 0x40C90FDA};
    for (int mode = 0; mode < 4; ++mode) {
        ModeScope scope(mode);
        EXPECT_EQ(bits(x87::pi_over(1.0)), pi_over_one[mode]) << mode;
        EXPECT_EQ(bits(x87::angle_complement(0.0f)), two_pi_f32[mode]) << mode;
    }
    EXPECT_EQ(bits(x87::pi_over(2.0)), bits(half_pi));
    EXPECT_EQ(x87::pi_over(0.0), std::numeric_limits<double>::infinity());
    // The f32 of pi is about 8.7e-8 too large, so the complement falls short of pi by as much and
    // is nearest to the next lower f32.
    EXPECT_EQ(bits(x87::angle_complement(static_cast<float>(x87::pi))),
              0x40490FDAu);  // 2pi less the f32 above pi
}

TEST(X87Transcendental, AxisRotationMatrixCells) {
    float m[9];
    ASSERT_TRUE(x87::axis_rotation_matrix(1, m, x87::f64_to_f80(half_pi)).ok());
    const float c = static_cast<float>(std::cos(half_pi));  // 6.1e-17, the same in fdlibm
    // For axis 1 the sine is in cell 2 and its negative in cell 6. The cosine cells hold c, not
    // zero, because half_pi is not exactly pi/2.
    const float expected[9] = {c, 0, 1, 0, 1, 0, -1, 0, c};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(bits(m[i]), bits(expected[i])) << i;

    ASSERT_TRUE(x87::axis_rotation_matrix(0, m, x87::f64_to_f80(0.0)).ok());
    // Cell 7 is the negated sine, and negating the sine of 0 gives -0.0; comparing bits makes that
    // sign count.
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, -0.0f, 1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(bits(m[i]), bits(identity[i])) << i;

    ASSERT_TRUE(x87::axis_rotation_matrix(2, m, x87::f64_to_f80(half_pi)).ok());
    // For axis 2 the sine moves to cell 1 and its negative to cell 3.
    const float about_z[9] = {c, 1, 0, -1, c, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(bits(m[i]), bits(about_z[i])) << i;
}

// The limit is on the magnitude. Exponent 16446 is 16383 + 63, so the first angle is exactly -2^63
// and is refused, while the largest significand at exponent 16445 lies just below 2^63 and is
// accepted.
TEST(X87Transcendental, AxisRotationRefusesAnglesOfTwoToTheSixtyThree) {
    float m[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    auto refused =
        x87::axis_rotation_matrix(0, m, x87::X87Extended::make(0x8000000000000000, 0x8000 | 16446));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "an angle fsincos cannot take");
    EXPECT_FALSE(x87::axis_rotation_matrix(0, m, x87::X87Extended::make(0x8000000000000000, 32766)).ok());
    // Both refusals came before any cell was written.
    for (float v : m) EXPECT_EQ(v, 7.0f);
    EXPECT_TRUE(x87::axis_rotation_matrix(0, m, x87::X87Extended::make(0xFFFFFFFFFFFFFFFF, 16445)).ok());
    // Infinity is not refused as too large: the call succeeds and the cells made from sine and
    // cosine become NaN.
    EXPECT_TRUE(
        x87::axis_rotation_matrix(0, m, x87::f64_to_f80(std::numeric_limits<double>::infinity())).ok());
    EXPECT_TRUE(std::isnan(m[4]));
    // Valid axes are 0, 1 and 2.
    EXPECT_FALSE(x87::axis_rotation_matrix(3, m, x87::f64_to_f80(0.0)).ok());
}

TEST(X87Transcendental, CirclePointsStepAroundTheCircle) {
    // Room for four points of three floats; the 9.0f shows which ones are written.
    std::vector<float> run(12, 9.0f);
    ASSERT_TRUE(x87::circle_points(run, 4, 2, 2.0f, 1.0f).ok());  // steps of pi/2
    // Point k is radius times sine, then radius times cosine, so the run starts at (0, 2) and goes
    // on through (2, 0), (0, -2) and (-2, 0).
    EXPECT_EQ(run[0], 0.0f);
    EXPECT_EQ(run[1], 2.0f);
    EXPECT_EQ(run[3], 2.0f);
    // The cosine near pi/2 is about 6e-17 and not zero, so this cell and cell 6 are checked with a
    // margin.
    EXPECT_LT(std::fabs(run[4]), 1e-15f);
    EXPECT_LT(std::fabs(run[6]), 1e-15f);
    EXPECT_EQ(run[7], -2.0f);
    EXPECT_EQ(run[9], -2.0f);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(run[3 * k + 2], 9.0f) << k;  // third values untouched
}

// The count is checked before the first point is written, so a count of 0 or less writes
// nothing at all.
TEST(X87Transcendental, CirclePointsCheckTheCountFirst) {
    std::vector<float> run(3, 9.0f);
    EXPECT_TRUE(x87::circle_points(run, 0, 2, 2.0f, 1.0f).ok());
    EXPECT_TRUE(x87::circle_points(run, -1, 2, 2.0f, 1.0f).ok());
    EXPECT_TRUE(x87::circle_points({}, 0, 2, 2.0f, 1.0f).ok());
    for (float v : run) EXPECT_EQ(v, 9.0f);
    // The run has room for one point and two are asked for. The refusal comes before the first
    // one, although that would have fitted.
    auto short_run = x87::circle_points(run, 2, 2, 2.0f, 1.0f);
    ASSERT_FALSE(short_run.ok());
    EXPECT_EQ(short_run.error().text, "points past their run");
    for (float v : run) EXPECT_EQ(v, 9.0f);
}

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

TEST(X87Transcendental, ExtendedArcTangentTakesTheQuadrantAndRoundsInTheMode) {
    using test::bits;
    using test::ModeScope;
    // atan(1/2) lies between two f64 values: the downward and upward modes give the two of them.
    const double exact = 0.463647609000806116214256231461;
    double by_mode[4];
    for (int mode = 0; mode < 4; ++mode) {
        ModeScope scope(mode);
        by_mode[mode] = x87::f80_atan2(1.0f, 2.0f);
        // Between 1/4 and 1/2 the f64 spacing is 2^-54, so this is two units in the last place.
        EXPECT_NEAR(by_mode[mode], exact, 0x1p-53) << mode;
        // The quadrants: y's sign sets the result's; a negative x turns it past a quarter.
        EXPECT_EQ(x87::f80_atan2(0.0f, 1.0f), 0.0);
        EXPECT_GT(x87::f80_atan2(1.0f, -1.0f), 2.0);
        EXPECT_LT(x87::f80_atan2(-1.0f, -1.0f), -2.0);
        EXPECT_TRUE(std::isnan(x87::f80_atan2(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
    }
    // For positive doubles, neighbouring values have consecutive bit patterns, so adding one to
    // the bits gives the next value up.
    EXPECT_EQ(bits(by_mode[1]) + 1, bits(by_mode[2]));  // down, then up: one unit apart
    EXPECT_TRUE(by_mode[0] == by_mode[1] || by_mode[0] == by_mode[2]);
}

}  // namespace
}  // namespace zelk
