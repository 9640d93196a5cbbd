// The wash of the picture buffer onto the screen: rows copied with the software renderer or a
// row-end gap, the full-screen picture handed over to a hardware backend, and its refusals.
#include <gtest/gtest.h>

#include "gfx/draw2d/draw_list.hpp"
#include "gfx/screen/wash.hpp"
#include "render/background/pending_background.hpp"
#include "render/frame_flags.hpp"
#include "render/quads/switches.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/locked_screen.hpp"

namespace zelk::render {
namespace {

constexpr std::uint32_t side = 4;

class WashTest : public ::testing::Test {
  protected:
    // owner is bound to the scene's frame, so scene has to be declared first: members are
    // initialised in the order of declaration.
    test::DrawScene scene{side, side};
    gfx::GfxOwner& owner = *scene.frame;
    shell::WindowRecord window;
    gfx::SharedPixels screen;

    // Screen bytes start as 0x01 and picture bytes as 0x77, so a pixel shows whether the wash
    // reached it. The pending background is process-wide and is dropped first, or one left by
    // another test could be seen here.
    void SetUp() override {
        background::drop_pending();
        screen = test::lock_filled_screen(owner, side, side, 32, 0x01010101);
        std::fill(screen->dirty_rows->begin(), screen->dirty_rows->end(), 0);
        owner.surface.locked = 1;
        window.screen.width = window.screen.height = side;
        window.screen.bits = 32;
        owner.buffers[1].bytes.emplace(std::size_t{side} * side * 4, 0x77);
        // Picture buffers are numbered from 1, and 0 is refused, so 2 selects buffers[1], filled
        // just above.
        owner.picture_buffer = 2;
    }
    void TearDown() override {
        frame_flags().hardware_3d.store(0);
        frame_in_flight().store(false);
        background::drop_pending();
    }
};

TEST_F(WashTest, TheSoftwareRendererCopiesTheRows) {
    ASSERT_TRUE(wash::wash_picture(owner, window).ok());
    EXPECT_EQ(screen->words[0], 0x77777777u);
    EXPECT_EQ(screen->words[side * side - 1], 0x77777777u);
    EXPECT_FALSE(background::pending_set());
}

// The handover replaces the row copy: the picture waits as the pending background until
// take_background fetches it, and the screen gets the untouched value instead of 0x77.
TEST_F(WashTest, AHardwareBackendTakesTheWholeScreenAsTheBackground) {
    frame_flags().hardware_3d.store(1);
    ASSERT_TRUE(wash::wash_picture(owner, window).ok());
    EXPECT_EQ(screen->words[5], wash::untouched_pixel) << "the surface is reset, no row copied";
    // The state carries over between the two takes and lets the second report Same for a buffer
    // already taken, so both calls need the same object.
    background::BackgroundState state;
    const auto taken = background::take_background(state, std::uint64_t{side} * side * 4, false);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->change, background::Change::New);
    EXPECT_EQ((*taken->picture)[0], 0x77);

    ASSERT_TRUE(wash::wash_picture(owner, window).ok());
    const auto again = background::take_background(state, std::uint64_t{side} * side * 4, false);
    EXPECT_EQ(again->change, background::Change::Same) << "the same buffer washed twice";
}

TEST_F(WashTest, ARowEndGapNeverHandsOver) {
    frame_flags().hardware_3d.store(1);
    // The pitch is the gap plus the visible width: 4 + 3 x 4 = 16 bytes, or four words. Words 0 to
    // 2 are the first row, word 3 is the gap, and word 4 starts the second row.
    owner.surface.lock.row_end_gap = 4;
    owner.surface.lock.width = side - 1;
    ASSERT_TRUE(wash::wash_picture(owner, window).ok());
    EXPECT_FALSE(background::pending_set());
    EXPECT_EQ(screen->words[0], 0x77777777u);
    EXPECT_EQ(screen->words[3], 0x01010101u) << "the gap stays";
    EXPECT_EQ(screen->words[4], 0x77777777u) << "rows at the pitch of gap + width x 4";
}

TEST_F(WashTest, RefusalsAndAScreenThatCannotBeLocked) {
    struct Case {
        const char* name;
        std::uint32_t buffer;
        std::size_t bytes;
        std::string error;
    };
    // The short picture has to come last, because the checks after the loop look at what it left
    // on the screen. Its 40 bytes hold two full rows of 16 and half of a third, so words 0 to 7
    // are written before the refusal; word 12 starts the fourth row and keeps its fill.
    const Case cases[] = {
        {"buffer 0", 0, 64, std::string(wash::no_buffer_or_surface)},
        {"buffer 4", 4, 64, "no picture buffer"},
        {"short picture", 2, 40, std::string(wash::row_past_buffer)},
    };
    for (const Case& c : cases) {
        owner.picture_buffer = c.buffer;
        owner.buffers[1].bytes.emplace(c.bytes, 0x66);
        std::fill_n(screen->words.begin(), side * side, 0x01010101u);
        const Status washed = wash::wash_picture(owner, window);
        ASSERT_FALSE(washed.ok()) << c.name;
        EXPECT_EQ(washed.error().text, c.error) << c.name;
    }
    EXPECT_EQ(screen->words[4], 0x66666666u) << "the rows before the missing one are written";
    EXPECT_EQ(screen->words[12], 0x01010101u);

    owner.surface.locked = 0;  // no screen is open in this process: nothing is washed
    owner.picture_buffer = 2;
    EXPECT_TRUE(wash::wash_picture(owner, window).ok());
    EXPECT_EQ(owner.surface.locked, 0);
}

// The 2D check replays what the wash drew: one picture-shown command per wash and the rows in the
// canvas copy at the surface's pitch, whether the rows were copied or handed over; nothing while
// noting is off.
TEST_F(WashTest, TheTwoDimensionalCheckIsToldWhatTheWashDrew) {
    const gfx::draw2d::Switches kept = gfx::draw2d::switches();
    for (const bool hardware : {false, true}) {
        // With noting on, the frame list is taken once and thrown away, so that the list read
        // below holds this wash and nothing noted earlier.
        gfx::draw2d::set_switches({true, false, false});
        (void)gfx::draw2d::take_frame_list();
        frame_flags().hardware_3d.store(hardware ? 1 : 0);
        // The generation comes back as the first field of the command, where 9 is easy to
        // recognise.
        owner.buffers[1].generation.store(9);
        ASSERT_TRUE(wash::wash_picture(owner, window).ok());
        const gfx::draw2d::FrameList list = gfx::draw2d::take_frame_list();
        ASSERT_EQ(list.commands.size(), 1u) << hardware;
        const auto* shown = std::get_if<gfx::draw2d::PictureShownCommand>(&list.commands[0]);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(*shown, (gfx::draw2d::PictureShownCommand{9, side * 4, 2, side, side * 4}));
        // Four rows of 16 bytes make 64, so byte 63 shows that the last row arrived. This holds in
        // the hardware pass too, where the wash hands the picture over.
        ASSERT_GE(list.canvas.size(), std::size_t{side} * side * 4);
        EXPECT_EQ(list.canvas[0], 0x77);
        EXPECT_EQ(list.canvas[side * side * 4 - 1], 0x77);
    }
    gfx::draw2d::set_switches({false, false, false});
    ASSERT_TRUE(wash::wash_picture(owner, window).ok());
    EXPECT_TRUE(gfx::draw2d::take_frame_list().commands.empty());
    gfx::draw2d::set_switches(kept);
}

}  // namespace
}  // namespace zelk::render
