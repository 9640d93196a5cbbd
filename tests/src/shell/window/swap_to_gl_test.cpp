#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "gfx/screen/screen.hpp"

#include "opened_screen.hpp"
#include "shell/renderer_swap/swap_renderer.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/platform/render/gl_thread.hpp"
#include "zelk/platform/render/renderer_limits.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::shell {
namespace {

// The GL threads alive, not the process's threads: Mesa and SDL start threads of their own.
std::size_t thread_count() {
    return gl::gl_threads_running();
}

bool logged(const test::ProgramLog& log, std::string_view start) {
    for (const std::string& line : log.lines())
        if (line.starts_with(start)) return true;
    return false;
}

bool hidden(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0;
}

// Xvfb with Mesa's software GL: the swap starts the OpenGL backend in a window of its own and,
// leaving it, hands the frame still in flight back, joins its threads, destroys its window and
// puts the game's window where the OpenGL window stood; swapping there and back works again.
TEST(SwapRendererGl, LeavingOpenGlJoinsItsThreadAndMovesTheGameWindow) {
    test::VirtualDisplay display;
    if (!display.running()) GTEST_SKIP() << "no X display for the OpenGL backend: " << display.why();
    test_support::use_software_gl(display);

    test::ProgramLog log;
    test_support::OpenedScreen opened;
    ASSERT_NO_FATAL_FAILURE(test_support::open_menu_screen(opened)) << log.last();
    ScreenRecord& record = screen_slot().record;
    SDL_Window* const game_window = record.window;
    const auto pixels = record.pixels;
    const std::size_t threads_before = thread_count();

    ASSERT_TRUE(screen::swap_renderer(render::RendererKind::Gl, std::nullopt, 640, 480).ok());
    ASSERT_TRUE(render::backend::is_gl()) << log.last();
    SDL_Window* const own = render::backend::own_window();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, game_window);
    EXPECT_EQ(thread_count(), threads_before + 1);
    EXPECT_EQ(record.window, game_window);
    EXPECT_EQ(record.pixels, pixels);
    EXPECT_TRUE(hidden(game_window));
    EXPECT_FALSE(hidden(own));
    EXPECT_TRUE(logged(log, "render: the GL is ")) << log.last();
    const Uint32 own_id = SDL_GetWindowID(own);

    // Swapping to the kind that runs starts it again, on a new window of its own.
    ASSERT_TRUE(screen::swap_renderer(render::RendererKind::Gl, std::nullopt, 640, 480).ok());
    ASSERT_TRUE(render::backend::is_gl());
    SDL_Window* const second = render::backend::own_window();
    EXPECT_EQ(SDL_GetWindowFromID(own_id), nullptr);
    EXPECT_EQ(thread_count(), threads_before + 1);

    SDL_SetWindowPosition(second, 123, 77);
    int x = 0, y = 0;
    SDL_GetWindowPosition(second, &x, &y);
    int before_x = 0, before_y = 0;
    SDL_GetWindowPosition(game_window, &before_x, &before_y);
    ASSERT_TRUE(before_x != x || before_y != y) << "the game window stands where the OpenGL window was moved";
    const std::uint64_t waits = render::backend::gl_waits().count.load();
    render::backend::frame_in_flight() = true;
    const screen::ScreenFrame frame{{},
                                    static_cast<std::uint32_t>(record.frame_width),
                                    static_cast<std::uint32_t>(record.frame_height),
                                    1};
    ASSERT_TRUE(screen::swap_renderer(render::RendererKind::Software, frame, 640, 480).ok());

    EXPECT_GE(render::backend::gl_waits().count.load(), waits + 2) << "the frame's canvas rows and its ReadBack";
    EXPECT_FALSE(render::backend::frame_in_flight());
    EXPECT_FALSE(render::backend::is_gl());
    EXPECT_EQ(render::backend::own_window(), nullptr);
    EXPECT_EQ(thread_count(), threads_before);
    EXPECT_FALSE(hidden(game_window));
    int gx = 0, gy = 0;
    SDL_GetWindowPosition(game_window, &gx, &gy);
    EXPECT_EQ(gx, x);
    EXPECT_EQ(gy, y);
    EXPECT_EQ(record.window, game_window);
    EXPECT_EQ(record.pixels, pixels);
    EXPECT_TRUE(sdl::renderer_live(record.renderer.token));

    // The window given back, the backend starts again: to OpenGL and back twice in a row.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(screen::swap_renderer(render::RendererKind::Gl, std::nullopt, 640, 480).ok()) << round;
        EXPECT_TRUE(render::backend::is_gl()) << round << ": " << log.last();
        EXPECT_EQ(thread_count(), threads_before + 1) << round;
        ASSERT_TRUE(screen::swap_renderer(render::RendererKind::Software, frame, 640, 480).ok()) << round;
        EXPECT_FALSE(render::backend::is_gl()) << round;
        EXPECT_EQ(thread_count(), threads_before) << round;
    }
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("ended in a panic"), std::string::npos) << line;
}

}  // namespace
}  // namespace zelk::shell
