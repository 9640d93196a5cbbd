// Mip levels of textures and the sampling-level choices of the display keys.
#include <gtest/gtest.h>

#include "zelk/core/gfx/sampling_levels.hpp"
#include "zelk/core/gfx/texture_levels.hpp"

namespace zelk::gfx {
namespace {

// The values wrap at 256, and as 37 is odd no value comes back within 256 bytes. Bytes taken from
// the wrong place therefore give a different result.
std::vector<std::uint8_t> ramp(std::size_t pixels) {
    std::vector<std::uint8_t> bytes(pixels * 4);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return bytes;
}

TEST(TextureLevels, CountAndSizesFollowTheLargerSide) {
    struct Case {
        std::uint64_t width, height;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> sizes;
    };
    // The full-size picture is not among the levels, so 1 x 1 has none. Each side is halved and
    // rounded down but never below 1: 5 x 2 gives 2 x 1, then 1 x 1. For 512 x 64 the height
    // reaches 1 at the sixth level and stays there while the width goes on shrinking.
    const std::vector<Case> cases = {
        {1, 1, {}},
        {2, 1, {{1, 1}}},
        {3, 3, {{1, 1}}},
        {5, 2, {{2, 1}, {1, 1}}},
        {512, 64, {{256, 32}, {128, 16}, {64, 8}, {32, 4}, {16, 2}, {8, 1}, {4, 1}, {2, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        const auto pixels = ramp(c.width * c.height);
        const auto levels = texture_levels(pixels, c.width, c.height);
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            EXPECT_EQ(levels[i].bytes.size(), levels[i].width * levels[i].height * 4);
        }
    }
    EXPECT_EQ(texture_levels(ramp(256 * 256), 256, 256).size(), 8u);
}

TEST(TextureLevels, BytesAreRoundedMeansOfTheirBlock) {
    // 2 x 1: each pixel counted twice.
    const std::vector<std::uint8_t> two = {10, 0, 255, 1, 13, 1, 254, 2};
    auto levels = texture_levels(two, 2, 1);
    ASSERT_EQ(levels.size(), 1u);
    // The third byte is (510 + 508 + 2) >> 2 = 255, so the sum has to be held in more than eight
    // bits.
    EXPECT_EQ(levels[0].bytes, (std::vector<std::uint8_t>{12, 1, 255, 2}));  // (20+26+2)>>2 = 12

    // 3 x 3: only columns 0-1 and rows 0-1 reach the single pixel.
    std::vector<std::uint8_t> nine(9 * 4, 200);
    // The indices count pixels in rows of three, so 3 and 4 are the first two of row 1. Their sum
    // gives 10 >> 2 = 2; any of the pixels left at 200 would push it far higher.
    for (const int k : {0, 1, 3, 4}) nine[k * 4] = static_cast<std::uint8_t>(k);
    levels = texture_levels(nine, 3, 3);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].bytes[0], (0 + 1 + 3 + 4 + 2) >> 2);
    EXPECT_EQ(levels[0].bytes[1], 200);

    // Each later level is made from the one before.
    const auto pixels = ramp(4 * 4);
    levels = texture_levels(pixels, 4, 4);
    ASSERT_EQ(levels.size(), 2u);
    // Every level rounds again, so a mean taken straight from the 4 x 4 picture could differ from
    // this one by the lost fractions.
    const auto again = texture_levels(levels[0].bytes, 2, 2);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(levels[1].bytes, again[0].bytes);
}

TEST(TextureLevels, ShortPixelsGiveNoLevels) {
    // One pixel fewer than 4 x 4 needs.
    const auto pixels = ramp(15);
    EXPECT_TRUE(texture_levels(pixels, 4, 4).empty());
    // Two sides of 2^31 at four bytes a pixel make 2^64 bytes, which wraps to 0 in 64 bits. A
    // plain product would find the short buffer long enough, so the size check has to notice the
    // overflow.
    EXPECT_TRUE(texture_levels(pixels, 1u << 31, 1u << 31).empty());
}

TEST(SamplingLevels, ValuesRoundDownToAChoiceOrAreRefused) {
    struct Case {
        const SamplingChoices* choices;
        std::int64_t value;
        std::uint32_t chosen;  // 0: refused
    };
    // A value between two choices takes the lower one: 3 gives 2, 6 gives 4, 12 gives 8. Past the
    // largest choice it is refused and not brought down, so 16 fails for multisampling but holds
    // for anisotropic filtering. Zero and negative values are refused too.
    const std::vector<Case> cases = {
        {&multisampling_choices, 1, 1},  {&multisampling_choices, 3, 2},  {&multisampling_choices, 6, 4},
        {&multisampling_choices, 8, 8},  {&multisampling_choices, 16, 0}, {&multisampling_choices, 0, 0},
        {&anisotropic_choices, 12, 8},   {&anisotropic_choices, 16, 16},  {&anisotropic_choices, 0, 0},
        {&anisotropic_choices, 17, 0},   {&anisotropic_choices, -4, 0},
    };
    for (const auto& c : cases) {
        const auto got = sampling_levels(*c.choices, Result<std::int64_t>(c.value));
        if (c.chosen == 0) {
            ASSERT_FALSE(got.ok()) << c.value;
        } else {
            ASSERT_TRUE(got.ok()) << c.value;
            EXPECT_EQ(*got, c.chosen) << c.value;
        }
    }
    EXPECT_EQ(sampling_levels(multisampling_choices, Result<std::int64_t>(16)).error().text,
              "multisampling is one of [1, 2, 4, 8] (1 is off)");
    EXPECT_EQ(sampling_levels(anisotropic_choices, Result<std::int64_t>(0)).error().text,
              "anisotropic_filtering is one of [1, 2, 4, 8, 16] (1 is off)");
    // When the value could not be read at all, the reader's own error comes through unchanged
    // instead of the list of choices.
    const Error reader = Error::bad_input("display.multisampling is not a number");
    EXPECT_EQ(sampling_levels(multisampling_choices, Result<std::int64_t>(reader)).error().text, reader.text);
}

}  // namespace
}  // namespace zelk::gfx
