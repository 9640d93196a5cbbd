/*
 * Shows one frame through the OpenGL backend and one through the software renderer in the same
 * process, and tells the two paths apart by whether the count of waits for the OpenGL thread
 * grows. The display and its environment variables must be set up before the screen is opened,
 * because SDL picks its video driver when video starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "opened_screen.hpp"
#include "shell/frame/frame.hpp"
#include "shell/renderer_swap/swap_renderer.hpp"
#include "zelk/core/gfx/frame_limit.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/platform/render/renderer_limits.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::shell {
namespace {

// Xvfb with Mesa's software GL: while the OpenGL backend runs, the frame goes to its thread (the
// wait counted) and is shown; back on the software renderer it goes through SDL again.
TEST(FrameOverOpenGl, TheFrameGoesToTheOpenGlThread) {
    test::VirtualDisplay display;
    if (!display.running()) GTEST_SKIP() << "no X display for the OpenGL backend: " << display.why();
    test_support::use_software_gl(display);
    pacing::inputs().frame_limit = gfx::frame_limit_off;

    test::ProgramLog log;
    test_support::OpenedScreen opened;
    ASSERT_NO_FATAL_FAILURE(test_support::open_menu_screen(opened)) << log.last();
    LoopHandles handles;
    handles.window = &opened.window;
    handles.gfx = opened.owner.get();

    ASSERT_TRUE(screen::swap_renderer(render::RendererKind::Gl, std::nullopt, 640, 480).ok());
    ASSERT_TRUE(render::backend::is_gl()) << log.last();
    // Read after the swap, so that waits made by the swap itself are not taken for the frame's.
    const std::uint64_t waits = render::backend::gl_waits().count.load();
    const std::int32_t counted = frame_counters().frame_counter.load();
    log.clear();
    EXPECT_TRUE(show_frame(handles));
    EXPECT_EQ(render::backend::gl_waits().count.load(), waits + 1);
    EXPECT_EQ(frame_counters().frame_counter.load(), counted + 1);
    EXPECT_TRUE(log.lines().empty()) << log.last();

    ASSERT_TRUE(screen::swap_renderer(render::RendererKind::Software, std::nullopt, 640, 480).ok());
    // The swap back may have to wait for the OpenGL thread as well, so the count is read anew
    // rather than compared with waits + 1.
    const std::uint64_t after_swap = render::backend::gl_waits().count.load();
    EXPECT_TRUE(show_frame(handles));
    EXPECT_EQ(render::backend::gl_waits().count.load(), after_swap);
}

}  // namespace
}  // namespace zelk::shell
