/*
 * Checks the rounding of doubles to 32-bit integers and the setting up of a HUD quad, whose
 * position follows the same rounding. set_up_hud_quad writes its results into the work block that
 * holds its inputs, then passes that same block to the draw callback once.
 */
#include "hud/shapes/hud_quad.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelk::hud {
namespace {

TEST(NearestEven, TiesRangeAndNaN) {
    constexpr std::int32_t indefinite = static_cast<std::int32_t>(0x80000000u);
    // The range is judged after rounding: 2147483647.5 ties up to 2147483648 and no longer fits,
    // while -2147483648.5 ties to -2147483648 and does.
    const struct {
        double value;
        std::int32_t want;
    } cases[] = {{2.5, 2},          {3.5, 4},        {-2.5, -2},       {-3.5, -4},
                 {2.4999, 2},       {-0.6, -1},      {2147483647.4, 2147483647},
                 {2147483647.5, indefinite},         {-2147483648.5, -2147483648},
                 {-2147483649.0, indefinite},        {std::numeric_limits<double>::quiet_NaN(), indefinite}};
    for (const auto& c : cases) EXPECT_EQ(nearest_even_i32(c.value), c.want) << c.value;
}

TEST(HudQuad, SlotPositionCornersAndTextureRun) {
    HudQuadWork work;
    for (std::uint32_t k = 0; k < 8; ++k) work.slots[k] = 100 + k;
    work.base = 10.0f;
    work.scale = 5.0f;
    work.x = 3;
    work.y = 4;
    work.width = 0xFFFFFFF6u;  // -10: its magnitude runs the texture
    work.height = 6;
    int drawn = 0;
    const auto draw = [&](const HudQuadWork& w) -> Status {
        ++drawn;
        EXPECT_EQ(&w, &work);
        return ok();
    };
    ASSERT_TRUE(set_up_hud_quad(work, {9, true}, 2.0f, 1.0f, draw).ok());
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(work.texture_slot, 107u) << "a slot past 7 takes the last";
    EXPECT_EQ(work.position, 12) << "10 + 5 x 0.5 = 12.5, ties to even";
    EXPECT_EQ(work.corners[0], (std::array<std::int32_t, 2>{3 << 16, 4 << 16}));
    // Corners are 16.16 fixed point and keep the width's sign: 3 - 10 = -7, which is 0xFFF9 in the
    // upper half.
    EXPECT_EQ(work.corners[1], (std::array<std::int32_t, 2>{static_cast<std::int32_t>(0xFFF90000u), 4 << 16}));
    EXPECT_EQ(work.corners[3], (std::array<std::int32_t, 2>{3 << 16, 10 << 16}));
    // The run starts at the position, 12, and ends at 12 + 10 = 22, so a negative width does not
    // turn it backwards.
    EXPECT_EQ(work.texture, (std::array<std::int32_t, 4>{12, 0, 22, 6}));

    ASSERT_TRUE(set_up_hud_quad(work, {3, false}, 0.0f, 0.0f, draw).ok());
    EXPECT_EQ(work.texture_slot, 100u) << "without the flag, the first slot";
    EXPECT_EQ(work.position, static_cast<std::int32_t>(0x80000000u)) << "0 / 0";
}

}  // namespace
}  // namespace zelk::hud
