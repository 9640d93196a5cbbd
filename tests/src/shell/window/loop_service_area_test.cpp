// The service area frame over the game loop's own window: the picture buffer washed onto the
// screen, the screen's work store step and then its 2D drawing on the screen locked again, the
// frame shown; a quit switch ends the frame before anything is drawn.
#include "screens/service_area/loop_service_area.hpp"

#include <gtest/gtest.h>

#include <string>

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

TEST_F(LoopServiceAreaTest, AQuitSwitchEndsTheFrameBeforeItIsDrawn) {
    std::atomic<std::uint32_t> quit{1};
    handles.quit = &quit;
    EXPECT_EQ(draw_loop_service_area(handles, recording_steps()), ServiceFrameEnd::quit);
    EXPECT_EQ(steps, "");
}

}  // namespace
}  // namespace zelk::screens
