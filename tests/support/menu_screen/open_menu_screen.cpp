/*
 * Takes the owners through video start, mode listing, mode choice and screen opening in that
 * order, and returns at the first stage found to have failed with a message naming it.
 */
#include "zelk/test/open_menu_screen.hpp"

#include "gfx/owner.hpp"
#include "gfx/screen/screen.hpp"
#include "gfx/screen_modes/list_primary_modes.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "render/quads/switches.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"

namespace zelk::test {

::testing::AssertionResult open_menu_screen(Owners& owners) {
    gfx::GfxOwner& gfx = owners.picture->gfx;
    shell::WindowRecord& window = owners.system->window_record;
    if (!sdl::init_video()) return ::testing::AssertionFailure() << "SDL's video did not start";
    // Empties the queue, so events left from the video start are not read later as the test's own.
    while (sdl::poll_event()) {
    }
    gfx::draw2d::set_switches({false, false, false});
    owners::fill_slots(owners);
    window.processor_flag = 1;
    if (!gfx::list_primary_modes(gfx, window)) return ::testing::AssertionFailure() << "no screen modes listed";
    if (!gfx::choose_screen_modes(gfx, window)) return ::testing::AssertionFailure() << "no screen mode chosen";
    gfx::reopen_screen(gfx, window);
    // The outcome of reopen_screen is read from the screen slot, whose state still says no screen
    // if the opening failed.
    if (shell::screen_slot().record.state == shell::no_screen_yet)
        return ::testing::AssertionFailure() << "the menu screen did not open";
    if (window.screen.bytes_per_pixel != 4u)
        return ::testing::AssertionFailure() << "the screen has " << window.screen.bytes_per_pixel << " bytes a pixel";
    // Allocates only when no buffer exists yet, so one already present is kept.
    if (gfx.picture_buffer == 0 && !gfx::allocate_picture_buffer(gfx))
        return ::testing::AssertionFailure() << "no picture buffer";
    return ::testing::AssertionSuccess();
}

}  // namespace zelk::test
