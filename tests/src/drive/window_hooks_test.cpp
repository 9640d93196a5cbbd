/*
 * Runs the frame step with the window hooks installed, over the SDL event queue and a race that
 * draws nothing. The fixture gives the hooks its own window record and quit flag and counts the
 * calls of the leave callback. A pushed Quit event can so be followed from the queue to all three,
 * and to the Panic that ends the step.
 */
#include <gtest/gtest.h>

#include "drive/frame_step.hpp"
#include "drive/window_hooks.hpp"
#include "race_fixture.hpp"
#include "shell/window/window_follow.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::drive {
namespace {

void window_hooks_no_watch() {}

class WindowHooks : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sdl::init_video());
        shell::set_close_watch(window_hooks_no_watch);
        // Events still queued are drained first, since a Quit among them would close the window on
        // the first step.
        while (sdl::poll_event()) {
        }
        handles_.window = &window_;
        handles_.quit = &quit_;
        use_window(race_.hooks, handles_, [this] { ++leaves_; });
        race_.race.skip_drawing = 1;  // the window's part of the frame step only
    }

    test::ProgramLog log_;
    shell::WindowRecord window_;
    std::atomic<std::uint32_t> quit_{0};
    shell::LoopHandles handles_;
    test::RaceFixture race_;
    int leaves_ = 0;
};

TEST_F(WindowHooks, AFrameStepPumpsTheWindowAndAClosedWindowTakesTheClosingPath) {
    EXPECT_TRUE(frame_step(race_.context, [](RaceContext&) {}).ok());
    EXPECT_EQ(leaves_, 0);

    sdl::Event quit;
    quit.kind = sdl::Event::Kind::Quit;
    ASSERT_TRUE(sdl::push_event(quit));
    EXPECT_THROW((void)frame_step(race_.context, [](RaceContext&) {}), Panic);
    EXPECT_EQ(leaves_, 1);
    EXPECT_EQ(window_.closed, 1);
    EXPECT_EQ(quit_.load(), 1u);
}

}  // namespace
}  // namespace zelk::drive
