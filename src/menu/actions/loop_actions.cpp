/*
 * Menu actions that run another loop over the current screen, or mark the screen as finished. The
 * ones that leave do not close anything themselves: they set flags in the loop store and return.
 * Some prepare a page's state before the nested loop starts, so the order of reset and run
 * matters.
 */
#include "menu/actions/loop_actions.hpp"

#include "menu/films/play_films.hpp"
#include "menu/actions/advanced_page.hpp"
#include "menu/actions/option_actions.hpp"
#include "menu/actions/event_world.hpp"
#include "menu/actions/player_actions.hpp"
#include "menu/actions/nested_loop.hpp"
#include "menu/screen/screen_world.hpp"
#include "owners/owners.hpp"

namespace zelk::menu {

Status run_loop_action(LoopContext& screen, const MenuAction&, std::uint32_t constant) {
    return run_nested_loop(screen, static_cast<std::uint8_t>(constant));
}

Status visual_options_loop_action(LoopContext& screen, const MenuAction&, std::uint32_t constant) {
    pages::reset_graphics_page(screen.owners);
    // The status is kept instead of returned at once, so that the page is reset after a failed
    // loop too.
    Status ran = run_nested_loop(screen, static_cast<std::uint8_t>(constant));
    pages::reset_graphics_page(screen.owners);
    return ran;
}

Status axis_open(LoopContext& screen, const MenuAction& action, std::uint32_t constant) {
    // The axis must be set before the loop runs, since the loop is given only its id.
    pages::edit_axis(screen.owners, action.first);
    return run_nested_loop(screen, static_cast<std::uint8_t>(constant));
}

Status advanced_loop_action(LoopContext& screen, const MenuAction&, std::uint32_t constant) {
    pages::reset_advanced_page(screen.owners);
    return run_nested_loop(screen, static_cast<std::uint8_t>(constant));
}

Status nothing(LoopContext&, const MenuAction&, std::uint32_t) { return ok(); }

Status go_back(LoopContext& screen, const MenuAction&, std::uint32_t) {
    {
        // The braces end the write to the loop store before the drawing store is opened.
        auto loop = screen.menu.loop_store.write();
        loop->leave_screen = 1;
        loop->event_left = 0;
    }
    screen.menu.draw_work_store.write()->screen_result = 0;
    return ok();
}

Status leave_with_carry(LoopContext& screen, const MenuAction&, std::uint32_t) {
    // Unlike go_back, this leaves event_left and screen_result as they are.
    auto loop = screen.menu.loop_store.write();
    loop->leave_screen = 1;
    loop->class_shown = 1;
    return ok();
}

Status ask_to_leave(LoopContext& screen, const MenuAction&, std::uint32_t) {
    screen.menu.loop_store.write()->ask_leave = 1;
    return ok();
}

Status flip_yes_no(LoopContext& screen, const MenuAction&, std::uint32_t) {
    auto pages = screen.menu.pages_store.write();
    pages->answer ^= 1;
    return ok();
}

Status show_intro(LoopContext& screen, const MenuAction& action, std::uint32_t constant) {
    // If the films fail, the error returns before go_back, and the screen is not told to leave.
    ZELK_TRY(play_intro_films(screen.owners));
    return go_back(screen, action, constant);
}

Status new_simulation_if_unlocked(LoopContext& screen, const MenuAction&, std::uint32_t) {
    // A refusal is not an error: the sound plays, the wait runs for up to 250 ms (a key ends it
    // sooner), and the screen goes on.
    if (event_world().simulation_unlocked(screen.owners) == 1) return run_nested_loop(screen, new_simulation_loop_id);
    screen_world().play_menu_sound(screen.owners, refusal_sound);
    refusal_wait(screen.owners, locked_simulation_wait_ms);
    return ok();
}

}  // namespace zelk::menu
