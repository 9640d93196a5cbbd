// The render scale of the software path: a launched race whose options ask for half the screen's
// size draws its 3D at 400 x 300 and scales it back, so the kept frame's views are made of 2 x 2
// blocks of equal pixels, while the HUD drawn over them after the scene stays at the screen's own
// size. At the full scale the same race's road and car are not made of such blocks.
#include <gtest/gtest.h>

#include <string>

#include "kept_frame.hpp"

namespace zelk::test {
namespace {

// The share of the box's 2 x 2 blocks (from even columns and rows) whose four pixels are equal.
double even_block_share(const Frame& frame, const Box& box) {
    int blocks = 0, even = 0;
    for (int y = box.y0 & ~1; y + 1 < box.y1; y += 2)
        for (int x = box.x0 & ~1; x + 1 < box.x1; x += 2) {
            const Rgb a = frame.rgb(x, y);
            even += a == frame.rgb(x + 1, y) && a == frame.rgb(x, y + 1) && a == frame.rgb(x + 1, y + 1) ? 1 : 0;
            ++blocks;
        }
    return static_cast<double>(even) / blocks;
}

// The middle of the view, below the time block and above the dials and the map: road, car and sky.
constexpr Box scene_box{"the view's middle", 160, 130, 640, 440};
// The time block of the panel, drawn from the HUD sheets over the view.
constexpr Box time_block{"the time block", 15, 50, 95, 90};

TEST(WholeRaceRenderScale, HalfTheScaleDrawsTheSceneInTwoByTwoBlocksAndKeepsTheHudSharp) {
    const Frame full = race_frame_with_option("");
    const Frame half = race_frame_with_option("display.render_scale = 50\n");
    EXPECT_LT(even_block_share(full, scene_box), 0.9) << "at the full scale the scene has its own pixels";
    EXPECT_EQ(even_block_share(half, scene_box), 1.0);
    EXPECT_LT(even_block_share(half, time_block), 0.9) << "the HUD is drawn at the screen's size";
}

}  // namespace
}  // namespace zelk::test
