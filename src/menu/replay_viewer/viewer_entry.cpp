/*
 * Turns the viewer's packed argument into the slot to open and tells the player when a replay is
 * damaged or cannot be saved. A decoded argument goes to choose_slot, which settles it without a
 * screen where it can and otherwise runs the slot screen and passes the chosen number through
 * automatic_slot. No state is kept between calls.
 */
#include "menu/replay_viewer/viewer_entry.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "error_dialog/notices.hpp"
#include "strings/language_text.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::replay_viewer {
namespace {

constexpr std::size_t most_automatic = 20;

}  // namespace

ViewerArgument decode_argument(std::uint64_t argument) {
    ViewerArgument decoded;
    // Bit 0 decides how the rest is read: 0x0000000500000101 gives slot 5 with a return after
    // play, while 0x300 gives no slot and mode 3.
    decoded.slot_given = (argument & 1) != 0;
    if (decoded.slot_given) {
        decoded.slot = static_cast<std::uint32_t>(argument >> 32);
        decoded.mode = mode_given;
        decoded.return_after_play = (argument & 0x100) != 0;
    } else {
        decoded.mode = static_cast<std::uint8_t>(argument >> 8);
    }
    return decoded;
}

std::uint32_t automatic_slot(std::uint32_t chosen, std::span<const std::uint8_t> automatic_list) {
    if (chosen < automatic_from || chosen > automatic_to) return chosen;
    // The range check above keeps this unsigned subtraction from wrapping. With a list of {4, 9},
    // 101 has index 1 and becomes 521, while 102 is past the list and stays 102.
    const std::size_t index = chosen - automatic_from;
    if (index >= std::min(automatic_list.size(), most_automatic)) return chosen;
    return automatic_list_slot + automatic_list[index];
}

Result<std::optional<std::uint32_t>> choose_slot(const ViewerArgument& argument, const SlotScreen& screen,
                                                 std::span<const std::uint8_t> automatic_list) {
    using Slot = std::optional<std::uint32_t>;
    if (argument.slot_given) return Slot{argument.slot};
    if (argument.mode == mode_in_memory) return Slot{slot_in_memory};
    // Calling an empty std::function would throw, so having no screen counts as nothing chosen.
    if (!screen) return Slot{};
    const SlotScreenEnd end = ZELK_TRY(screen(argument.mode == mode_save ? save_slot_screen : replay_slot_screen));
    if (end.how == SlotScreenEnd::How::WithoutResult) return Error::bad_input(std::string(slot_screen_without_result));
    if (end.how != SlotScreenEnd::How::Chosen) return Slot{};
    return Slot{automatic_slot(end.slot, automatic_list)};
}

void tell_replay_not_saved(std::string_view why) {
    constexpr std::uint16_t cannot_save_text = 0x21F8;
    logfile::write_program_line(fmt::format("menu::replay_viewer: the replay cannot be saved: {}", why));
    error_dialog::show_notice(language::added_text_with(cannot_save_text, why));
}

void report_damaged_replay(std::uint32_t slot) {
    constexpr std::uint16_t damaged_replay_text = 0x20E7;
    if (slot >= 100) return;
    error_dialog::show_notice(language::added_text_with(damaged_replay_text, std::to_string(slot + 1)));
}

}  // namespace zelk::menu::replay_viewer
