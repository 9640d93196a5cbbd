// The menu screen opened as the start-up opens it, for tests that need a screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "gfx/list_primary_modes.hpp"
#include "gfx/try_screen_mode.hpp"
#include "shell/screen.hpp"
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

// Points SDL at the virtual display with Mesa's software GL and the least renderer limits, for
// tests of the OpenGL backend.
inline void use_software_gl(const test::VirtualDisplay& display) {
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    render::renderer_limits().anisotropy = 1;
    render::renderer_limits().samples = 1;
}

}  // namespace zelk::shell::test_support
