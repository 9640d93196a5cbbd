// The screen wash's cell picture and widened sides, and the loading overlay's copy.
#include <gtest/gtest.h>

#include "zelk/core/gfx/loading.hpp"
#include "zelk/core/gfx/pixels.hpp"
#include "zelk/core/gfx/screen_wash.hpp"

namespace zelk::gfx {
namespace {

// Four bytes a pixel, with byte 3 set to 0x7F whatever the value, so a result whose byte 3 is 0
// shows that it was cleared and not carried over from the source.
std::vector<std::uint8_t> uniform(std::size_t pixels, std::uint8_t value) {
    std::vector<std::uint8_t> bytes(pixels * 4, value);
    for (std::size_t i = 3; i < bytes.size(); i += 4) bytes[i] = 0x7F;
    return bytes;
}

TEST(ShrinkToFit, CellsCoverSixteenBySixteenTargetBlocks) {
    struct Case {
        std::uint32_t target_width, target_height, columns, rows;
    };
    // The number of cells is the target side divided by 16 and rounded up: 15 and 16 give 1, 17
    // gives 2, 960 x 480 gives 60 x 30. The source stays 64 x 48 throughout, so its size has no
    // part in the count.
    for (const Case c : {Case{15, 15, 1, 1}, Case{16, 16, 1, 1}, Case{17, 16, 2, 1}, Case{960, 480, 60, 30}}) {
        const auto cells = shrink_to_fit(uniform(64 * 48, 9), 64, 48, c.target_width, c.target_height);
        ASSERT_TRUE(cells);
        EXPECT_EQ(cells->columns, c.columns);
        EXPECT_EQ(cells->rows, c.rows);
        EXPECT_EQ(cells->bytes.size(), std::size_t{c.columns} * c.rows * 4);
    }
}

TEST(ShrinkToFit, EmptyOrShortSourcesGiveNone) {
    const auto pixels = uniform(8 * 8, 1);
    EXPECT_FALSE(shrink_to_fit(pixels, 0, 8, 16, 16));
    EXPECT_FALSE(shrink_to_fit(pixels, 8, 0, 16, 16));
    EXPECT_FALSE(shrink_to_fit(pixels, 8, 8, 0, 16));
    EXPECT_FALSE(shrink_to_fit(pixels, 8, 8, 16, 0));
    // Eight by nine pixels need 288 bytes and the buffer holds 256, so the length is checked
    // against the stated size before any pixel is read.
    EXPECT_FALSE(shrink_to_fit(pixels, 8, 9, 16, 16));
}

TEST(ShrinkToFit, GreyDarkensToThreeQuartersWithByteThreeZero) {
    // An even picture comes through the crop and the blur unchanged, which leaves the darkening
    // alone to be seen: 200 x 3/4 = 150.
    const auto cells = shrink_to_fit(uniform(40 * 30, 200), 40, 30, 100, 50);
    ASSERT_TRUE(cells);
    for (std::size_t i = 0; i < cells->bytes.size(); ++i) EXPECT_EQ(cells->bytes[i], i % 4 == 3 ? 0 : 150) << i;
}

TEST(ShrinkToFit, OnlyTheCentredCropReachesTheCells) {
    // A 64 x 16 source shrunk to a square target keeps its middle 16 columns; the outer columns
    // are bright and must not show.
    std::vector<std::uint8_t> source(64 * 16 * 4, 0);
    for (std::size_t y = 0; y < 16; ++y) {
        for (std::size_t x = 0; x < 64; ++x) {
            // The crop keeps columns 24 to 39, as (64 - 16) / 2 = 24. The target is a single cell,
            // so even one bright column let in would add about 255 / 16 to its mean and the
            // expected 0 would fail.
            if (x < 24 || x >= 40) source[(y * 64 + x) * 4 + 1] = 255;
        }
    }
    const auto cells = shrink_to_fit(source, 64, 16, 16, 16);
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->bytes[1], 0);
}

TEST(ShrinkToFit, ThreePassesOfASevenTapBoxWithTheEndsRepeated) {
    // Sixteen cells of one source pixel each: 224 at the left end, 112 at cell 10. The values
    // follow from three passes of the box filter, the ends repeated, and the darkening.
    std::vector<std::uint8_t> source(16 * 4, 0);
    source[0] = 224;
    source[10 * 4] = 112;
    // Source and target are both 16 to 1, so nothing is cropped. At cell 0 the window holds four
    // copies of 224 and three zeros: 896 / 7 = 128 after the first pass, then about 100.6 and
    // 84.9, and three quarters of that is 63.7, expected as 64.
    const auto cells = shrink_to_fit(source, 16, 1, 256, 16);
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->columns, 16u);
    ASSERT_EQ(cells->rows, 1u);
    const std::array<int, 16> expected{64, 56, 47, 38, 28, 20, 15, 12, 10, 9, 9, 9, 8, 7, 6, 5};
    for (std::size_t c = 0; c < 16; ++c) {
        EXPECT_EQ(cells->bytes[c * 4], expected[c]) << c;
        // Byte 1 is 0 in the whole source and must stay so: each byte of a pixel is blurred apart
        // from its neighbours.
        EXPECT_EQ(cells->bytes[c * 4 + 1], 0) << c;
    }
}

TEST(WashSides, MarginsWashAndTheMiddleIsTheSource) {
    std::vector<std::uint8_t> source = uniform(640 * 480, 200);
    // A step of 97 is odd, so the altered bytes fall on all four bytes of a pixel in turn. Without
    // them the picture would be even and a middle copied from the wrong place would still compare
    // equal.
    for (std::size_t i = 0; i < source.size(); i += 97) source[i] = static_cast<std::uint8_t>(i);
    const auto wide = wash_sides(source, 640, 960, 480);
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->size(), std::size_t{960} * 480 * 4);
    // The picture starts at column (960 - 640) / 2 = 160 of each row. Its rows are compared byte
    // for byte, so byte 3 keeps its source value here, unlike in the margins.
    for (std::size_t y = 0; y < 480; y += 53) {
        EXPECT_TRUE(std::equal(source.begin() + static_cast<std::ptrdiff_t>(y * 640 * 4),
                               source.begin() + static_cast<std::ptrdiff_t>((y + 1) * 640 * 4),
                               wide->begin() + static_cast<std::ptrdiff_t>((y * 960 + 160) * 4)))
            << y;
    }
    // A target as wide as the source, or narrower, has no margins to fill and gives none.
    EXPECT_FALSE(wash_sides(source, 640, 640, 480));
    EXPECT_FALSE(wash_sides(source, 640, 600, 480));

    const auto grey = wash_sides(uniform(640 * 480, 200), 640, 960, 480);
    ASSERT_TRUE(grey);
    // Columns 0, 80 and 159 lie in the left margin; 800 is the first column after the picture and
    // 959 the last of the row. Testing both sides of each seam catches a margin that is one column
    // short.
    for (const std::size_t x : {0u, 80u, 159u, 800u, 959u}) {
        for (const std::size_t y : {0u, 240u, 479u}) {
            const std::uint8_t* at = grey->data() + (y * 960 + x) * 4;
            EXPECT_EQ((std::array<int, 4>{at[0], at[1], at[2], at[3]}), (std::array<int, 4>{150, 150, 150, 0}))
                << x << "," << y;
        }
    }
}

TEST(WashSides, MarginsSampleTheCellsStretchedOverTheWholeTarget) {
    // A 64 x 16 source bright in its first eight columns, widened to 128: eight cells (72, 64,
    // 53, 41, 29, 19, 11, 6 after the blur), so the left margin is bright and the right one dark,
    // each pixel blending the two cells around its place in the whole target.
    std::vector<std::uint8_t> source(64 * 16 * 4, 0);
    for (std::size_t y = 0; y < 16; ++y) {
        for (std::size_t x = 0; x < 8; ++x) source[(y * 64 + x) * 4] = 255;
    }
    const auto wide = wash_sides(source, 64, 128, 16);
    ASSERT_TRUE(wide);
    // A pixel's place among the cells is (x + 0.5) / 16 - 0.5. For x = 31 that is 1.47, so the
    // value is 64 - 0.47 x 11 = 58.8, rounded to 59. Columns 5 and 127 fall outside the outermost
    // cell centres and take the end cell as it is.
    for (const auto& [x, value] : {std::pair{0u, 72}, {5u, 72}, {31u, 59}, {96u, 15}, {127u, 6}}) {
        for (const std::size_t y : {0u, 15u}) {
            EXPECT_EQ((*wide)[(y * 128 + x) * 4], value) << x << "," << y;
            EXPECT_EQ((*wide)[(y * 128 + x) * 4 + 3], 0) << x << "," << y;
        }
    }
    EXPECT_EQ((*wide)[32 * 4], 255) << "the picture starts at column 32";
}

TEST(WashSides, MarginsFollowTheSourceTopToBottom) {
    std::vector<std::uint8_t> source(64 * 64 * 4, 0);
    // The lower half is 255 in every byte, so the margin has to brighten downwards. Column 4, read
    // below, lies inside the 32 columns of the left margin.
    std::fill(source.begin() + 32 * 64 * 4, source.end(), 255);
    const auto wide = wash_sides(source, 64, 128, 64);
    ASSERT_TRUE(wide);
    int previous = -1;
    for (std::size_t y = 0; y < 64; ++y) {
        const int value = (*wide)[(y * 128 + 4) * 4];
        EXPECT_GE(value, previous) << y;
        previous = value;
    }
    // The loop above would also pass on a margin of one even shade; this line demands a real
    // difference between top and bottom.
    EXPECT_LT((*wide)[(0 * 128 + 4) * 4], (*wide)[(63 * 128 + 4) * 4]);
}

// Both buffers have the full room that lay_overlay asks for. The destination is filled with 0x11
// and the overlay with 0, so a pixel left alone reads 0x11111111 and one copied by mistake reads
// 0.
class LayOverlay : public ::testing::Test {
protected:
    std::vector<std::uint8_t> overlay = std::vector<std::uint8_t>(overlay_room, 0);
    std::vector<std::uint8_t> destination = std::vector<std::uint8_t>(overlay_room, 0x11);
};

TEST_F(LayOverlay, MagentaIsSeeThroughAndEveryOtherWordIsCopied) {
    store_colour(overlay.data(), overlay_transparent);
    // This word differs from the transparent one in its top byte and is still copied, so the
    // comparison takes in all 32 bits and not just the colour.
    store_colour(overlay.data() + 4, 0xFFFF00FF);
    store_colour(overlay.data() + 8, 0x00123456);
    store_colour(overlay.data() + 40, 0x00ABCDEF);  // row 1 at an overlay pitch of 40
    ASSERT_TRUE(lay_overlay(overlay, destination, {1, 3, 2, 40, 100}).ok());
    EXPECT_EQ(load_colour(destination.data()), 0x11111111u);
    EXPECT_EQ(load_colour(destination.data() + 4), 0xFFFF00FFu);
    EXPECT_EQ(load_colour(destination.data() + 8), 0x00123456u);
    // The overlay is three pixels wide, so the fourth one must keep its old value although the
    // overlay has a plain 0 there.
    EXPECT_EQ(load_colour(destination.data() + 12), 0x11111111u);
    EXPECT_EQ(load_colour(destination.data() + 100), 0x00ABCDEFu);
}

TEST_F(LayOverlay, SizesAreCheckedAgainstTheRoom) {
    // 601 rows of 3200 bytes are 1,923,200 bytes and still fit. In the cases below, 602 rows need
    // 3200 more, and two rows at a pitch of 1,920,001 end at 1,923,201, one byte past what is
    // accepted here.
    EXPECT_TRUE(lay_overlay(overlay, destination, {1, 800, 601, 3200, 3200}).ok());
    struct Case {
        OverlayDescription d;
        std::size_t overlay_size, destination_size;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{1, 800, 602, 3200, 3200}, overlay_room, overlay_room, "an overlay past its buffer or the picture's"},
        {{1, 800, 2, 3200, 1'920'001}, overlay_room, overlay_room, "an overlay past its buffer or the picture's"},
        {{1, 0, 10, 3200, 3200}, overlay_room, overlay_room, "an overlay of no width or height"},
        {{1, 10, 0, 3200, 3200}, overlay_room, overlay_room, "an overlay of no width or height"},
        {{1, 10, 10, 40, 40}, overlay_room - 1, overlay_room, "a picture buffer shorter than its room"},
        {{1, 10, 10, 40, 40}, overlay_room, overlay_room - 1, "a picture buffer shorter than its room"},
    };
    for (const auto& c : cases) {
        // Each case sets both lengths anew, as the buffers are shared by the whole loop. A 10 x 10
        // overlay at a pitch of 40 needs just 400 bytes, yet it is refused when either buffer is
        // one byte short of the full room.
        overlay.resize(c.overlay_size);
        destination.resize(c.destination_size);
        const auto laid = lay_overlay(overlay, destination, c.d);
        ASSERT_FALSE(laid.ok()) << c.text;
        EXPECT_EQ(laid.error().text, c.text);
    }
}

}  // namespace
}  // namespace zelk::gfx
