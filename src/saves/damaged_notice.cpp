/*
 * Reports damaged files in the program log and to the player. Both reporting functions log the
 * damage and then raise the notice; damaged_notice gets the kept name from its caller, while
 * damaged_and_set_aside moves the file itself and passes on the name it got. An empty kept name
 * means there is none to tell.
 */
#include "saves/damaged_notice.hpp"

#include <fmt/format.h>

#include "error_dialog/notices.hpp"
#include "files/open/replace_file.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::saves {

namespace {
void raise_damaged(std::uint16_t text_id, std::string_view slot_text, std::string_view kept_as) {
    error_dialog::Notice notice = error_dialog::Notice::by_id(text_id, std::string(slot_text));
    if (!kept_as.empty()) notice = std::move(notice).then(damaged_kept_text, std::string(kept_as));
    // The key holds the text id and the slot text, so each damaged slot tells the player once.
    error_dialog::notice_once(fmt::format("saves.damaged:{:04X}:{}", text_id, slot_text), std::move(notice));
}
void log_damaged(std::string_view slot_text, std::string_view reason) {
    logfile::write_program_line(fmt::format("saves: {} is damaged: {}", slot_text, reason));
}
}  // namespace

void damaged_notice(std::uint16_t text_id, std::string_view slot_text, std::string_view reason,
                    std::string_view kept_as) {
    log_damaged(slot_text, reason);
    raise_damaged(text_id, slot_text, kept_as);
}

void damaged_and_set_aside(std::uint16_t text_id, std::string_view slot_text, std::string_view reason,
                           std::string_view game_path) {
    log_damaged(slot_text, reason);
    // The argument is evaluated first, so the file is set aside before the notice is raised. If
    // that fails the name is empty and the notice leaves out the text on the kept file.
    raise_damaged(text_id, slot_text, set_damaged_aside(game_path));
}

std::string set_damaged_aside(std::string_view game_path) {
    auto kept = files::set_aside(game_path);
    if (!kept) {
        logfile::write_program_line(
            fmt::format("saves: {} could not be set aside: {}", game_path, kept.error().text));
        return {};
    }
    logfile::write_program_line(fmt::format("saves: {} set aside as {}", game_path, *kept));
    return std::move(*kept);
}

namespace auto_slots {
std::string slot_number_text(std::uint32_t slot, bool saved_games) {
    // Shown numbers count from 1: slot 100 is "auto 1", while slot 110 is "111" for saved games
    // and "auto 11" for replays.
    if (slot >= 100 && slot - 100 < (saved_games ? 10u : 20u)) return fmt::format("auto {}", slot - 99);
    // Widened before 1 is added, so the highest slot value does not wrap to 0.
    return std::to_string(std::uint64_t{slot} + 1);
}
}  // namespace auto_slots

}  // namespace zelk::saves
