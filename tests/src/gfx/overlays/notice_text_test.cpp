/*
 * Lays small hand-made pictures on locked screens and compares the resulting pixels with worked
 * values. The first tests pin down the brightness and blending arithmetic, and later ones use the
 * same blend to state what the whole drawing should give. Four-byte screens get filtering,
 * intensity and partial coverage, while two-byte screens get plain copying or darkening. The
 * remaining cases cover clipping, targets that must stay untouched, and quads still waiting to be
 * drawn. Several screens start as 0xA5FF00FF, the untouched canvas word, because blending onto it
 * leaves the coverage readable in the top byte.
 */
#include "gfx/notices/notice_text.hpp"

#include <gtest/gtest.h>

#include "render/quads/quads.hpp"
#include "render/quads/switches.hpp"
#include "surface_fixture.hpp"

namespace zelk::gfx {
namespace {

using test_support::LockedScreen;

// A width x height picture of 4-byte pixels, pixel k holding words[k % size].
NoticePicture picture_32(std::int32_t width, std::int32_t height, const std::vector<std::uint32_t>& words) {
    // The words are repeated to fill the picture, so the list must not be empty: its size is the
    // divisor below. Bytes go in lowest first.
    NoticePicture picture{{}, 4, width, height, notice_key_32};
    for (std::int32_t k = 0; k < width * height; ++k) {
        const std::uint32_t w = words[static_cast<std::size_t>(k) % words.size()];
        for (int b = 0; b < 4; ++b) picture.pixels.push_back(static_cast<std::uint8_t>(w >> (8 * b)));
    }
    return picture;
}

// The two-byte counterpart of picture_32: the low 16 bits of each word are kept, low byte first.
NoticePicture picture_16(std::int32_t width, std::int32_t height, const std::vector<std::uint32_t>& words) {
    NoticePicture picture{{}, 2, width, height, notice_key_16};
    for (std::int32_t k = 0; k < width * height; ++k) {
        const std::uint32_t w = words[static_cast<std::size_t>(k) % words.size()];
        picture.pixels.push_back(static_cast<std::uint8_t>(w));
        picture.pixels.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return picture;
}

NoticeScreen size_of(const LockedScreen& screen) {
    return {static_cast<std::int32_t>(screen.width), static_cast<std::int32_t>(screen.height)};
}

// Brightness is the sum of the three channels over 3 x 255 = 765, so 0x808080 gives 384 / 765. A
// 5-6-5 pixel is widened first: in 0x8410, red 16 becomes 16 x 8 + 16 / 4 = 132 and green 32
// becomes 32 x 4 + 32 / 16 = 130.
TEST(NoticeText, BrightnessOfPicturePixels) {
    const NoticePicture wide = picture_32(4, 1, {0x00FFFFFF, 0x00808080, notice_key_32, 0x00300000});
    const NoticePicture narrow = picture_16(4, 1, {0xFFFF, 0x8410, notice_key_16, 0x7BEF});
    struct Case {
        const NoticePicture* picture;
        std::int64_t column, row;
        float brightness;
    };
    const Case cases[] = {
        {&wide, 0, 0, 1.0f},
        {&wide, 1, 0, 384.0f / 765.0f},
        {&wide, 2, 0, 0.0f},  // the key colour
        {&wide, 3, 0, 48.0f / 765.0f},
        {&wide, 4, 0, 0.0f},  // outside
        {&wide, -1, 0, 0.0f},
        {&wide, 0, 1, 0.0f},
        {&narrow, 0, 0, 1.0f},
        {&narrow, 1, 0, (132.0f + 130.0f + 132.0f) / 765.0f},  // 5-6-5 widened by its top bits
        {&narrow, 2, 0, 0.0f},
        {&narrow, 3, 0, (123.0f + 125.0f + 123.0f) / 765.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(notice_brightness(*c.picture, c.column, c.row), c.brightness) << c.column;
    }
    // Pixels past the picture's bytes read as outside.
    NoticePicture short_bytes = wide;
    // Six bytes hold pixel 0 and only half of pixel 1. Column 1 is still within the width, so it
    // is the byte count that must rule it out.
    short_bytes.pixels.resize(6);
    EXPECT_EQ(notice_brightness(short_bytes, 1, 0), 0.0f);
}

// Each channel becomes (colour x alpha + old x (255 - alpha) + 127) / 255, rounded down. In the
// last case red is (64 x 77 + 16 x 178 + 127) / 255 = 30, or 0x1E. The untouched canvas word is
// not mixed in: the colour is stored as it is with alpha 100 = 0x64 on top, but with a zero top
// byte at alpha 255.
TEST(NoticeText, BlendingIntoTheScreen) {
    struct Case {
        std::uint32_t old, colour, alpha, blended;
    };
    const Case cases[] = {
        {0x12345678, 0x00ABCDEF, 255, 0x00ABCDEF}, {0xA5FF00FF, 0x00ABCDEF, 255, 0x00ABCDEF},
        {0xA5FF00FF, 0x00ABCDEF, 100, 0x64ABCDEF},  // the untouched canvas keeps the coverage
        {0x00000000, 0x00FFFFFF, 128, 0x00808080},  // (255 x 128 + 127) / 255 = 128
        {0xFF0000FF, 0x00000000, 1, 0x000000FE},    // the old top byte goes
        {0x00102030, 0x00405060, 77, 0x001E2E3E},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blend_notice_pixel(c.old, c.colour, c.alpha), c.blended) << std::hex << c.old;
}

// With equal scales of 1 and whole positions, each screen pixel's centre meets the centre of one
// picture pixel, so filtering changes nothing and the intensity is the alpha. Intensity 0 must
// leave the screen as it was.
TEST(NoticeText, AtScaleOneEachPixelIsCopiedWithTheIntensity) {
    const NoticePicture picture = picture_32(3, 2, {0x00102030, 0x00FFFFFF, 0x00000000, 0x00405060});
    for (const std::uint8_t intensity : {0, 77, 255}) {
        LockedScreen screen(8, 6, 32, 0x00808080);
        notice_text(size_of(screen), *screen.owner, picture, {2, 1, 1, 1}, {2, 1, 3, 2}, intensity,
                    NoticeMode::Colour);
        for (std::uint32_t y = 0; y < 6; ++y) {
            for (std::uint32_t x = 0; x < 8; ++x) {
                std::uint32_t want = 0x00808080;
                if (x >= 2 && x < 5 && y >= 1 && y < 3 && intensity != 0) {
                    // The unsigned subtractions cannot wrap, since this runs only inside the
                    // notice's rectangle.
                    const auto shown = notice_pixel(picture, x - 2, y - 1);
                    want = blend_notice_pixel(0x00808080, *shown, intensity);
                }
                ASSERT_EQ(screen.at(x, y), want) << x << "," << y << " at " << int(intensity);
            }
        }
    }
}

TEST(NoticeText, KeyPixelsAreTransparent) {
    const NoticePicture picture = picture_32(2, 1, {notice_key_32, 0x00FFFFFF});
    LockedScreen screen(2, 1, 32, 0x00123456);
    notice_text(size_of(screen), *screen.owner, picture, {0, 0, 1, 1}, {0, 0, 2, 1}, 255, NoticeMode::Colour);
    EXPECT_EQ(screen.at(0, 0), 0x00123456u);
    EXPECT_EQ(screen.at(1, 0), 0x00FFFFFFu);
}

TEST(NoticeText, AShrunkPictureIsSampledFourTimesAPixel) {
    // Only the top-left pixel of a 4 x 4 picture shows. Put at a quarter of its size on one screen
    // pixel, the sample at (-s, -t) covers it a quarter; a single centre sample would miss it.
    std::vector<std::uint32_t> words(16, notice_key_32);
    words[0] = 0x00FFFFFF;
    const NoticePicture picture = picture_32(4, 4, words);
    // The pixel's centre falls on picture point (2, 2). The sample at (1, 1) lies midway between
    // the centres of pixels 0 and 1 both ways, so pixel 0 weighs 0.5 x 0.5 = 0.25. Coverage ends
    // up in the top byte, and the colour stays pure white because key pixels add none of theirs.
    LockedScreen screen(1, 1, 32, 0xA5FF00FF);
    notice_text(size_of(screen), *screen.owner, picture, {0, 0, 0.25f, 0.25f}, {0, 0, 1, 1}, 255,
                NoticeMode::Colour);
    EXPECT_EQ(screen.at(0, 0), 0x10FFFFFFu);  // alpha round(0.25 / 4 x 255) = 16
}

TEST(NoticeText, AtHalfScaleABlockOfFourIsAveraged) {
    // Columns alternate white and black; rows alternate too, so every 2 x 2 block is half white.
    std::vector<std::uint32_t> words;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) words.push_back((row + column) % 2 ? 0x00FFFFFF : 0);
    const NoticePicture picture = picture_32(4, 4, words);
    // Two white and two black samples average 127.5, which comes out as 128, or 0x80.
    LockedScreen screen(2, 2, 32, 0x00000000);
    notice_text(size_of(screen), *screen.owner, picture, {0, 0, 0.5f, 0.5f}, {0, 0, 2, 2}, 255,
                NoticeMode::Colour);
    // The four samples of each pixel fall on the centres of its block's pixels.
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 2; ++x) EXPECT_EQ(screen.at(x, y), 0x00808080u) << x << "," << y;
}

TEST(NoticeText, AnEnlargedPictureIsFilteredBetweenItsPixels) {
    // A 1 x 1 white picture at scale 2 on 2 x 2 pixels: each centre point lies a quarter pixel
    // from the picture's middle, so each pixel is 0.75 x 0.75 covered.
    const NoticePicture picture = picture_32(1, 1, {0x00FFFFFF});
    // Screen centre 0.5 is picture point 0.25, and the only picture pixel has its centre at 0.5,
    // hence the weight 1 - 0.25 = 0.75 each way. The rest of the weight falls outside the picture
    // and counts as transparent.
    LockedScreen screen(2, 2, 32, 0xA5FF00FF);
    notice_text(size_of(screen), *screen.owner, picture, {0, 0, 2, 2}, {0, 0, 2, 2}, 255, NoticeMode::Colour);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 2; ++x) EXPECT_EQ(screen.at(x, y), 0x8FFFFFFFu);  // round(0.5625 x 255)
}

// From (-2, -1) only picture columns 2 to 5 and rows 1 and 2 reach the 4 x 2 screen. The second
// notice spans columns -10 to -5, so nothing of it may appear, not even through a negative start
// wrapping round.
TEST(NoticeText, OnlyTheOnScreenPartIsDrawn) {
    const NoticePicture picture = picture_32(6, 3, {0x00FFFFFF});
    LockedScreen screen(4, 2, 32, 0);
    notice_text(size_of(screen), *screen.owner, picture, {-2, -1, 1, 1}, {-2, -1, 6, 3}, 255,
                NoticeMode::Colour);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(screen.at(x, y), 0x00FFFFFFu) << x << "," << y;
    LockedScreen left(4, 2, 32, 0);
    notice_text(size_of(left), *left.owner, picture, {-10, 0, 1, 1}, {-10, 0, 6, 3}, 255, NoticeMode::Colour);
    for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(left.at(x, 0), 0u);
}

// The picture's colours are not shown in this mode. Brightness times 255 becomes the alpha of
// black, so white blackens fully and the key colour, with brightness 0, changes nothing. For the
// grey, (255 x 127 + 127) / 255 gives 127, or 0x7F.
TEST(NoticeText, DarkModeShadesByBrightness) {
    const NoticePicture picture = picture_32(3, 1, {0x00FFFFFF, 0x00808080, notice_key_32});
    LockedScreen screen(3, 1, 32, 0x00FFFFFF);
    notice_text(size_of(screen), *screen.owner, picture, {0, 0, 1, 1}, {0, 0, 3, 1}, 255, NoticeMode::Dark);
    EXPECT_EQ(screen.at(0, 0), 0x00000000u);
    // Brightness 384 / 765: alpha 128, black blended over white.
    EXPECT_EQ(screen.at(1, 0), 0x007F7F7Fu);
    EXPECT_EQ(screen.at(2, 0), 0x00FFFFFFu);
}

// The low intensity of 9 must have no effect at this depth: pixels are copied whole. Dark mode
// does not shade either; it writes 0 or leaves the pixel, and the two greys, 394 / 765 and 371 /
// 765, sit just either side of one half.
TEST(NoticeText, TwoByteScreensCopyOrDarkenWithoutFiltering) {
    const NoticePicture picture = picture_16(4, 1, {0xFFFF, 0x8410, notice_key_16, 0x7BEF});
    LockedScreen dark(4, 1, 16, 0x1234);
    notice_text(size_of(dark), *dark.owner, picture, {0, 0, 1, 1}, {0, 0, 4, 1}, 9, NoticeMode::Dark);
    EXPECT_EQ(dark.at(0, 0), 0u);
    EXPECT_EQ(dark.at(1, 0), 0u);  // brightness 0.515
    EXPECT_EQ(dark.at(2, 0), 0x1234u);
    EXPECT_EQ(dark.at(3, 0), 0x1234u);  // brightness 0.485
    LockedScreen colour(4, 1, 16, 0x1234);
    notice_text(size_of(colour), *colour.owner, picture, {0, 0, 1, 1}, {0, 0, 4, 1}, 9, NoticeMode::Colour);
    EXPECT_EQ(colour.at(0, 0), 0xFFFFu);
    EXPECT_EQ(colour.at(1, 0), 0x8410u);
    EXPECT_EQ(colour.at(2, 0), 0x1234u);
    EXPECT_EQ(colour.at(3, 0), 0x7BEFu);
    // At half scale the pixel centre lands on every second picture column.
    const NoticePicture tall = picture_16(4, 2, {0xFFFF, 0x8410, notice_key_16, 0x7BEF});
    // Centres 0.5 and 1.5 divided by 0.5 give columns 1 and 3. The row centre likewise gives row
    // 1, which is why this picture needs a second row.
    LockedScreen half(2, 1, 16, 0x1234);
    notice_text(size_of(half), *half.owner, tall, {0, 0, 0.5f, 0.5f}, {0, 0, 2, 1}, 9, NoticeMode::Colour);
    EXPECT_EQ(half.at(0, 0), 0x8410u);
    EXPECT_EQ(half.at(1, 0), 0x7BEFu);
}

// Each case spoils one field of an otherwise usable lock, so that field alone must stop the
// drawing.
TEST(NoticeText, OtherTargetsAreLeftAlone) {
    const NoticePicture picture = picture_32(2, 2, {0x00FFFFFF});
    struct Case {
        const char* what;
        void (*change)(SurfaceLock&);
    };
    const Case cases[] = {
        {"the picture buffer", [](SurfaceLock& lock) { lock.picture_buffer_flag = 1; }},
        {"no locked pixels", [](SurfaceLock& lock) { lock.pixels_handle = 0; }},
        {"three bytes a pixel", [](SurfaceLock& lock) { lock.bytes_per_pixel = 3; }},
        {"no pitch", [](SurfaceLock& lock) { lock.stride = 0; }},
    };
    for (const Case& c : cases) {
        LockedScreen screen(2, 2, 32, 1);
        // The lock is changed after the screen is built. Reading back still works because the
        // fixture goes through its own pixels and sizes, not the lock.
        c.change(screen.owner->surface.lock);
        notice_text(size_of(screen), *screen.owner, picture, {0, 0, 1, 1}, {0, 0, 2, 2}, 255,
                    NoticeMode::Colour);
        EXPECT_EQ(screen.at(0, 0), 1u) << c.what;
    }
}

// The third row would start at byte 16, just past the 16 lent. Only the second row is read back,
// since the third has no bytes to read.
TEST(NoticeText, RowsPastThePixelsAreSkipped) {
    const NoticePicture picture = picture_32(2, 3, {0x00FFFFFF});
    LockedScreen screen(2, 3, 32, 0, 2 * 4 * 2);  // pixels for two of the three rows
    notice_text(size_of(screen), *screen.owner, picture, {0, 0, 1, 1}, {0, 0, 2, 3}, 255, NoticeMode::Colour);
    EXPECT_EQ(screen.at(1, 1), 0x00FFFFFFu);
}

TEST(NoticeText, QuadsPendingUnderTheNoticeAreKept) {
    // A red row drawn as a quad is still pending when the notice is put over its middle.
    const test_support::QuadsForced forced;
    LockedScreen screen(4, 2, 32, 0);
    // The hook has to be in place before the notice writes, so that the waiting quad reaches the
    // pixels first. Half-covering white over red gives 0xFF8080; over the bare screen it would
    // give 0x808080, and the red ends would also show a lost quad.
    screen.pixels->write_hook = draw2d::gather_before_write;
    ASSERT_TRUE(draw2d::surface_quads({{0, 0, 4, 1}}, 0x00FF0000, 16));
    const NoticePicture picture = picture_32(2, 1, {0x00FFFFFF});
    notice_text(size_of(screen), *screen.owner, picture, {1, 0, 1, 1}, {1, 0, 2, 1}, 128, NoticeMode::Colour);
    const std::uint32_t over_red = blend_notice_pixel(0x00FF0000, 0x00FFFFFF, 128);
    const std::uint32_t row[] = {0x00FF0000, over_red, over_red, 0x00FF0000};
    for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(screen.at(x, 0), row[x]) << x;
}

}  // namespace
}  // namespace zelk::gfx
