/*
 * Flips the rain-and-snow key, and deletes the saved data after a confirmed question. The switch
 * goes to the settings in use and to the settings file. The deletion runs through a chain of early
 * exits, each a success that changes no data: a closed page, no way to show a dialog, or an answer
 * other than Yes. Past them the data is deleted, the result is shown and the program is told to
 * quit.
 */
#include "menu/actions/settings_file_actions.hpp"

#include <fmt/format.h>

#include <array>

#include "error_dialog/dialog_port.hpp"
#include "error_dialog/notices.hpp"
#include "error_dialog/stop_dialog.hpp"
#include "menu_state/process_values.hpp"
#include "owners/loop_handles.hpp"
#include "saves/delete_saved_data.hpp"
#include "settings/key_file.hpp"
#include "settings/read_settings.hpp"
#include "shell/window/window_follow.hpp"
#include "standalone/end.hpp"
#include "strings/language_text.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {

namespace {

constexpr std::string_view precipitation_key = "noprecipitation";
namespace dialog_text = error_dialog::text_id;
constexpr std::uint16_t all_deleted_text = 0x21A5, some_left_text = 0x21A6;

Status toggle_rain_and_snow() {
    // The key says the opposite of the switch: while rain and snow are on the key becomes 1, which
    // turns them off.
    const std::uint32_t value = rain_and_snow_on() ? 1 : 0;
    settings::set_key(precipitation_key, value);
    const std::array<settings::KeyChange, 1> keys{{{precipitation_key, value}}};
    settings::put_keys_in_settings_file(keys, "graphics");
    return ok();
}

// Yes only when the stop dialog was shown and answered with its Yes; a dialog already up is a no.
bool ask_delete_question(error_dialog::DialogPort& port) {
    const std::string question = language::added_text_with(dialog_text::delete_question, "");
    logfile::write_program_line(fmt::format("question: {}", question));
    bool yes = false;
    // If the dialog cannot be raised, the answer stays no. A successful raise must be matched by
    // the lowering below.
    if (error_dialog::raise_dialog()) {
        constexpr std::array choices{error_dialog::DialogChoice::Yes, error_dialog::DialogChoice::No};
        const std::uint8_t answer = error_dialog::show_stop_dialog(port, dialog_text::delete_title, question, choices, 1, 5);
        error_dialog::lower_dialog();
        yes = answer == static_cast<std::uint8_t>(error_dialog::DialogChoice::Yes);
    }
    logfile::write_program_line(fmt::format("question: answered {}", yes ? "yes" : "no"));
    return yes;
}

Status delete_saved_data(Owners& owners) {
    // The action does nothing unless the advanced page's value is non-zero.
    if (advanced_page().load() == 0) return ok();
    error_dialog::DialogPort* port = error_dialog::thread_port();
    // With dialogs off, no port on this thread or a quit already asked for, the question counts as
    // answered no.
    if (error_dialog::dialogs_switched_off() || !port || port->quit_requested()) {
        logfile::write_program_line("error_dialog: a question could not be shown: no");
        return ok();
    }
    if (!ask_delete_question(*port)) return ok();
    // Set before the deletion starts, and it stays set even when some data could not be deleted.
    standalone::set_saved_data_deleted();
    const std::uint64_t failed = saves::delete_all_saved_data();
    // A count of 0 failures picks the text for all deleted; one failure is enough for the other
    // text.
    error_dialog::show_notice(language::added_text_with(failed == 0 ? all_deleted_text : some_left_text, ""));
    shell::LoopHandles handles = owners::loop_handles(owners);
    // Quitting is asked for after the notice, whether or not everything was deleted.
    shell::set_quit(handles);
    return ok();
}

}  // namespace

bool rain_and_snow_on() {
    const auto kind = settings::key_kind(precipitation_key);
    // A missing key, or one that is not read-write, counts as on whatever its value.
    if (!kind || *kind != settings::KeyKind::ReadWrite) return true;
    return settings::key_value(precipitation_key) == 0;
}

namespace pages {

Status settings_file_action(LoopContext& screen, const MenuAction& action, std::uint32_t) {
    if (action.id == ActionId::ToggleRainAndSnow) return toggle_rain_and_snow();
    if (action.id == ActionId::DeleteSavedData) return delete_saved_data(screen.owners);
    return ok();
}

}  // namespace pages

}  // namespace zelk::menu
