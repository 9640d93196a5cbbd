/*
 * Clears the leaving flags a recovery may have left standing, then writes the log line and shows
 * the dialog. The flags go first, so they are already clear while the player reads the message,
 * whatever is chosen there.
 */
#include "menu/screen/main_menu_catch.hpp"

#include <array>

#include "error_dialog/dialog_port.hpp"
#include "error_dialog/dialog_texts.hpp"
#include "error_dialog/stop_dialog.hpp"
#include "menu_state/menu_flags.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {
namespace {

void tell_back_at_main_menu(Owners& owners, const std::string& text) {
    using error_dialog::DialogChoice;
    if (error_dialog::dialogs_switched_off() || owners.system->window.quit.load() != 0) return;
    error_dialog::DialogPort* port = error_dialog::thread_port();
    // A thread without a port stops before `raise_dialog` is called, so this return never leaves a
    // raised dialog behind to be lowered.
    if (!port || !error_dialog::raise_dialog()) return;
    constexpr std::array<DialogChoice, 2> choices{DialogChoice::MainMenu, DialogChoice::Quit};
    const std::string message = error_dialog::with_value(port->added_text(back_to_menu_text), text);
    const std::uint8_t chosen =
        error_dialog::show_stop_dialog(*port, error_dialog::text_id::notice, message, choices, 0, 0);
    error_dialog::lower_dialog();
    // Choosing the main menu needs nothing more here: the caller goes on with the flags already
    // cleared.
    if (chosen == static_cast<std::uint8_t>(DialogChoice::Quit)) owners.system->window.quit.store(1);
}

}  // namespace

void back_at_main_menu(LoopContext& context, const std::string& text) {
    MenuOwner& menu = context.menu;
    logfile::write_program_line("menu::run_front_end: back at the main menu: " + text);
    {
        // The block ends the loop store's write handle before the other stores are written.
        auto loop = menu.loop_store.write();
        loop->event_left = 0;
        loop->leave_screen = 0;
        loop->class_shown = 0;
        loop->ask_leave = 0;
    }
    set_menu_flag(MenuFlag::EventOver, menu, 0);
    menu.flow_store.write()->question_keys = 0;
    menu.draw_work_store.write()->escape_flag = 0;
    logfile::write_program_line("error: " + text);
    tell_back_at_main_menu(context.owners, text);
}

}  // namespace zelk::menu
