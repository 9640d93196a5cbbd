// The menu screen opened as the start-up opens it, for tests that need a screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gfx/list_primary_modes.hpp"
#include "gfx/try_screen_mode.hpp"
#include "shell/screen.hpp"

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

}  // namespace zelk::shell::test_support
