/*
 * Checks the noise generator by running it from known seeds and comparing its tables with values
 * recomputed here step by step with next(). The build cases share NoiseBuild, which fills the seed
 * tables first and then builds the rest from them, while the last case hands a raw span to
 * fill_noise_tables. Where a test counts generator steps, the count pins the order in which the
 * entries are filled.
 */
#include "zelk/core/effects/noise.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zelk::effects::noise {
namespace {

struct NoiseBuild {
    std::unique_ptr<marks::NoiseTables> tables = std::make_unique<marks::NoiseTables>();
    std::array<std::int32_t, 6> state{};
    Result<std::uint32_t> build(std::uint32_t seed) {
        fill_seeds(*tables, seed);
        return build_noise(*tables, state);
    }
};

TEST(Noise, TheSameSeedAndAccumulatorGiveTheSameTables) {
    NoiseBuild a, b;
    a.state[marks::wobble::accumulator] = b.state[marks::wobble::accumulator] = 77;
    const auto last_a = a.build(99), last_b = b.build(99);
    ASSERT_TRUE(last_a.ok() && last_b.ok());
    EXPECT_EQ(*last_a, *last_b);
    EXPECT_EQ(a.tables->wobble, b.tables->wobble);
    EXPECT_EQ(a.tables->wobble_levelled, b.tables->wobble_levelled);
    EXPECT_EQ(a.tables->words, b.tables->words);
    EXPECT_EQ(a.tables->f, b.tables->f);
    EXPECT_EQ(a.state, b.state);
    EXPECT_NE(a.state[marks::wobble::accumulator], 77) << "the accumulator carries the walk's sum";

    NoiseBuild c;
    // Only the accumulator differs from the first two builds, so an equal last value and a
    // different wobble table separate what the seed decides from what the accumulator decides.
    c.state[marks::wobble::accumulator] = 0x80000000;
    const auto last_c = c.build(99);
    ASSERT_TRUE(last_c.ok());
    EXPECT_EQ(*last_c, *last_a) << "the noise tables start from the walk's own generator";
    EXPECT_NE(c.tables->wobble, a.tables->wobble) << "the walk follows the accumulator's carries";
}

TEST(Noise, TheFirstSeedLandsInTheLastEntry) {
    NoiseBuild n;
    const std::uint32_t x = fill_seeds(*n.tables, 5);
    const std::uint32_t first = next(5);
    // Both tables cut 18 bits from one generator word, bits 0 to 17 here and bits 10 to 27 below,
    // so a single step fills the same entry of both.
    EXPECT_EQ(n.tables->seeds[0][255], static_cast<std::int32_t>(first & 0x3FFFF));
    EXPECT_EQ(n.tables->seeds[1][255], static_cast<std::int32_t>((first >> 10) & 0x3FFFF));
    std::uint32_t y = 5;
    for (int k = 0; k < 256; ++k) y = next(y);
    EXPECT_EQ(x, y);
    EXPECT_EQ(n.tables->seeds[0][0], static_cast<std::int32_t>(y & 0x3FFFF));
}

TEST(Noise, DivisorsThatTrapAreRefusedAndNegativeOnesGiveNonNegativeRemainders) {
    // The refused divisor stands first in two cases and second in one, so both places are checked.
    for (const std::array<std::int32_t, 2> bad : {std::array{1, 7}, std::array{7, -1}, std::array{0, 7}}) {
        NoiseBuild n;
        n.tables->divisors = bad;
        const auto refused = n.build(3);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, divisor_traps);
    }
    NoiseBuild n;
    n.tables->divisors = {2, -2};
    ASSERT_TRUE(n.build(3).ok());
    for (std::size_t t = 0; t < 2; ++t)
        for (std::int32_t r : n.tables->words[t]) ASSERT_TRUE(r == 0 || r == 1) << r;
}

TEST(Noise, TheScratchAreaKeepsTheLastStateAfterItsTables) {
    std::vector<std::uint32_t> scratch(scratch_words, 0xEEEEEEEE);
    const std::span<std::uint32_t, scratch_words> out(scratch.data(), scratch_words);
    fill_noise_tables(out, 11, {256, 4096});
    std::uint32_t x = 11;
    // The 2,048 steps here and the 4,096 below make 6,144, and the scratch area's last word must
    // hold the generator's state after exactly that many.
    for (int k = 0; k < 2048; ++k) x = next(x);
    const std::uint32_t after_words = x;
    EXPECT_EQ(scratch[2 * 2048 + 0], after_words & 0xFFFFF) << "W0's entry 0 is the 2,048th step";
    for (int k = 0; k < 4096; ++k) x = next(x);
    EXPECT_EQ(scratch.back(), x);
    for (std::size_t k = 0; k < 2048; ++k) ASSERT_LT(scratch[5 * 2048 + k], 8u);
}

}  // namespace
}  // namespace zelk::effects::noise
