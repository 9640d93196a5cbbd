// The renderer-handle re-make on Xvfb with Mesa's software GL: the OpenGL backend starts on its
// own thread once, and the re-make reports the kind that now runs.
#include <gtest/gtest.h>

#include "opened_screen.hpp"
#include "render/remake_renderer.hpp"
#include "render/renderer_start.hpp"
#include "shell/renderer_swap/swap_renderer.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::shell {
namespace {

TEST(RemakeRendererGl, SoftwareToOpenGlAndBack) {
    test::VirtualDisplay display;
    // Without a display the OpenGL part cannot be tried, so the test is skipped, not failed.
    if (!display.running()) GTEST_SKIP() << "no X display for the OpenGL backend: " << display.why();
    test_support::use_software_gl(display);
    test::ProgramLog log;
    test_support::OpenedScreen opened;
    // The choice is made before the screen opens, so that Software runs first and the re-make to
    // Gl has a real swap to do.
    render::set_chosen_renderer(render::RendererKind::Software);
    ASSERT_NO_FATAL_FAILURE(test_support::open_menu_screen(opened)) << log.last();
    draw_calls::handles::set_swap_renderer(screen::swap_running_renderer);

    // From here the log holds one re-make only, which lets the count below show that a single
    // request starts the backend exactly once.
    log.clear();
    ASSERT_TRUE(draw_calls::handles::remake_renderer(render::RendererKind::Gl).ok()) << log.last();
    ASSERT_TRUE(render::backend::is_gl());
    const auto lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "render: the OpenGL backend (3.3 core), on its own thread"), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "render: swapping the renderer Software -> Gl");
    EXPECT_EQ(lines.back(), "render: swapped, now Gl");

    // Cleared again, so the last line read below must come from the way back to Software and not
    // from the swap to Gl.
    log.clear();
    ASSERT_TRUE(draw_calls::handles::remake_renderer(render::RendererKind::Software).ok());
    EXPECT_FALSE(render::backend::is_gl());
    EXPECT_EQ(log.lines().back(), "render: swapped, now Software");
    // The hook and the choice outlive the test unless they are reset here.
    draw_calls::handles::set_swap_renderer(nullptr);
    render::set_chosen_renderer(std::nullopt);
}

}  // namespace
}  // namespace zelk::shell
