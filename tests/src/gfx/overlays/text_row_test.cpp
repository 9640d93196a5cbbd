/*
 * Measures a text, draws it into a keyed picture with a border, and scales that picture into a box
 * on the screen. The first tests look at the picture alone, the last at the finished screen.
 */
#include "gfx/notices/text_row.hpp"

#include <gtest/gtest.h>

#include "font_fixture.hpp"
#include "surface_fixture.hpp"

namespace zelk::gfx {
namespace {

using test_support::LockedScreen;

constexpr std::uint32_t row_ink = 0x00FFFFFF;

// The border is 4 pixels on each side, hence the 8 added both ways. The text starts at (4, 4), so
// the first H's ink begins at (4, 6), column 7 is the gap, and the second H ends at (10, 9).
TEST(TextRow, TheStampIsTheMeasuredTextWithAKeyedBorder) {
    LockedScreen screen(32, 32, 32, 0);
    auto font = gfx::test_support::add_tiny_font(*screen.owner, row_ink);
    font.face.line_step = 6;
    const auto picture = text_stamp(*screen.owner, font.face, gfx::text_bytes("HH"));
    ASSERT_TRUE(picture);
    // Two 3-wide glyphs with one pixel between them; one line of step 6.
    EXPECT_EQ(picture->width, 7 + 8);
    EXPECT_EQ(picture->height, 6 + 8);
    EXPECT_EQ(picture->key, gfx::notice_key_32);
    EXPECT_EQ(gfx::notice_pixel(*picture, 4, 6), row_ink);
    EXPECT_EQ(gfx::notice_pixel(*picture, 10, 9), row_ink);
    EXPECT_EQ(gfx::notice_pixel(*picture, 7, 6), gfx::notice_key_32);
    EXPECT_EQ(gfx::notice_pixel(*picture, 0, 0), gfx::notice_key_32);
}

TEST(TextRow, NoStampForAnEmptyTextOrAnOddScreen) {
    LockedScreen screen(32, 32, 32, 0);
    auto font = gfx::test_support::add_tiny_font(*screen.owner, row_ink);
    font.face.line_step = 6;
    EXPECT_FALSE(text_stamp(*screen.owner, font.face, gfx::text_bytes("")));
    // A copy is flattened, so the font itself stays valid and the last check can fail only on the
    // pixel size.
    gfx::Typeface flat = font.face;
    flat.line_step = 0;
    EXPECT_FALSE(text_stamp(*screen.owner, flat, gfx::text_bytes("H")));
    screen.owner->surface.lock.bytes_per_pixel = 1;
    EXPECT_FALSE(text_stamp(*screen.owner, font.face, gfx::text_bytes("H")));
}

// The solid check stops one pixel short of the ink's edges because filtering softens them. Column
// 13 still gets a quarter of the ink's weight, so the blank probes stand two pixels out, at 12 and
// 21.
TEST(TextRow, TheRowIsScaledToItsBoxAndCentred) {
    LockedScreen screen(48, 40, 32, 0);
    auto font = gfx::test_support::add_tiny_font(*screen.owner, row_ink);
    font.face.line_step = 6;
    // An 11 x 14 picture in an anchor 30 wide and 1,200 high: scale min(30 / 11, 2) = 2, so 22 x 28
    // placed at x = 2 + (30 - 22) / 2 = 6 and y = 1 + (5 - 4) x 2 = 3.
    draw_text_row({48, 40}, *screen.owner, font.face, gfx::text_bytes("H"), {2, 1, 30, 1200}, 5, 255);
    // The row_ink of picture pixels (4..6, 6..9) lands on screen pixels (14..19, 15..22).
    for (std::uint32_t y = 16; y <= 21; ++y)
        for (std::uint32_t x = 15; x <= 18; ++x) EXPECT_EQ(screen.at(x, y), row_ink) << x << "," << y;
    EXPECT_EQ(screen.at(12, 18), 0u);
    EXPECT_EQ(screen.at(21, 18), 0u);
    EXPECT_EQ(screen.at(16, 13), 0u);
    EXPECT_EQ(screen.at(16, 24), 0u);
}

}  // namespace
}  // namespace zelk::gfx
