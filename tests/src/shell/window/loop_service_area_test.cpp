// The service area frame over the game loop's own window: the picture buffer washed onto the
// screen, the screen's work store step and then its 2D drawing on the screen locked again, the
// frame shown and the screen lock given back; a quit switch ends the frame before anything is drawn.
#include "screens/service_area/loop_service_area.hpp"

#include <gtest/gtest.h>

#include <string>

#include "gfx/screen/lock_screen.hpp"
#include "gfx/screen/wash.hpp"
#include "opened_screen.hpp"

namespace zelk::screens {
namespace {

struct LoopServiceAreaTest : shell::test_support::LoopScreenTest {
    std::string steps;
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LoopScreenTest::SetUp());
        ASSERT_TRUE(gfx::allocate_picture_buffer(*screen.owner).ok());
        gfx::PictureBuffer& buffer = screen.owner->buffers[screen.owner->picture_buffer - 1];
        ASSERT_TRUE(buffer.bytes.has_value());
        std::fill(buffer.bytes->begin(), buffer.bytes->end(), 0x40);
    }
    ServiceAreaSteps recording_steps() {
        return {[this] {
                    steps += "work store;";
                    return ok();
                },
                [this] {
                    steps += screen.owner->surface.locked != 0 ? "service area on the locked screen;" : "unlocked;";
                    return ok();
                },
                false};
    }
};

TEST_F(LoopServiceAreaTest, TheWashedPictureAndTheScreensStepsMakeTheFrame) {
    auto& words = shell::screen_slot().record.pixels->words;
    std::fill(words.begin(), words.end(), 0u);
    EXPECT_EQ(draw_loop_service_area(handles, recording_steps()), ServiceFrameEnd::shown);
    EXPECT_EQ(steps, "work store;service area on the locked screen;");
    const std::uint32_t w = screen.window.screen.width, h = screen.window.screen.height;
    EXPECT_EQ(words[0] & 0xFFFFFFu, 0x404040u) << "the picture buffer was washed onto the screen";
    EXPECT_EQ(words[std::size_t{h - 1} * w + w - 1] & 0xFFFFFFu, 0x404040u);
}

// The frame gives back the lock it took (a caller's own lock stays): the picture made the surface
// after it, as a menu's backdrop is, is then washed onto the screen, not refused.
TEST_F(LoopServiceAreaTest, TheFrameLeavesTheScreenLockAsItFoundIt) {
    for (const int before : {0, 1}) {
        if (before != 0) {
            ASSERT_TRUE(gfx::lock_screen(*screen.owner, screen.window));
        }
        EXPECT_EQ(draw_loop_service_area(handles, recording_steps()), ServiceFrameEnd::shown);
        EXPECT_EQ(int{screen.owner->surface.locked}, before);
    }
    screen.owner->surface.locked = 0;
    ASSERT_TRUE(draw_loop_service_area(handles, recording_steps()) == ServiceFrameEnd::shown);
    ASSERT_TRUE(gfx::picture_as_surface(*screen.owner).ok());
    EXPECT_TRUE(render::wash::wash_picture(*screen.owner, screen.window).ok());
}

TEST_F(LoopServiceAreaTest, AQuitSwitchEndsTheFrameBeforeItIsDrawn) {
    std::atomic<std::uint32_t> quit{1};
    handles.quit = &quit;
    EXPECT_EQ(draw_loop_service_area(handles, recording_steps()), ServiceFrameEnd::quit);
    EXPECT_EQ(steps, "");
}

}  // namespace
}  // namespace zelk::screens
