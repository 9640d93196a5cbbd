/*
 * Tests the two halves of showing a film picture: turning YUV planes into 0x00RRGGBB pixels, and
 * stretching those pixels over a locked screen. The conversion tests need only planes in memory.
 * The drawing tests first lock a filled screen into the fixture's owner, draw, and read the bytes
 * back through the owner's lock, so the fill value shows what was left untouched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draw_calls/frame_record/locked_pixels.hpp"
#include "gfx/owner.hpp"
#include "shell/film/film_picture.hpp"
#include "zelk/test/locked_screen.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::gfx {
namespace {

// A picture whose three planes are filled with one value each, at full size (divisors 1).
struct FlatYuv {
    std::vector<std::uint8_t> y, u, v;
    // The row length equals the picture's width for all three planes, which holds only because the
    // divisors are 1.
    YuvPicture picture(std::uint32_t width, std::uint32_t height) const {
        return {{y, width}, {u, width}, {v, width}, width, height, 1, 1};
    }
};

// The count is samples per plane, so it has to be width times height for the planes to cover the
// picture.
FlatYuv flat_yuv(std::size_t count, std::uint8_t y, std::uint8_t u, std::uint8_t v) {
    return {std::vector<std::uint8_t>(count, y), std::vector<std::uint8_t>(count, u),
            std::vector<std::uint8_t>(count, v)};
}

TEST(FilmPictureConversion, StudioRangeEndsAndPrimaries) {
    struct Case {
        std::uint8_t y, u, v;
        std::uint32_t rgb;
    };
    // Luma 16 to 235 spreads over 0 to 255: 126 gives (126 - 16) * 255 / 219, about 128, or 0x80.
    // The last two rows lie outside the studio range, where channels that leave 0 to 255 are
    // clamped: all zeros leaves only green, at 0x87.
    const Case cases[] = {
        {16, 128, 128, 0x00000000}, {235, 128, 128, 0x00FFFFFF}, {126, 128, 128, 0x00808080},
        {82, 90, 240, 0x00FF0100},  {145, 54, 34, 0x0000FF01},   {41, 240, 110, 0x000000FF},
        {0, 0, 0, 0x00008700},      {255, 255, 255, 0x00FF7DFF},
    };
    for (const Case& c : cases) {
        const FlatYuv planes = flat_yuv(1, c.y, c.u, c.v);
        EXPECT_EQ(convert_yuv_picture(planes.picture(1, 1)), std::vector<std::uint32_t>{c.rgb})
            << int(c.y) << " " << int(c.u) << " " << int(c.v);
    }
}

TEST(FilmPictureConversion, SubsampledChromaAndShortPlanesReadNeutral) {
    // 4 x 2 luma, 2 x 1 chroma at divisors 2 and 2; the red-difference plane holds only its first
    // sample, so the right half keeps its brightness without colour.
    const std::vector<std::uint8_t> y(8, 126), u{128, 128}, v{240};
    // Columns 0 and 1 share chroma sample 0, columns 2 and 3 share sample 1, and both rows use the
    // single chroma row. That is why pixels 0, 1, 4 and 5 are red and the others fall back to the
    // neutral 128.
    const YuvPicture picture{{y, 4}, {u, 2}, {v, 2}, 4, 2, 2, 2};
    const std::vector<std::uint32_t> pixels = convert_yuv_picture(picture);
    ASSERT_EQ(pixels.size(), 8u);
    for (std::size_t i : {0u, 1u, 4u, 5u}) EXPECT_EQ(pixels[i], 0x00FF2580u) << i;  // reddened
    for (std::size_t i : {2u, 3u, 6u, 7u}) EXPECT_EQ(pixels[i], 0x00808080u) << i;  // grey

    // A short luma plane reads as 0 (black at neutral colour).
    const std::vector<std::uint8_t> short_y{235};
    const std::vector<std::uint8_t> neutral(2, 128);
    const YuvPicture cut{{short_y, 2}, {neutral, 2}, {neutral, 2}, 2, 1, 1, 1};
    EXPECT_EQ(convert_yuv_picture(cut), (std::vector<std::uint32_t>{0x00FFFFFF, 0}));

    // One zero side is enough for an empty result, even with a height of 5.
    EXPECT_TRUE(convert_yuv_picture(YuvPicture{{}, {}, {}, 0, 5, 2, 2}).empty());
}

class FilmPictureDrawing : public ::testing::Test {
protected:
    // The registration is kept under a handle outside the fixture, so it is cleared here before
    // the next test locks its own screen.
    void TearDown() override { register_locked_pixels(screen_pixels_handle, nullptr); }

    // The screen at 4 bytes a pixel with 0x00RRGGBB masks, or 16-bit with RGB565 masks.
    static shell::ScreenDescription screen_masks(std::uint32_t bits) {
        // The masks are listed blue, green, red. Any depth other than 16 gets the 32-bit set.
        shell::ScreenDescription screen;
        if (bits == 16)
            screen.masks = {0x001F, 0x07E0, 0xF800, 0};
        else
            screen.masks = {0x0000FF, 0x00FF00, 0xFF0000, 0};
        return screen;
    }

    std::uint32_t pixel_at(std::uint32_t x, std::uint32_t y, std::uint32_t bytes) const {
        const std::vector<std::uint8_t> row =
            read_surface_row(surface_view_of(owner.surface.lock), y, x * bytes, bytes, "a test pixel").value();
        std::uint32_t value = 0;
        // Puts the bytes together lowest first, so 0x00 then 0xF8 reads as 0xF800.
        for (std::uint32_t b = 0; b < bytes; ++b) value |= std::uint32_t{row[b]} << (8 * b);
        return value;
    }

    GfxOwner owner;
    SharedPixels pixels;
};

// Each pixel names its own place: row << 12 | column.
FilmPicture numbered_picture(std::uint32_t width, std::uint32_t height) {
    // The column has 12 bits, so widths up to 4096 stay distinct. At 352 x 240 the last pixel is
    // 239 << 12 | 351 = 0xEF15F, which fits the 24 colour bits.
    FilmPicture picture{false, {}, width, height};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) picture.pixels.push_back(y << 12 | x);
    return picture;
}

TEST_F(FilmPictureDrawing, StretchesOverTheWholeScreenByNearestSample) {
    pixels = test::lock_filled_screen(owner, 640, 480, 32, 0xDEADBEEF);
    // Set by hand, so that the zero after the call shows that drawing released the lock.
    owner.surface.locked = 1;
    draw_film_picture(numbered_picture(352, 240), screen_masks(32), owner);
    EXPECT_EQ(owner.surface.locked, 0);
    struct Place {
        std::uint32_t sx, sy, row, column;
    };
    // The source row is sy * 240 / 480 and the column sx * 352 / 640, both rounded down: 479 gives
    // 239 and 639 gives 351, so the last screen pixel stays inside the picture.
    for (const Place& p : {Place{0, 0, 0, 0}, Place{0, 1, 0, 0}, Place{0, 479, 239, 0},
                           Place{639, 0, 0, 351}, Place{320, 240, 120, 176}, Place{639, 479, 239, 351}}) {
        const std::uint32_t expected = p.row << 12 | p.column;
        // The numbered pixel passes through the 8-bit masks channel by channel unchanged.
        EXPECT_EQ(pixel_at(p.sx, p.sy, 4), expected) << p.sx << "," << p.sy;
    }
}

TEST_F(FilmPictureDrawing, SixteenBitScreensPackTheChannelsByTheirMasks) {
    pixels = test::lock_filled_screen(owner, 3, 1, 16, 0x1234);
    FilmPicture picture{false, {0x00FF0000, 0x0000FF00, 0x00808080}, 3, 1};
    draw_film_picture(picture, screen_masks(16), owner);
    EXPECT_EQ(pixel_at(0, 0, 2), 0xF800u);
    EXPECT_EQ(pixel_at(1, 0, 2), 0x07E0u);
    // Each channel keeps its top bits: 0x80 is 128, which becomes 16 in five bits and 32 in six.
    EXPECT_EQ(pixel_at(2, 0, 2), (16u << 11) | (32u << 5) | 16u);
}

TEST_F(FilmPictureDrawing, OtherPixelSizesAndEmptyPicturesDrawNothing) {
    // Neither size is drawn, yet the lock must still be released. The fill repeats one byte, so
    // the whole buffer can be checked without regard to pixel size.
    for (std::uint32_t bits : {8u, 24u}) {
        pixels = test::lock_filled_screen(owner, 2, 2, bits, 0x5A5A5A);
        owner.surface.locked = 1;
        draw_film_picture(numbered_picture(2, 2), screen_masks(32), owner);
        EXPECT_EQ(owner.surface.locked, 0);
        const std::vector<std::uint8_t> bytes =
            pool::read_lent_bytes(*pixels, 0, pixels->length, "a test screen").value();
        for (std::uint8_t byte : bytes) EXPECT_EQ(byte, 0x5A) << bits;
    }
    pixels = test::lock_filled_screen(owner, 2, 2, 32, 0x5A5A5A5A);
    draw_film_picture(FilmPicture{true, {}, 0, 0}, screen_masks(32), owner);
    draw_film_picture(FilmPicture{false, {}, 0, 2}, screen_masks(32), owner);
    EXPECT_EQ(pixel_at(1, 1, 4), 0x5A5A5A5Au);
}

TEST_F(FilmPictureDrawing, ARefusedRowWriteEndsTheProgram) {
    // The screen's pixels hold two of its four rows.
    pixels = test::lock_filled_screen(owner, 4, 4, 32, 0, 32);
    test::ProgramLog log;
    // The draw runs in a child process, so its exit leaves this test running to read the log.
    EXPECT_EXIT(draw_film_picture(numbered_picture(4, 4), screen_masks(32), owner),
                ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(log.last(), "standalone: ending: gfx::play_film refused: past the end of a field");
}

}  // namespace
}  // namespace zelk::gfx
