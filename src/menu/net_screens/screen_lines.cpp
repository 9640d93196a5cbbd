/*
 * Formats the log lines of the screens; key 0, which a screen's loop hands over on a turn without
 * a key, is dropped so that waiting does not fill the log.
 */
#include "menu/net_screens/screen_lines.hpp"

#include <fmt/format.h>

#include "zelk/platform/program_log.hpp"

namespace zelk::menu::net_screens {

void note_takes_keys(std::string_view screen, std::string_view detail) {
    if (detail.empty()) logfile::write_program_line(fmt::format("{}: takes keys", screen));
    else logfile::write_program_line(fmt::format("{}: takes keys, {}", screen, detail));
}

void note_key_taken(std::string_view screen, std::uint8_t key) {
    if (key != 0) logfile::write_program_line(fmt::format("{}: key {} taken", screen, key));
}

}  // namespace zelk::menu::net_screens
