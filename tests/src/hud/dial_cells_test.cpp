// The tyre-change dial's geometry: its layout by the split arrangement, the hub's place, the
// needle at rest pointing up, and the banner, label and panel cells.
#include "hud/tyre/dial_cells.hpp"

#include <gtest/gtest.h>

namespace zelk::race {
namespace {

// dial_layout turns an arrangement code into a layout code and a sideways shift: 2 gives layout 1
// moved by -170, 0 gives layout 0, and the other two tried, 1 and 255, share layout 3 unshifted.
TEST(TyreDial, TheLayoutFollowsTheArrangementAndOnlyTheStackedOneShifts) {
    const struct {
        std::uint32_t arrangement, layout;
        std::int32_t shift;
    } cases[] = {{2, 1, -170}, {0, 0, 0}, {1, 3, 0}, {255, 3, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(dial_layout(c.arrangement).layout, c.layout) << c.arrangement;
        EXPECT_EQ(dial_layout(c.arrangement).shift, c.shift) << c.arrangement;
    }
    // The box is x, y, width and height, and each spare half is cut to a whole number: (201 - 40)
    // / 2 = 80 and (101 - 30) / 2 = 35, giving (10, 85).
    EXPECT_EQ(dial_centre({100, 50, 201, 101}, 40, 30, -170), (std::array<std::int32_t, 2>{100 + 80 - 170, 50 + 35}));
}

TEST(TyreDial, AtRestTheNeedleRisesStraightUpFromItsBase) {
    // The four numbers are the base's offset in x and y, half the width, and the length: x is 100
    // + 4 - 3 and 100 + 4 + 3, the base's y is 200 + 6.
    const auto c = needle_corners(100, 200, {4, 6, 3, 50}, 0.0);
    EXPECT_EQ(c[2], (std::array<float, 2>{101, 206}));
    EXPECT_EQ(c[3], (std::array<float, 2>{107, 206}));
    EXPECT_EQ(c[0], (std::array<float, 2>{101, 156})) << "the tip 50 up";
    EXPECT_EQ(c[1], (std::array<float, 2>{107, 156}));
    const auto quarter = needle_corners(100, 200, {0, 0, 0, 50}, 1.5707963267948966);
    EXPECT_NEAR(quarter[0][0], 150, 1e-4) << "a quarter turn points right";
    EXPECT_NEAR(quarter[0][1], 200, 1e-4);
}

TEST(TyreDial, LongTextsTakeTwoCells) {
    EXPECT_EQ(dial_banner_cells(300, 10, 248).size(), 1u);
    // One unit past 248 adds a cell: the first starts at 300 - 128 = 172, the second 256 further
    // on.
    const auto two = dial_banner_cells(300, 10, 249);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].dest[0], 172);
    EXPECT_EQ(two[1].source[1], 25);
    EXPECT_EQ(two[1].dest[0], 428);
    const auto label = dial_label_cells(100, 400, 260, 1);
    ASSERT_EQ(label.size(), 2u);
    EXPECT_EQ(label[0].source, (std::array<std::int32_t, 4>{0, 100, 256, 25}));
    EXPECT_EQ(label[1].dest, (std::array<std::int32_t, 4>{284, 350, 256, 25}));
    EXPECT_EQ(dial_label_cells(100, 400, 10, 0)[0].dest[0], 156);
    const auto panel = dial_panel_cells(10, 300, 200, 100, 40);
    ASSERT_EQ(panel.size(), 9u);
    EXPECT_EQ(panel[1].dest[0], 190);
    EXPECT_EQ(panel[8].dest, (std::array<std::int32_t, 4>{70, 330, 256, 25}));
}

}  // namespace
}  // namespace zelk::race
