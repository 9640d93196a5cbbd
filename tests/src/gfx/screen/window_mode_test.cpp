/*
 * Opens a real screen and follows, through the program log, when the window mode is applied to it.
 * The keys are listed and chosen first, then reopen_screen runs three times on the same owner: for
 * a new window, with nothing changed, and with a new race size. The screen slot and the window
 * mode are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "gfx/screen/screen.hpp"
#include "gfx/screen_modes/list_primary_modes.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::shell {
namespace {

// Matches only the start of a line, so a check can leave out the outcome that follows the mode.
std::size_t count_starting(const std::vector<std::string>& lines, std::string_view start) {
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); }));
}

// The window mode byte is applied to a new window, and to an open one only when it is
// fullscreen, in mode 1, and its size changes.
TEST(WindowMode, AppliedToANewWindowAndFollowingAFullscreenSize) {
    // The first check needs a window that is still to be created.
    if (screen_slot().record.state != no_screen_yet)
        GTEST_SKIP() << "a screen is open in this process already";
    test::ProgramLog log;
    auto owner = std::make_unique<gfx::GfxOwner>();
    WindowRecord window;
    window.processor_flag = 1;
    ASSERT_TRUE(gfx::list_primary_modes(*owner, window));
    ASSERT_TRUE(gfx::choose_screen_modes(*owner, window));
    // Stored before the first reopen, so that the new window is created with mode 1 in force.
    sdl::window_mode().store(1);
    gfx::reopen_screen(*owner, window);
    ASSERT_EQ(screen_slot().record.state, 1) << log.last();
    auto lines = log.lines();
    EXPECT_EQ(count_starting(lines, "platform: the window mode fullscreen (Exclusive(800, 600)): "), 1u);
    ASSERT_TRUE(sdl::window_fullscreen(screen_slot().record.window));

    log.clear();
    gfx::reopen_screen(*owner, window);  // the same size: nothing applied
    EXPECT_EQ(count_starting(log.lines(), "platform: the window mode"), 0u);

    // Size code 8 is 1024 x 768, so this reopen changes the size of a fullscreen window and the
    // mode has to be applied again.
    owner->modes.race_key = 0x321808;
    gfx::reopen_screen(*owner, window);
    lines = log.lines();
    EXPECT_EQ(count_starting(lines, "platform: the window mode fullscreen (Exclusive(1024, 768)): set"), 1u);
    EXPECT_EQ(screen_slot().record.window_width, 1024u);
    // Puts the shared mode back to 0 for whatever runs next.
    sdl::window_mode().store(0);
}

}  // namespace
}  // namespace zelk::shell
