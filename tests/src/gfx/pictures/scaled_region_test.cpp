// Scaled regions of the locked screen, and the loading overlay over the picture buffers.
#include <gtest/gtest.h>

#include "gfx/scaling/loading_overlay.hpp"
#include "gfx/scaling/scaled_region.hpp"
#include "screen_fixture.hpp"
#include "zelk/platform/pool/data_parallel.hpp"

namespace zelk::gfx::test_support {
namespace {

using ScaledRegionTest = ScreenTest;

// Checks the stretch of one region of the locked screen onto another, and the overlay that
// loading() lays over a picture buffer. The region tests fill a small screen, call scaled_region
// with a source and a destination given as x, y, width and height, and read the words back; source
// and destination lie in the same pixels. Refusals have no return value to test, so they show as
// an unchanged screen. The overlay tests work on the owner's picture buffers and do read the
// returned status.
TEST_F(ScaledRegionTest, OnePixelFillsTheDestination) {
    screen(8, 8, 32, {0x00102030});
    store_colour(reinterpret_cast<std::uint8_t*>(pixels->words.data()), 0x7F405060);
    scaled_region(owner.surface.lock, owner.surface.clip, {0, 0, 1, 1}, {2, 3, 5, 4});
    for (std::size_t y = 0; y < 8; ++y) {
        for (std::size_t x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 7 && y >= 3 && y < 7;
            // The destination covers columns 2 to 6 and rows 3 to 6. The source pixel keeps its
            // top byte 0x7F, but the copies are written with a top byte of zero.
            const std::uint32_t want = (x == 0 && y == 0) ? 0x7F405060u : inside ? 0x00405060u : 0x00102030u;
            EXPECT_EQ(screen_word(y * 8 + x), want) << x << "," << y;
        }
    }
}

TEST_F(ScaledRegionTest, OwnSizeIsExactAndHalfwayBlends) {
    std::vector<std::uint32_t> words;
    // The largest factor is 15, and 15 * 0x11 = 0xFF, so no channel carries into the next and the
    // words differ from one another.
    for (std::uint32_t k = 0; k < 16; ++k) words.push_back(k * 0x00050911u);
    screen(4, 4, 32, words);
    scaled_region(owner.surface.lock, owner.surface.clip, {0, 0, 4, 4}, {0, 0, 4, 4});
    for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(screen_word(k), words[k]) << k;

    // Two pixels of blue 0 and 100 stretched to four: 0, 25, 75, 100.
    screen(4, 2, 32, {0, 100, 0, 0, 0, 0, 0, 0});
    // The results fit sampling at pixel centres: column 1 falls at 1.5 * 0.5 - 0.5 = 0.25, which
    // gives 25. The last column falls at 1.25 and is held at the source's edge, so it gives 100
    // and does not blend with the 0 beside it.
    scaled_region(owner.surface.lock, owner.surface.clip, {0, 0, 2, 1}, {0, 1, 4, 1});
    EXPECT_EQ(screen_word(4), 0u);
    EXPECT_EQ(screen_word(5), 25u);
    EXPECT_EQ(screen_word(6), 75u);
    EXPECT_EQ(screen_word(7), 100u);
}

TEST_F(ScaledRegionTest, TheRowsComeOutTheSameOnOneWorkerAndOnEight) {
    // A stretch whose every row blends differently, drawn with the pool at one thread and at
    // eight: the rows are the pool's jobs, and no job may see another's output.
    std::vector<std::uint32_t> words;
    for (std::uint32_t k = 0; k < 7 * 5; ++k) words.push_back(k * 0x01030507u + 0x00402010u);
    // The worker count belongs to the whole process and is put back after the loop.
    const std::size_t threads_before = pool::worker_count();
    std::vector<pool::PoolWords> drawn;
    for (const std::size_t threads : {std::size_t{1}, std::size_t{8}}) {
        pool::set_worker_count(threads);
        // The screen is rebuilt on both passes so that they start from the same pixels. The source
        // is rows 0 to 4 and the destination starts at row 5, so the stretch does not read what it
        // writes.
        screen(64, 48, 32, words);
        scaled_region(owner.surface.lock, owner.surface.clip, {0, 0, 7, 5}, {1, 5, 61, 41});
        drawn.push_back(pixels->words);
    }
    pool::set_worker_count(threads_before);
    EXPECT_EQ(drawn[0], drawn[1]);
    screen(64, 48, 32, words);
    EXPECT_NE(drawn[0], pixels->words);  // the stretch drew something
}

TEST_F(ScaledRegionTest, SixteenBitPixelsWidenAndPackAgain) {
    screen(2, 2, 16, {0xF81F, 0x07E0, 0, 0});
    // At its own size full red, green and blue must survive widening to eight bits and packing
    // again without loss.
    scaled_region(owner.surface.lock, owner.surface.clip, {0, 0, 2, 1}, {0, 1, 2, 1});
    EXPECT_EQ(screen_word(2), 0xF81Fu);
    EXPECT_EQ(screen_word(3), 0x07E0u);
}

TEST_F(ScaledRegionTest, RefusedRegionsDrawNothing) {
    struct Case {
        std::uint32_t bits;
        std::uint32_t picture_buffer_flag;
        Region source, destination;
    };
    const std::vector<Case> cases = {
        {32, 0, {0, 0, 2, 2}, {3, 0, 2, 2}},   // right edge one past the clip
        {32, 0, {0, 0, 2, 2}, {0, 3, 2, 2}},   // bottom edge one past the clip
        {32, 0, {-1, 0, 2, 2}, {0, 0, 2, 2}},  // negative corner
        {32, 0, {0, 0, 0, 2}, {0, 0, 2, 2}},   // empty source
        {32, 0, {0, 0, 2, 9}, {0, 0, 2, 2}},   // source rows past the screen
        {32, 1, {0, 0, 1, 1}, {0, 0, 2, 2}},   // the picture buffer's lock
        {8, 0, {0, 0, 1, 1}, {0, 0, 2, 2}},    // another depth
    };
    for (const auto& c : cases) {
        screen(4, 4, 32, {0x11, 0x22, 0x33});
        const pool::PoolWords before = pixels->words;
        // The lock is changed in a copy, so the depth or flag of one case does not reach the
        // owner.
        SurfaceLock lock = owner.surface.lock;
        lock.bits = c.bits;
        lock.picture_buffer_flag = c.picture_buffer_flag;
        // In the last two cases both regions fit the 4 x 4 screen, so just the flag or the depth
        // can be the reason for refusing.
        scaled_region(lock, owner.surface.clip, c.source, c.destination);
        EXPECT_EQ(pixels->words, before);
    }
}

class LoadingTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        // The overlay lies in buffers[1], which must have its bytes before loading() can use it.
        owner.buffers[1].bytes.emplace(overlay_room, 0);
    }
};

TEST_F(LoadingTest, TheOverlayIsLaidOverTheDestinationBuffer) {
    store_colour(owner.buffers[1].bytes->data(), 0x00FF00FF);
    store_colour(owner.buffers[1].bytes->data() + 4, 0x00123456);
    ASSERT_TRUE(write_picture_buffer(owner, 1, 0, Bytes{1, 1, 1, 1}).ok());
    const auto before = owner.buffers[1].generation.load();
    ASSERT_TRUE(loading(owner, {1, 2, 1, 8, 8}).ok());
    // Magenta in the overlay is see-through, so pixel 0 keeps the destination's bytes, while pixel
    // 1 takes the overlay's colour.
    EXPECT_EQ(pixel(0), 0x01010101u);
    EXPECT_EQ(pixel(1), 0x00123456u);
    EXPECT_EQ(owner.buffers[1].generation.load(), before + 1);
}

TEST_F(LoadingTest, BuffersAreCheckedFirst) {
    // Buffer numbers count from one: 2 is buffers[1], the overlay itself, which cannot also be the
    // destination; 3 is buffers[2], and 4 names none.
    EXPECT_EQ(loading(owner, {2, 1, 1, 4, 4}).error().text, "a table reached again inside its own step");
    EXPECT_EQ(loading(owner, {4, 1, 1, 4, 4}).error().text, "no picture buffer");
    EXPECT_EQ(loading(owner, {3, 1, 1, 4, 4}).error().text, owner.buffers[2].missing);
    // The overlay is taken away last, because the calls before it test the destination while the
    // overlay is present.
    owner.buffers[1].bytes.reset();
    EXPECT_EQ(loading(owner, {1, 1, 1, 4, 4}).error().text, owner.buffers[1].missing);
}

}  // namespace
}  // namespace zelk::gfx::test_support
