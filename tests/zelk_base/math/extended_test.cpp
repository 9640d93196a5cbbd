// Extended values: both conversion pairs and the helpers that take or give them.
#include "zelk/base/math/extended.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "mode_scope.hpp"

namespace zelk {
namespace {

using test::bits;
using test::f64;
using test::ModeScope;
using x87::X87Extended;

// The significand holds its leading one explicitly, and sign_exponent keeps the sign in bit 15
// above a 15-bit exponent biased by 16383. A value that is subnormal as f64 is therefore
// normalised here: 2^-1074 has exponent 16383 - 1074 = 15309.
struct Conversion {
    const char* name;
    std::uint64_t f64_bits;
    std::uint64_t significand;
    std::uint16_t sign_exponent;
};

// Exact both ways.
const Conversion exact[] = {
    {"one", 0x3FF0000000000000, 0x8000000000000000, 0x3FFF},
    {"minus two", 0xC000000000000000, 0x8000000000000000, 0xC000},
    {"smallest subnormal", 0x0000000000000001, 0x8000000000000000, 15309},
    {"largest subnormal", 0x000FFFFFFFFFFFFF, 0xFFFFFFFFFFFFF000, 15360},
    {"smallest normal", 0x0010000000000000, 0x8000000000000000, 15361},
    {"largest finite", 0x7FEFFFFFFFFFFFFF, 0xFFFFFFFFFFFFF800, 17406},
    {"minus zero", 0x8000000000000000, 0, 0x8000},
    {"infinity", 0x7FF0000000000000, 0x8000000000000000, 0x7FFF},
    {"minus infinity", 0xFFF0000000000000, 0x8000000000000000, 0xFFFF},
};

// Widening must give the listed significand and exponent, and narrowing must return the starting
// bits, through either pair. Results are compared as bits because minus zero and zero are equal as
// doubles.
TEST(X87Extended, ExactValuesConvertBothWays) {
    for (const Conversion& c : exact) {
        X87Extended k = x87::f64_to_f80(f64(c.f64_bits));
        EXPECT_EQ(k.significand(), c.significand) << c.name;
        EXPECT_EQ(k.sign_exponent(), c.sign_exponent) << c.name;
        EXPECT_EQ(bits(x87::f80_to_f64(k)), c.f64_bits) << c.name;
        EXPECT_EQ(x87::f64_to_extended(f64(c.f64_bits)), k) << c.name;
        EXPECT_EQ(bits(x87::extended_to_f64(k)), c.f64_bits) << c.name;
    }
}

TEST(X87Extended, LayoutIsSignificandThenSignAndExponent) {
    // -1.0 has significand 0x8000000000000000 and sign_exponent 0xBFFF. Low byte first, that is
    // seven zeros and 0x80, then 0xFF and 0xBF.
    X87Extended k = x87::f64_to_f80(-1.0);
    const std::uint8_t expected[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(k.bytes[i], expected[i]) << i;
}

struct Narrowing {
    const char* name;
    std::uint64_t significand;
    std::uint16_t sign_exponent;
    std::uint64_t f64_bits;
};

// Extended values that round on the way to f64 (to nearest, ties to even, in every mode).
const Narrowing narrowing[] = {
    {"tie to even stays", 0x8000000000000400, 0x3FFF, 0x3FF0000000000000},
    {"tie to even rounds up", 0x8000000000000C00, 0x3FFF, 0x3FF0000000000002},
    {"above the tie", 0x8000000000000401, 0x3FFF, 0x3FF0000000000001},
    {"carry past the largest finite", 0xFFFFFFFFFFFFFFFF, 17406, 0x7FF0000000000000},
    {"exponent past the f64 range", 0x8000000000000000, 17407, 0x7FF0000000000000},
    {"below the subnormals", 0xFFFFFFFFFFFFFFFF, 0x8000 | 15244, 0x8000000000000000},
    {"subnormal tie to odd rounds up", 0xC000000000000000, 15309, 2},
    {"half the smallest subnormal", 0x8000000000000000, 15308, 0},
    {"just above half the smallest", 0x8000000000000001, 15308, 1},
    {"unnormal is normalised", 0x4000000000000000, 0x3FFF, 0x3FE0000000000000},
    {"pseudo-denormal", 0x8000000000000000, 0, 0},
    {"signalling NaN made quiet", 0x8000000000000800, 0x7FFF, 0x7FF8000000000001},
    {"NaN keeps its sign", 0xC000000000000000, 0xFFFF, 0xFFF8000000000000},
};

// A normal result drops 11 significand bits, so 0x400 is half a unit: 0x8000000000000400 falls
// back to 1.0, while in 0x8000000000000C00 the last kept bit is odd and the tie goes up to 2. Near
// the bottom of the range more bits go: 0xC000000000000000 at exponent 15309 is 1.5 times 2^-1074,
// a tie between 1 and 2 that ends at the even 2. Running all four modes shows that the control
// word does not steer f80_to_f64.
TEST(X87Extended, NarrowingRoundsToNearestEven) {
    for (int mode = 0; mode < 4; ++mode) {
        ModeScope scope(mode);
        for (const Narrowing& c : narrowing)
            EXPECT_EQ(bits(x87::f80_to_f64(X87Extended::make(c.significand, c.sign_exponent))), c.f64_bits)
                << c.name << " in mode " << mode;
    }
}

TEST(X87Extended, NaNsWidenQuietOrAsTheyAre) {
    double signalling = f64(0x7FF0000000000001);
    // The f64 payload bit 0 moves up 11 places to 0x800, and bit 62, the quiet bit, is set on the
    // way.
    EXPECT_EQ(x87::f64_to_f80(signalling).significand(), 0xC000000000000800u);
    // The other pair leaves the quiet bit clear, so the two widenings cannot be swapped where a
    // signalling NaN may arrive.
    EXPECT_EQ(x87::f64_to_extended(signalling).significand(), 0x8000000000000800u);
    EXPECT_EQ(x87::f64_to_f80(signalling).sign_exponent(), 0x7FFF);
}

// The overlay pair rounds the significand to 53 bits first and then scales by powers of two,
// so a value in the subnormal range is rounded twice.
TEST(X87Extended, OverlayPairRoundsSubnormalsTwice) {
    // Rounded once, 0x17FF is cut at 0x1000 units and the remainder 0x7FF is just under half,
    // giving 1. The overlay pair first rounds to 53 bits, which makes it 0x1800; that is now an
    // exact tie between 1 and 2, and the even 2 wins.
    X87Extended k = X87Extended::make(0x80000000000017FF, 15360);
    EXPECT_EQ(bits(x87::f80_to_f64(k)), 0x0008000000000001u);
    EXPECT_EQ(bits(x87::extended_to_f64(k)), 0x0008000000000002u);

    std::mt19937_64 random(3);
    for (int i = 0; i < 2000; ++i) {  // in the normal range both agree
        // The forced top bit keeps the random value normalised.
        std::uint64_t significand = random() | 0x8000000000000000;
        // Exponents run from 15400 to 17299, inside the f64 normal range of 15361 to 17406, so
        // even a carry out of the significand meets neither the second rounding nor an overflow.
        auto exponent = static_cast<std::uint16_t>(15400 + random() % 1900);
        X87Extended v = X87Extended::make(significand, exponent);
        ASSERT_EQ(bits(x87::extended_to_f64(v)), bits(x87::f80_to_f64(v))) << std::hex << significand;
    }
}

TEST(X87Extended, HelpersRoundInTheActiveMode) {
    ModeScope down(1);
    X87Extended tenth = x87::f64_to_f80(0.1);
    EXPECT_EQ(bits(x87::f80_to_f32(tenth)), 0x3DCCCCCCu);
    EXPECT_EQ(x87::f80_to_f32_bits(tenth), 0x3DCCCCCCu);
    // The sign changes before the rounding: -0.1 rounded down moves away from zero and ends in CD,
    // where negating the finished f32 would give CC.
    EXPECT_EQ(bits(x87::f80_negate_to_f32(tenth)), 0xBDCCCCCDu);
    // Rounding down keeps 2147483647.6 within range; rounded to nearest it would be 2^31, which an
    // int32 cannot hold.
    EXPECT_EQ(x87::f80_to_i32(x87::f64_to_f80(2147483647.6)), 2147483647);
    EXPECT_EQ(x87::f80_to_i32(x87::f64_to_f80(std::numeric_limits<double>::quiet_NaN())), INT32_MIN);

    float v[3] = {3.0f, 1.0f, -3.0f}, out[3];
    // The products 0.3 and -0.3 both round downward, so their f32 magnitudes differ by one unit,
    // 0x3E999999 against 0x3E99999A.
    x87::f80_scale3(out, v, tenth);
    EXPECT_EQ(bits(out[0]), 0x3E999999u);  // 0.30000000000000004 rounded down twice
    EXPECT_EQ(bits(out[1]), 0x3DCCCCCCu);
    EXPECT_EQ(bits(out[2]), 0xBE99999Au);

    X87Extended d;
    x87::int_difference_f80(d, 7, 7);  // an exact zero of different signs is -0 rounding down
    EXPECT_EQ(d, X87Extended::make(0, 0x8000));
    // The order is first minus second, 5 - 7 = -2.
    x87::int_difference_f80(d, 5, 7);
    EXPECT_EQ(bits(x87::f80_to_f64(d)), bits(-2.0));
    x87::int_to_f80(d, 3, true);
    EXPECT_EQ(bits(x87::f80_to_f64(d)), bits(-3.0));

    float w[3] = {3.0f, 4.0f, 12.0f};
    x87::length3_f32(d, w);
    EXPECT_EQ(bits(x87::f80_to_f64(d)), bits(13.0));
}

TEST(X87Extended, ArcsineClampsTheLimitButNotTheAngle) {
    X87Extended result;
    float limit = 0, bound = 1.0f;
    // For an input of 2 with a bound of 1, limit receives the clamped 1, while the angle is still
    // computed from the 2 itself. The angle comes back twice, as the returned double and in
    // result.
    double angle = x87::f80_arcsine(result, x87::f64_to_f80(2.0), limit, bound);
    EXPECT_EQ(limit, 1.0f);
    EXPECT_EQ(bound, 1.0f);
    EXPECT_EQ(bits(angle), 0x3FF921FB54442D18u);  // atan2(2, 0) = pi/2
    EXPECT_EQ(bits(x87::f80_to_f64(result)), bits(angle));

    x87::f80_arcsine(result, x87::f64_to_f80(-5.0), limit, bound);
    EXPECT_EQ(limit, -1.0f);
    x87::f80_arcsine(result, x87::f64_to_f80(std::numeric_limits<double>::quiet_NaN()), limit, bound);
    EXPECT_EQ(limit, -1.0f);  // a NaN takes the lower limit
    EXPECT_TRUE(std::isnan(x87::f80_to_f64(result)));
}

}  // namespace
}  // namespace zelk
