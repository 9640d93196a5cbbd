#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "zelk/base/math/blend_finite.hpp"

namespace zelk {
namespace {

std::uint32_t float_bits(float value) { return std::bit_cast<std::uint32_t>(value); }
float from_bits(std::uint32_t value) { return std::bit_cast<float>(value); }

struct BlendCase {
    float a, b, t;
    std::uint32_t expected;
};

TEST(BlendFinite, BlendsFiniteEndsBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = from_bits(0x00000001);  // the least subnormal
    const BlendCase cases[] = {
        {1.0f, 3.0f, 0.5f, float_bits(2.0f)},
        {-2.0f, -4.0f, 0.5f, float_bits(-3.0f)},
        // The difference rounds to -2^25, so t = 1 does not give b back.
        {33554432.0f, 1.0f, 1.0f, float_bits(0.0f)},
        // -0 + 0 * 0 is +0 unless b is below zero.
        {-0.0f, 5.0f, 0.0f, float_bits(0.0f)},
        {-0.0f, -5.0f, 0.0f, float_bits(-0.0f)},
        {-3e38f, 3e38f, 0.5f, float_bits(inf)},
        {1.0f, 2.0f, 2.0f, float_bits(3.0f)},
        {1.0f, 2.0f, -1.0f, float_bits(0.0f)},
        {7.25f, 7.25f, 123.0f, float_bits(7.25f)},
        // Subnormals are blended, not flushed.
        {0.0f, tiny, 1.0f, 0x00000001},
        {inf, 5.0f, 0.5f, float_bits(5.0f)},
        {5.0f, -inf, 0.5f, float_bits(-inf)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(float_bits(blend_finite(c.a, c.b, c.t)), c.expected) << c.a << " " << c.b << " " << c.t;
    }
}

TEST(BlendFinite, NotFiniteEndsAndFactors) {
    const float nan_payload = from_bits(0xFFC12345);  // a negative quiet NaN with a payload
    const float signalling = from_bits(0x7F800001);
    EXPECT_EQ(float_bits(blend_finite(nan_payload, 9.0f, 0.5f)), float_bits(9.0f));
    EXPECT_EQ(float_bits(blend_finite(2.0f, nan_payload, 0.5f)), 0xFFC12345u);
    EXPECT_EQ(float_bits(blend_finite(2.0f, signalling, 0.5f)), 0x7F800001u);
    // Opposite ends past the range with t = 0: infinity times zero.
    EXPECT_TRUE(std::isnan(blend_finite(-3e38f, 3e38f, 0.0f)));
    EXPECT_TRUE(std::isnan(blend_finite(1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(blend_finite(1.0f, 2.0f, std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(blend_finite(2.0f, 2.0f, std::numeric_limits<float>::infinity())));
}

}  // namespace
}  // namespace zelk
