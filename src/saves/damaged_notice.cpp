#include "saves/damaged_notice.hpp"

#include <fmt/format.h>

#include "error_dialog/notices.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::saves {

void damaged_notice(std::uint16_t text_id, std::string_view slot_text, std::string_view reason) {
    logfile::write_program_line(fmt::format("saves: {} is damaged: {}", slot_text, reason));
    // The key holds the text id and the slot text, so each damaged slot tells the player once.
    error_dialog::notice_once(fmt::format("saves.damaged:{:04X}:{}", text_id, slot_text), text_id, slot_text);
}

namespace auto_slots {
std::string slot_number_text(std::uint32_t slot, bool saved_games) {
    if (slot >= 100 && slot - 100 < (saved_games ? 10u : 20u)) return fmt::format("auto {}", slot - 99);
    return std::to_string(std::uint64_t{slot} + 1);
}
}  // namespace auto_slots

}  // namespace zelk::saves
