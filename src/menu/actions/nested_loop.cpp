/*
 * Runs a menu loop inside the action that asked for it, and offers a short wait that keeps the
 * window alive. The nested run gets a context of its own built from the same owners, and control
 * returns to the picking screen when the loop's screen ends.
 */
#include "menu/actions/nested_loop.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "menu/loops/loop_table.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu/screen/screen_world.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {

LoopContext nested_context(const LoopContext& screen, std::uint8_t last) {
    return LoopContext{screen.owners, *screen.owners.screens, screen.plain, last};
}

Status run_nested_loop(const LoopContext& screen, std::uint8_t id) {
    const LoopDescriptor& descriptor = loop_descriptor(id);
    const std::string_view name = loop_trace_name(descriptor);
    logfile::write_program_line(fmt::format("{}: runs", name));
    LoopContext context = nested_context(screen);
    ScreenState state = screen_state(descriptor, context);
    const Result<ScreenEnd> ran = run_screen(screen_options(descriptor), state);
    // A failure returns here, before the closing trace and before the settings are saved.
    if (!ran) return ran.error();
    logfile::write_program_line(fmt::format("{}: has left the screen ({})", name, screen_end_text(*ran)));
    if (is_settings_page(id)) screen_world().save_settings(context.owners);
    return ok();
}

void refusal_wait(Owners& owners, std::uint32_t milliseconds) {
    constexpr std::uint32_t slice = 10;
    ScreenWorld& world = screen_world();
    const std::uint32_t start = world.game_clock(owners);
    for (;;) {
        world.follow_window(owners);
        if (world.key_pending(owners) || owners.system->window.quit.load() != 0) return;
        // Unsigned subtraction stays right when the clock wraps: from 4294967290 to 4 is 10 ms.
        const std::uint32_t passed = world.game_clock(owners) - start;
        if (passed >= milliseconds) return;
        // The last sleep is cut to what is left: with 245 of 250 ms passed, it sleeps 5.
        world.sleep_ms(std::min(milliseconds - passed, slice));
    }
}

}  // namespace zelk::menu
