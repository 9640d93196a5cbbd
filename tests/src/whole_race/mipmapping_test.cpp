// The mipmapping option over a launched race: the textures get their levels down to a texel (every
// plate of the demo folder halves that far), the game log notes the option, and the scene's
// filters (set by the frame step and again by the car sounds' turn) sample the smaller levels
// where the road's texels shrink with the distance, so the far road's pixels differ from the same
// race's without them, while the HUD, drawn at its own size, stays the same.
#include <gtest/gtest.h>

#include <string>

#include "kept_frame.hpp"

namespace zelk::test {
namespace {

// The share of the box's pixels that differ between two frames.
double differing_share(const Frame& a, const Frame& b, const Box& box) {
    int differing = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) differing += a.rgb(x, y) != b.rgb(x, y) ? 1 : 0;
    return static_cast<double>(differing) / ((box.x1 - box.x0) * (box.y1 - box.y0));
}

TEST(WholeRaceMipmapping, AMipmappedRaceRunsAndSamplesSmallerLevelsOnTheDistantRoad) {
    std::string plain_log, mipmapped_log;
    const Frame plain = race_frame_with_option("", &plain_log);
    const Frame mipmapped = race_frame_with_option("display.mipmapping = 1\n", &mipmapped_log);
    EXPECT_NE(mipmapped_log.find("[morvamipmapping] 1"), std::string::npos) << mipmapped_log;
    EXPECT_NE(plain_log.find("[morvamipmapping] 0"), std::string::npos);
    EXPECT_GT(differing_share(plain, mipmapped, {"the far road, left of the car", 0, 300, 250, 350}), 0.02);
    EXPECT_EQ(differing_share(plain, mipmapped, {"the time block", 15, 50, 95, 90}), 0.0);
}

}  // namespace
}  // namespace zelk::test
