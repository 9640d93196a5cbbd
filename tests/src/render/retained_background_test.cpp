// The retained background: takes against what a backend last showed, a pending picture buffer
// that outlives its slot, the rescaled picture's conditions, and the washed picture's cache.
#include <gtest/gtest.h>

#include "render/background/pending_background.hpp"
#include "render/background/wash_source.hpp"
#include "render/frame_flags.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::render::background {
namespace {

// Follows a background picture from the moment it is set until a backend takes it. A set leaves a
// slot or a shared picture pending; take_background uses it up, compares it with the state of the
// last take and hands over bytes only when the picture is new or the take is forced. Freeing a
// slot turns its pending picture into kept bytes, and show_rescaled sets a pending picture only
// when its conditions hold. The pending picture, the frame flags and the wash source are shared by
// the process, so tests clear them.
constexpr std::uint64_t screen_bytes = 4 * 4 * 4;  // a 4 x 4 screen

class BackgroundTest : public ::testing::Test {
  protected:
    test::DrawScene scene{4, 4};
    // Bound to the scene's frame, so it must stay declared after the scene: members are
    // initialised in the order of their declaration.
    gfx::GfxOwner& owner = *scene.frame;
    BackgroundState state;

    void SetUp() override {
        drop_pending();
        // Slots count from 1 and buffers from 0. Slot 2 is buffers[1], filled with the byte 2 at
        // generation 11, so the first byte of a taken picture tells which slot it came from.
        for (std::uint32_t s = 0; s < 3; ++s) {
            owner.buffers[s].bytes.emplace(screen_bytes, static_cast<std::uint8_t>(s + 1));
            owner.buffers[s].generation.store(10 + s);
        }
    }
    void TearDown() override {
        // What is pending and both flags outlive the fixture and would reach the next test.
        drop_pending();
        frame_flags().hardware_3d.store(0);
        frame_in_flight().store(false);
    }
    TakeResult take(bool force = false) {
        auto r = take_background(state, screen_bytes, force);
        EXPECT_TRUE(r) << r.error().text;
        // On an error the failure is already noted, and the empty result lets the calling test go
        // on without reading a missing value.
        return r ? *r : TakeResult{};
    }
};

TEST_F(BackgroundTest, TheSameSlotIsCopiedOnceUntilTheScreenSizeChanges) {
    set_pending_slot(2, 11);
    TakeResult first = take();
    EXPECT_EQ(first.change, Change::New);
    ASSERT_NE(first.picture, nullptr);
    EXPECT_EQ((*first.picture)[0], 2);
    EXPECT_EQ(first.bytes, screen_bytes);

    set_pending_slot(2, 11);
    const TakeResult again = take();
    EXPECT_EQ(again.change, Change::Same);
    EXPECT_EQ(again.picture, nullptr) << "unchanged and not forced: no copy";

    state.kind = 2;  // a size change marks the state to be taken anew
    set_pending_slot(2, 11);
    EXPECT_EQ(take().change, Change::New);

    // The take before used up the pending slot and nothing was set since.
    EXPECT_EQ(take().change, Change::NothingPending);
}

TEST_F(BackgroundTest, TheLastOfTwoSetsIsTaken) {
    set_pending_slot(1, 10);
    set_pending_slot(3, 12);
    const TakeResult r = take();
    ASSERT_NE(r.picture, nullptr);
    EXPECT_EQ((*r.picture)[0], 3);
    // After a take from a slot the state's value is the slot number.
    EXPECT_EQ(state.value, 3u);
}

TEST_F(BackgroundTest, AFreedSlotsPendingPictureLivesOnAsKeptBytes) {
    set_pending_slot(2, 11);
    // Read first, because the test checks the step of one and not a total.
    const std::uint64_t releases = owner.buffers[1].releases.load();
    free_picture_slot(owner, 2);
    EXPECT_FALSE(owner.buffers[1].bytes.has_value());
    EXPECT_EQ(owner.buffers[1].releases.load(), releases + 1);
    const TakeResult r = take();
    EXPECT_EQ(r.change, Change::New);
    ASSERT_NE(r.picture, nullptr);
    EXPECT_EQ((*r.picture)[5], 2);
    // Kept bytes leave kind 2 and the byte count, here 64, in the state, where a slot would leave
    // its number.
    EXPECT_EQ(state.kind, 2);
    EXPECT_EQ(state.value, screen_bytes);
}

TEST_F(BackgroundTest, TakesRefuseBadSlotsShortPicturesAndMissingOnes) {
    struct Case {
        const char* name;
        std::uint32_t slot;
        std::size_t bytes;  // of slot 1's picture; 0 for none
        std::string error;
    };
    // Slots run from 1 to 3, so 0 and 4 are the nearest ones refused. The short picture has 63 of
    // the 64 bytes a screen needs.
    const Case cases[] = {
        {"slot 0", 0, screen_bytes, "no picture buffer"},
        {"slot 4", 4, screen_bytes, "no picture buffer"},
        {"short picture", 1, screen_bytes - 1, std::string(smaller_than_screen)},
        {"no picture", 1, 0, "a picture buffer that was never allocated"},
    };
    for (const Case& c : cases) {
        // A fresh state, so that no case is judged against the one before.
        state = {};
        if (c.bytes == 0)
            owner.buffers[0].bytes.reset();
        else
            owner.buffers[0].bytes.emplace(c.bytes, 1);
        set_pending_slot(c.slot, 1);
        const auto r = take_background(state, screen_bytes, false);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().text, c.error) << c.name;
    }
}

TEST_F(BackgroundTest, ASharedPictureIsNewOnceAndTheSameAfter) {
    const SharedPicture p{std::make_shared<const std::vector<std::uint8_t>>(screen_bytes, 9), 77, 4, 4};
    set_pending_picture(p);
    EXPECT_EQ(take().change, Change::New);
    set_pending_picture(p);
    EXPECT_EQ(take().picture, nullptr);
    set_pending_picture(p);
    // Compares pointers: the take hands over the shared bytes themselves and makes no copy.
    EXPECT_EQ(take(true).picture, p.bytes) << "forced: the same picture is handed over";
}

// A 4 x 4 screen whose locked pixels keep row flags, every row flagged.
gfx::SharedPixels flagged_screen(std::uint32_t key) {
    // 64 bytes in rows of 16 make four rows of four pixels, and each pixel reads as 0x07070707.
    auto pixels = std::make_shared<gfx::LockedPixels>(pool::pool_bytes_of(std::vector<std::uint8_t>(64, 7), 16, true));
    gfx::register_locked_pixels(key, pixels);
    return pixels;
}

TEST_F(BackgroundTest, ARescaledPictureBecomesTheBackgroundOnlyWhereItFits) {
    const auto full = std::make_shared<const std::vector<std::uint8_t>>(screen_bytes, 5);
    const auto short_picture = std::make_shared<const std::vector<std::uint8_t>>(screen_bytes - 4, 5);
    struct Case {
        const char* name;
        bool hardware;
        std::uint32_t bits;
        PictureBytes picture;
        bool shown;
    };
    // The first case meets every condition and each other case breaks one of them; the short
    // picture has 60 bytes of 64.
    const Case cases[] = {
        {"fits", true, 32, full, true},
        {"no hardware backend", false, 32, full, false},
        {"16 bits", true, 16, full, false},
        {"short picture", true, 32, short_picture, false},
    };
    for (const Case& c : cases) {
        // A case that was shown leaves a picture pending and a frame in flight, which would spoil
        // the checks of the next one.
        drop_pending();
        frame_in_flight().store(false);
        frame_flags().hardware_3d.store(c.hardware ? 1 : 0);
        // New pixels for each case, since a shown picture overwrites them and takes their row
        // flags.
        const auto pixels = flagged_screen(40);
        const bool shown = show_rescaled(4, 4, {c.picture, 3, 4, 4}, {4, 4, c.bits, 16, 40});
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(pending_set(), c.shown) << c.name;
        // Word 5 is the second pixel of the second row. It is reset to the untouched value only
        // when the picture is shown; a refusal must leave what was drawn.
        EXPECT_EQ(pixels->words[5], c.shown ? wash::untouched_pixel : 0x07070707u) << c.name;
        EXPECT_EQ((*pixels->dirty_rows)[2], c.shown ? 0 : 1) << c.name << ": the flags are taken";
        EXPECT_EQ(frame_in_flight().load(), c.shown) << c.name;
    }
}

TEST(WashedBackground, OneSizeGivesTheSamePictureAnotherANewNumber) {
    // The source belongs to the process, so it is dropped before the check that there is none, and
    // again at the end.
    wash::forget_source();
    EXPECT_FALSE(wash::washed_background(8, 8).has_value()) << "no source";
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(16 * 16 * 4, 200);
    wash::set_wash_source(5, bytes, 16, 16);
    const auto a = wash::washed_background(8, 8);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(wash::washed_background(8, 8)->number, a->number);
    // If 8 x 8 got number n, 4 x 4 gets n + 1. The number tells a new picture from one already
    // handed out, so it must not move while size and source stay the same.
    EXPECT_EQ(wash::washed_background(4, 4)->number, a->number + 1);
    wash::set_wash_source(5, bytes, 16, 16);  // already the source: the cache stays
    EXPECT_EQ(wash::washed_background(4, 4)->number, a->number + 1);
    wash::forget_source();
}

}  // namespace
}  // namespace zelk::render::background
