// Set-ups the shell's tests share: the menu screen opened as the start-up opens it, software GL
// on a virtual display, and a developer window UI that records nothing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "debug/imgui_sdl.hpp"
#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "gfx/screen/screen.hpp"
#include "gfx/screen_modes/list_primary_modes.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "shell/window/loop_handles.hpp"
#include "zelk/platform/render/renderer_limits.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::shell::test_support {

struct OpenedScreen {
    std::unique_ptr<gfx::GfxOwner> owner = std::make_unique<gfx::GfxOwner>();
    WindowRecord window;
};

// Lists the modes, chooses them and opens the screen; a failure is the calling test's.
inline void open_menu_screen(OpenedScreen& screen) {
    screen.window.processor_flag = 1;
    ASSERT_TRUE(gfx::list_primary_modes(*screen.owner, screen.window));
    ASSERT_TRUE(gfx::choose_screen_modes(*screen.owner, screen.window));
    gfx::reopen_screen(*screen.owner, screen.window);
    ASSERT_NE(screen_slot().record.state, no_screen_yet) << "the menu screen did not open";
}

// The menu screen opened as the main loop opens it (the platform handles set first, so that the
// opening sizes the recorders), the calling thread drawing through recorder 0, and the loop's
// handles naming the window and the owner. Fixtures derive from it.
struct LoopScreenTest : ::testing::Test {
    OpenedScreen screen;
    std::unique_ptr<draw_calls::DrawRecorders> recorders = std::make_unique<draw_calls::DrawRecorders>();
    LoopHandles handles;
    void SetUp() override {
        draw_calls::handles::set_platform_handles(*screen.owner, *recorders);
        ASSERT_NO_FATAL_FAILURE(open_menu_screen(screen));
        draw_calls::fans::set_thread_recorder(&recorders->slots[0]);
        handles.window = &screen.window;
        handles.gfx = screen.owner.get();
    }
    // The handles are the process's: they go with the records they name.
    void TearDown() override {
        draw_calls::fans::set_thread_recorder(nullptr);
        draw_calls::handles::clear_platform_handles();
    }
};

// Points SDL at the virtual display with Mesa's software GL and the least renderer limits, for
// tests of the OpenGL backend.
inline void use_software_gl(const test::VirtualDisplay& display) {
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    render::renderer_limits().anisotropy = 1;
    render::renderer_limits().samples = 1;
}

// A developer window UI that drops what it is fed and never wants the mouse; it wants the
// keyboard while *keyboard is true (never with no flag).
class QuietUi : public debug::UiContext {
  public:
    explicit QuietUi(const bool* keyboard = nullptr) : keyboard_(keyboard) {}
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
    bool wants_keyboard() const override { return keyboard_ != nullptr && *keyboard_; }

  private:
    const bool* keyboard_;
};

}  // namespace zelk::shell::test_support
