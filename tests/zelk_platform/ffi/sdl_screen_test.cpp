/*
 * Checks two helpers with plain numbers and no window: the refresh rate of a display mode and the
 * size test for icon pixels.
 */
#include <gtest/gtest.h>

#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::sdl {
namespace {

TEST(SdlScreen, RefreshRatesOfAMode) {
    // 60000 / 1001 is 59.94005994, so the exact fraction wins over the rounded 59.94 beside it.
    EXPECT_NEAR(*refresh_rate_of(60000, 1001, 59.94), 59.94005994, 1e-8);
    // A zero numerator falls back to the rounded rate; with that zero too there is no rate.
    EXPECT_EQ(refresh_rate_of(0, 1, 75), 75.0);
    EXPECT_EQ(refresh_rate_of(60, 0, 0), std::nullopt);
}

TEST(SdlScreen, IconPixelsMustFitTheirRows) {
    struct Case {
        std::size_t bytes;
        std::uint32_t width, height;
        bool fits;
    };
    const Case cases[] = {
        {128 * 128 * 3, 128, 128, true},          {128 * 128 * 3 - 1, 128, 128, false}, {0, 0, 0, true},
        {~std::size_t{0}, 0x2AAAAAAB, 1, false},  // width x 3 past 0x7FFFFFFF
        {~std::size_t{0}, 1, 0x80000000u, false},
    };
    for (const Case& c : cases) EXPECT_EQ(icon_pixels_fit(c.bytes, c.width, c.height), c.fits) << c.width;
}

}  // namespace
}  // namespace zelk::sdl
