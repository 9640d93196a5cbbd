/*
 * Swaps the renderer of the process's one menu screen and checks what the swap replaces and what
 * it leaves alone. The window, the pixel buffer and the screen's sizes and state have to stay,
 * while the renderer, its frame texture and the developer UI's state are given up. The first test
 * needs a process in which no screen is open yet, since the screen slot is shared by the tests and
 * the second test leaves it open.
 */
#include "shell/swap_renderer.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "debug/imgui_sdl.hpp"
#include "gfx/list_primary_modes.hpp"
#include "gfx/try_screen_mode.hpp"
#include "shell/screen.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::shell {
namespace {

TEST(SwapRenderer, WithNoScreenNothingChanges) {
    if (screen_slot().record.state != no_screen_yet) GTEST_SKIP() << "a screen is open in this process already";
    auto swapped = screen::swap_renderer(render::RendererKind::Software, std::nullopt, 800, 600);
    ASSERT_FALSE(swapped.ok());
    EXPECT_EQ(swapped.error().text, "there is no screen");
    EXPECT_EQ(screen_slot().record.state, no_screen_yet);
    EXPECT_EQ(screen_slot().record.window, nullptr);
}

// Throws away what it is given and asks for neither mouse nor keyboard: enough for a developer
// state to exist without a real UI behind it.
class NullContext : public debug::UiContext {
public:
    void set_ini_filename(std::string) override {}
    void add_config_flags(std::uint32_t) override {}
    void add_backend_flags(std::uint32_t) override {}
    void set_drag_click_to_input_text(bool) override {}
    void add_mouse_position(float, float) override {}
    void add_mouse_button(int, bool) override {}
    void add_mouse_wheel(float, float) override {}
    void add_key(debug::UiKey, bool) override {}
    void add_character(std::uint32_t) override {}
    bool wants_mouse() const override { return false; }
    bool wants_keyboard() const override { return false; }
};

TEST(SwapRenderer, SoftwareToSoftwareKeepsTheWindowAndThePixels) {
    test::ProgramLog log;
    auto owner = std::make_unique<gfx::GfxOwner>();
    WindowRecord window;
    window.processor_flag = 1;
    ASSERT_TRUE(gfx::list_primary_modes(*owner, window));
    ASSERT_TRUE(gfx::choose_screen_modes(*owner, window));
    gfx::reopen_screen(*owner, window);
    ScreenRecord& record = screen_slot().record;
    ASSERT_NE(record.state, no_screen_yet) << log.last();

    // The maker has to be in place before the event is fed, because feeding it is what brings the
    // developer state into being.
    debug::set_ui_context_maker([] { return Result<std::unique_ptr<debug::UiContext>>(std::make_unique<NullContext>()); });
    debug::InputEvent motion;
    motion.kind = debug::InputEvent::Kind::MouseMotion;
    debug::feed_event(motion);
    ASSERT_TRUE(debug::has_developer_state());

    const auto pixels = record.pixels;
    SDL_Window* const game_window = record.window;
    const sdl::RendererToken old_token = record.renderer.token;
    const std::uint8_t state = record.state;
    const auto frame_width = record.frame_width, window_width = record.window_width;

    // The second round swaps out a renderer that a swap made, not the one the opening made, so the
    // old token is read anew each time.
    for (int round = 0; round < 2; ++round) {
        const sdl::RendererToken before = record.renderer.token;
        ASSERT_TRUE(screen::swap_renderer(render::RendererKind::Software, std::nullopt, 800, 600).ok());
        EXPECT_EQ(record.window, game_window);
        EXPECT_EQ(record.pixels, pixels);
        EXPECT_EQ(record.state, state);
        EXPECT_EQ(record.frame_width, frame_width);
        EXPECT_EQ(record.window_width, window_width);
        EXPECT_FALSE(sdl::renderer_live(before));
        EXPECT_TRUE(sdl::renderer_live(record.renderer.token));
        ASSERT_TRUE(record.frame_texture);
        // An SDL texture belongs to the renderer that created it, so the frame texture must be
        // remade with each swap and carry the new token.
        EXPECT_EQ(record.frame_texture->token, record.renderer.token);
        EXPECT_EQ(record.frame_texture->width, frame_width);
    }
    EXPECT_NE(record.renderer.token, old_token);
    EXPECT_EQ(render::chosen_renderer(), render::RendererKind::Software);
    EXPECT_FALSE(debug::has_developer_state());
    debug::set_ui_context_maker(nullptr);
}

}  // namespace
}  // namespace zelk::shell
