// The scanning page on the run's own window, frame and keys under the dummy video driver, with a
// fake camera in the process's place: a QR symbol held in front of it is read by the real worker
// and ends the page, and Escape ends it with nothing. The page waits on the worker's reply, never
// on time.
#include <gtest/gtest.h>

#include <memory>

#include "../shell/window/opened_screen.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "input/store.hpp"
#include "save_code/page_text.hpp"
#include "save_code/scan_page.hpp"
#include "zelk/core/gfx/frame_limit.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/test/fake_cameras.hpp"
#include "zelk/test/qr_pictures.hpp"
#include "zelk/test/sdl_event_makers.hpp"

namespace zelk::save_code {
namespace {

class ScanRun : public shell::test_support::LoopScreenTest {
protected:
    std::unique_ptr<input::InputStore> store = std::make_unique<input::InputStore>();
    test::FakeCameraSystem cameras;

    void SetUp() override {
        LoopScreenTest::SetUp();
        handles.store = store.get();
        pacing::inputs().frame_limit = gfx::frame_limit_off;
        camera::set_camera_system(&cameras);
    }
    void TearDown() override {
        camera::set_camera_system(nullptr);
        LoopScreenTest::TearDown();
    }
    // The grey picture as an RGB24 frame.
    static test::FakeFrame frame_of(const test::GreyPicture& picture) {
        const auto w = static_cast<std::int32_t>(picture.width), h = static_cast<std::int32_t>(picture.height);
        test::FakeFrame frame{w, h, 3 * w, camera::PixelFormat::rgb24, {}, 0};
        for (std::uint8_t v : picture.pixels) frame.bytes.insert(frame.bytes.end(), {v, v, v});
        return frame;
    }
};

TEST_F(ScanRun, ASymbolInFrontOfTheCameraIsReadAndEndsThePage) {
    cameras.cameras_there = {{.id = 3, .frames = {frame_of(test::qr_picture_of("ZELK:THE CODE:", 4))}}};
    EXPECT_EQ(scan_save_code(handles, false), (ScanResult{ScanResult::Kind::code, "ZELK:THE CODE:", 0}));
    EXPECT_GE(cameras.frames_released, 1);
}

TEST_F(ScanRun, EscapeEndsThePageWithNothing) {
    cameras.cameras_there = {{.id = 3, .frames = {test::plain_rgb_frame(16, 12, 90, 90, 90)}}};
    ASSERT_TRUE(sdl::push_event(test::key_event(sdl::scancode_escape, true, 0, false)));
    EXPECT_EQ(scan_save_code(handles, false), ScanResult{});
}

TEST_F(ScanRun, NoCameraIsAFailureBeforeAnyFrame) {
    EXPECT_EQ(scan_save_code(handles, true), (ScanResult{ScanResult::Kind::failure, {}, text_id::no_camera}));
}

}  // namespace
}  // namespace zelk::save_code
