// A dialog enlarged into its fit rectangle, the uncovered parts of its box in the background colour.
#include <gtest/gtest.h>

#include "gfx/scaling/draw_fitted_picture.hpp"
#include "screen_fixture.hpp"

namespace zelk::gfx::test_support {
namespace {

// Margins come as top, bottom, left, right, with empty ones left out. Top and bottom take the
// box's full width, and the sides only the rows between: a fit of rows 3 to 6 in a 10-high box
// leaves 3 rows from row 7 below. A fit starting at 30, where the box ends at 10 + 20, does not
// overlap it, so the whole box is one margin.
TEST(FittedMargins, TheUncoveredPartsOfTheBoxInTheirOrder) {
    struct Case {
        const char* name;
        FittedPicture picture;
        std::vector<Region> margins;
    };
    const std::vector<Case> cases = {
        {"fit covers the box", {2.0f, 10, 10, 20, 10, 0, 5, 40, 20, 1}, {}},
        {"fit wholly outside", {2.0f, 10, 10, 20, 10, 50, 50, 40, 20, 1}, {{10, 10, 20, 10}}},
        {"fit touching the box's right edge", {2.0f, 10, 10, 20, 10, 30, 10, 20, 10, 1}, {{10, 10, 20, 10}}},
        {"fit inside, all four",
         {1.0f, 0, 0, 10, 10, 2, 3, 5, 4, 1},
         {{0, 0, 10, 3}, {0, 7, 10, 3}, {0, 3, 2, 4}, {7, 3, 3, 4}}},
        {"fit over the lower right", {2.0f, 0, 0, 4, 4, 2, 2, 8, 8, 1}, {{0, 0, 4, 2}, {0, 2, 2, 2}}},
    };
    for (const auto& c : cases) EXPECT_EQ(fitted_margins(c.picture), c.margins) << c.name;
}

using FittedPictureTest = ScreenTest;

// The 4 x 4 box doubles into 8 x 8 at (2, 2), overlapping itself. Painting margins before the box
// is read would carry background into the enlarged picture.
TEST_F(FittedPictureTest, TheBoxIsEnlargedAndItsMarginsPaintedOnBothDepths) {
    struct Case {
        std::uint32_t bits;
        std::uint32_t dialog, background;
    };
    for (const auto& c : {Case{32, 0x00C08040, fitted_background}, Case{16, 0xF81F, fitted_background_565}}) {
        std::vector<std::uint32_t> words(16 * 16, 0x1111);
        for (std::size_t y = 0; y < 4; ++y) {
            for (std::size_t x = 0; x < 4; ++x) words[y * 16 + x] = c.dialog;
        }
        screen(16, 16, c.bits, words);
        draw_fitted_picture({2.0f, 0, 0, 4, 4, 2, 2, 8, 8, 1}, owner);
        for (std::size_t y = 0; y < 16; ++y) {
            for (std::size_t x = 0; x < 16; ++x) {
                const bool fitted = x >= 2 && x < 10 && y >= 2 && y < 10;
                // Only the box's own uncovered pixels are margin; beyond box and fit the screen
                // keeps 0x1111.
                const bool margin = !fitted && x < 4 && y < 4;
                const std::uint32_t want = fitted ? c.dialog : margin ? c.background : 0x1111;
                ASSERT_EQ(screen_word(y * 16 + x), want) << c.bits << " bits at " << x << "," << y;
            }
        }
    }
}

// The last field is 2 here. The fit lies clear of the box, so acting on it would repaint the whole
// box.
TEST_F(FittedPictureTest, NothingHappensUnlessScaledIsOne) {
    screen(8, 8, 32, {0x123456});
    draw_fitted_picture({2.0f, 0, 0, 4, 4, 6, 6, 2, 2, 2}, owner);
    for (std::size_t k = 0; k < 64; ++k) EXPECT_EQ(screen_word(k), 0x123456u) << k;
}

}  // namespace
}  // namespace zelk::gfx::test_support
