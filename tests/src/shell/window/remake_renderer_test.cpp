// The renderer-handle re-make under SDL's dummy video driver: the running kind asked for again
// does nothing, and a kind that cannot start here leaves the old renderer with its error.
#include <gtest/gtest.h>

#include "opened_screen.hpp"
#include "render/remake_renderer.hpp"
#include "render/renderer_start.hpp"
#include "shell/renderer_swap/swap_renderer.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::shell {
namespace {

TEST(RemakeRenderer, TheRunningKindDoesNothingAndOneThatCannotStartGivesItsError) {
    test::ProgramLog log;
    test_support::OpenedScreen opened;
    ASSERT_NO_FATAL_FAILURE(test_support::open_menu_screen(opened)) << log.last();
    // The re-make reaches the swap through this hook. The hook and the chosen kind are
    // process-wide, so both are reset at the end for later tests.
    draw_calls::handles::set_swap_renderer(screen::swap_running_renderer);
    render::set_chosen_renderer(render::RendererKind::Software);

    // Opening the screen may log lines of its own; they must not count against the silent re-make.
    log.clear();
    ASSERT_TRUE(draw_calls::handles::remake_renderer(render::RendererKind::Software).ok());
    EXPECT_TRUE(log.lines().empty()) << "nothing swapped, nothing logged";

    // The token is kept because the failed attempt still replaces the renderer: the swap falls
    // back to Software on a new one, and the re-make reports an error since the kind asked for is
    // not running.
    const sdl::RendererToken before = screen_slot().record.renderer.token;
    const Status remade = draw_calls::handles::remake_renderer(render::RendererKind::Gl);
    ASSERT_FALSE(remade.ok());
    EXPECT_EQ(remade.error().text, "Gl does not start here");
    const auto lines = log.lines();
    // front() and back() on an empty vector are undefined, so the test stops here if nothing was
    // logged.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "render: swapping the renderer Software -> Gl");
    EXPECT_EQ(lines.back(), "render: the swap did not give Gl: Software runs");
    EXPECT_NE(screen_slot().record.renderer.token, before) << "the swap made a new window renderer";
    EXPECT_TRUE(sdl::renderer_live(screen_slot().record.renderer.token));
    EXPECT_FALSE(render::backend::is_gl());
    draw_calls::handles::set_swap_renderer(nullptr);
    render::set_chosen_renderer(std::nullopt);
}

}  // namespace
}  // namespace zelk::shell
