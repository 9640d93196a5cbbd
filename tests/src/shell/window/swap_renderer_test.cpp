/*
 * Drives screen::swap_renderer through its refusals, a plain renewal and its fallbacks, under a
 * video driver without OpenGL. Refused swaps, with no screen or a poisoned lock, must leave the
 * screen record as it was. Successful ones must replace the renderer and what hangs on it, such as
 * the frame texture, while the game's window and pixels stay. The tests share one process-wide
 * screen slot, so the first is skipped when a screen is already open, and the others open one
 * before they swap.
 */
#include "shell/renderer_swap/swap_renderer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "debug/imgui_sdl.hpp"
#include "gfx/screen/screen.hpp"

#include "render/renderer_start.hpp"
#include "opened_screen.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/platform/render/frame_view.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::shell {
namespace {

TEST(SwapRenderer, WithNoScreenNothingChanges) {
    if (screen_slot().record.state != no_screen_yet)
        GTEST_SKIP() << "a screen is open in this process already";
    // Even Software, the kind other requests fall back to, is refused here, because there is no
    // window to put a renderer on.
    auto swapped = screen::swap_renderer(render::RendererKind::Software, std::nullopt, 800, 600);
    ASSERT_FALSE(swapped.ok());
    EXPECT_EQ(swapped.error().text, "there is no screen");
    EXPECT_EQ(screen_slot().record.state, no_screen_yet);
    EXPECT_EQ(screen_slot().record.window, nullptr);
}

// A poisoned screen lock refuses the swap before anything of the running renderer goes. (In a
// child process: the lock stays poisoned.)
TEST(SwapRenderer, APoisonedScreenLockChangesNothing) {
    test::ProgramLog log;
    test_support::OpenedScreen opened;
    ASSERT_NO_FATAL_FAILURE(test_support::open_menu_screen(opened)) << log.last();
    // The child's exit code tells the outcomes apart: 0 for refused with everything kept, 2 for
    // refused but something changed, 1 for a swap that went through or gave another error. It
    // leaves by _Exit, which runs no destructors or exit handlers while the lock is poisoned.
    EXPECT_EXIT(
        {
            ScreenSlot& slot = screen_slot();
            const ScreenRecord& record = slot.record;
            const sdl::RendererToken token = record.renderer.token;
            const render::RendererKind kind = render::choose_renderer();
            slot.lock.lock();
            slot.lock.unlock(true);
            auto swapped = screen::swap_renderer(render::RendererKind::Gl, std::nullopt, 800, 600);
            const bool refused = !swapped.ok() && swapped.error().text == "the screen's lock";
            const bool kept = record.state != no_screen_yet && record.renderer.token == token &&
                              sdl::renderer_live(token) && record.frame_texture &&
                              render::choose_renderer() == kind && !render::backend::is_gl();
            std::_Exit(refused ? (kept ? 0 : 2) : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SwapRenderer, SoftwareToSoftwareKeepsTheWindowAndThePixels) {
    test::ProgramLog log;
    test_support::OpenedScreen opened;
    ASSERT_NO_FATAL_FAILURE(test_support::open_menu_screen(opened)) << log.last();
    ScreenRecord& record = screen_slot().record;

    // A quiet UI context replaces the real one, so the event fed below can create the developer
    // state that the swap has to tear down.
    debug::set_ui_context_maker(
        [] { return Result<std::unique_ptr<debug::UiContext>>(std::make_unique<test_support::QuietUi>()); });
    debug::InputEvent motion;
    motion.kind = debug::InputEvent::Kind::MouseMotion;
    debug::feed_event(motion);
    // Checked beforehand, or its absence after the swaps would prove nothing.
    ASSERT_TRUE(debug::has_developer_state());

    // Taken before the first swap, so both rounds are compared with the original window, pixels
    // and sizes and not with each other's results.
    const auto pixels = record.pixels;
    SDL_Window* const game_window = record.window;
    const sdl::RendererToken old_token = record.renderer.token;
    const std::uint8_t state = record.state;
    const auto frame_width = record.frame_width, window_width = record.window_width;

    // The second round swaps a renderer that itself came from a swap.
    for (int round = 0; round < 2; ++round) {
        const sdl::RendererToken before = record.renderer.token;
        // This gives the old renderer a view texture. SDL frees a renderer's textures along with
        // it, so a view kept past the swap would be a dangling handle; the counter below must go
        // up by exactly one.
        platform::view_of(record.renderer, {nullptr, 40u + round, 32, 32});
        const platform::FrameViewCounts views = platform::frame_view_counts();
        ASSERT_TRUE(screen::swap_renderer(render::RendererKind::Software, std::nullopt, 800, 600).ok());
        EXPECT_FALSE(platform::frame_view_texture());  // destroyed while its renderer still stood
        EXPECT_EQ(platform::frame_view_counts().destroyed, views.destroyed + 1);
        EXPECT_EQ(record.window, game_window);
        EXPECT_EQ(record.pixels, pixels);
        EXPECT_EQ(record.state, state);
        EXPECT_EQ(record.frame_width, frame_width);
        EXPECT_EQ(record.window_width, window_width);
        EXPECT_FALSE(sdl::renderer_live(before));
        EXPECT_TRUE(sdl::renderer_live(record.renderer.token));
        ASSERT_TRUE(record.frame_texture);
        // The frame texture has to belong to the new renderer, since SDL textures cannot be drawn
        // by another one.
        EXPECT_EQ(record.frame_texture->token, record.renderer.token);
        EXPECT_EQ(record.frame_texture->width, frame_width);
    }
    EXPECT_NE(record.renderer.token, old_token);
    EXPECT_EQ(render::choose_renderer(), render::RendererKind::Software);
    EXPECT_FALSE(debug::has_developer_state());
    // The maker is process-wide, so the quiet one must not stay for later tests.
    debug::set_ui_context_maker(nullptr);
}

// With SDL's dummy video driver there is no OpenGL and SDL2 has no GPU device: each kind asked
// for falls back, down to the software renderer, and says why in the log.
TEST(SwapRenderer, AKindThatCannotStartFallsBackToSoftware) {
    test::ProgramLog log;
    test_support::OpenedScreen opened;
    ASSERT_NO_FATAL_FAILURE(test_support::open_menu_screen(opened)) << log.last();
    ScreenRecord& record = screen_slot().record;
    struct Case {
        render::RendererKind kind;
        std::vector<std::string> reasons;  // the start of each line logged, in order
    };
    const Case cases[] = {
        {render::RendererKind::Gl,
         {"render: the OpenGL backend does not start (", "platform: the window's renderer is SDL's `"}},
        {render::RendererKind::Gpu, {"render: no GPU device: ", "platform: the window's renderer is SDL's `"}},
        {render::RendererKind::Software,
         {"render: the software rasteriser draws the 3D (--renderer or ZELK_RENDERER)",
          "platform: the window's renderer is SDL's `"}},
    };
    for (const Case& c : cases) {
        // Each case is judged by its own lines alone.
        log.clear();
        // Success means that a working renderer stands, not that the kind asked for started: Gl
        // and Gpu also return ok here.
        ASSERT_TRUE(screen::swap_renderer(c.kind, std::nullopt, 640, 480).ok());
        // The choice keeps the kind asked for even after the fallback, so code that needs the
        // running kind has to ask the backend, as the next checks do.
        EXPECT_EQ(render::choose_renderer(), c.kind);
        EXPECT_FALSE(render::backend::is_gl());
        EXPECT_FALSE(render::backend::is_gpu());
        EXPECT_EQ(render::backend::own_window(), nullptr);
        EXPECT_TRUE(sdl::renderer_live(record.renderer.token));
        const auto lines = log.lines();
        // The sizes must match before the loop, which uses one index for both lists. Only the
        // start of each line is compared, as the rest may vary with the machine.
        ASSERT_EQ(lines.size(), c.reasons.size()) << render::kind_name(c.kind);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].starts_with(c.reasons[i])) << lines[i];
    }
}

}  // namespace
}  // namespace zelk::shell
