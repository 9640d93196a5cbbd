#include <gtest/gtest.h>

#include "gfx/scaling/rescale_picture.hpp"
#include "picture_fixture.hpp"

namespace zelk::gfx::test_support {
namespace {

TEST(StretchPicture, InterpolatesAndReadsZeroPastTheCopy) {
    // 2 x 1 picture, blue bytes 0 and 100, to 4 x 2: the right neighbour of the last column lies
    // past the copy and reads 0.
    const Bytes source = {0, 10, 20, 7, 100, 30, 40, 7};
    Bytes out(4 * 2 * 4, 0xEE);
    stretch_picture(source, 2, 1, out, 4, 2);
    const int blue[] = {0, 50, 100, 50};
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 4; ++x) {
            const std::size_t at = std::size_t(row * 4 + x) * 4;
            EXPECT_EQ(out[at], blue[x]) << row << "," << x;
            EXPECT_EQ(out[at + 3], 0xEE);  // byte 3 is not written
        }
    }
    EXPECT_EQ(out[4 + 1], 20);  // green: 10 + (30 - 10) / 2
}

TEST(StretchPicture, ShrinksByWholeSteps) {
    // 4 x 2 to 2 x 1: every second column of the first row.
    Bytes source(4 * 2 * 4, 0);
    for (int i = 0; i < 8; ++i) source[std::size_t(i) * 4] = static_cast<std::uint8_t>(i * 10);
    Bytes out(2 * 4, 0);
    stretch_picture(source, 4, 2, out, 2, 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[4], 20);
}

using RescaleTest = PictureTest;

TEST_F(RescaleTest, PictureNarrowerThanTheScreenFillsTheScreen) {
    std::vector<Bytes> rows(480, Bytes(640, 4));
    put("files/r.pcx", test::pcx_8bit(640, 480, rows));
    ASSERT_TRUE(write_picture_buffer(owner, 1, 1'919'996, Bytes{0, 0, 0, 0x77}).ok());
    BufferPathSource path("files\\r.pcx", 64);
    const auto before = memory::counters().current;
    ASSERT_EQ(*rescale_picture(path, owner, window), LoadResult::Loaded);
    EXPECT_EQ(owner.picture.width, 640u);
    EXPECT_EQ(owner.room_width, 800u);
    EXPECT_EQ(owner.pitch_code, 3200);
    const std::uint32_t colour4 = owner.palette[4];
    EXPECT_EQ(pixel(0), colour4);
    EXPECT_EQ(pixel(800 * 300 + 400), colour4);
    // The last pixel's byte 3 was cleared first and is never written by the stretch.
    EXPECT_EQ(pixel(800 * 600 - 1) >> 24, 0u);
    EXPECT_EQ(memory::counters().current, before);
    EXPECT_EQ(owner.rescale_list.read()->size, 0u);
}

TEST_F(RescaleTest, SameWidthIsNotRescaledAndRefusals) {
    window.screen.width = 640;
    window.screen.height = 480;
    put("w.pcx", test::pcx_8bit(640, 400, std::vector<Bytes>(400, Bytes(640, 1))));
    BufferPathSource same("w.pcx", 16);
    const auto kept = rescale_picture(same, owner, window);
    ASSERT_TRUE(kept.ok()) << kept.error().text;
    ASSERT_EQ(*kept, LoadResult::Loaded);
    EXPECT_EQ(pixel(640 * 400), 0u);  // nothing below the picture: cleared, not stretched

    BufferPathSource missing("gone.pcx", 16);
    EXPECT_EQ(*rescale_picture(missing, owner, window), LoadResult::NotLoaded);

    // A screen of no height still has the picture's width: nothing to do.
    window.screen.height = 0;
    EXPECT_EQ(*rescale_picture(same, owner, window), LoadResult::Loaded);
    window.screen.width = 0;
    EXPECT_EQ(rescale_picture(same, owner, window).error().text, "a picture without width or height to rescale");

    owner.picture_buffer = 2;
    owner.buffers[1].bytes.emplace(1000, 0);
    EXPECT_EQ(rescale_picture(same, owner, window).error().text, "a picture buffer shorter than a screen");
    owner.picture_buffer = 0;
    EXPECT_EQ(rescale_picture(same, owner, window).error().text, "no picture buffer");
}

}  // namespace
}  // namespace zelk::gfx::test_support
