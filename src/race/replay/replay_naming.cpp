/*
 * Copies the highlighted slot's name into the text entry's line and then blanks it in the slot,
 * logging the name from the slot before the move and from the entry after it.
 */
#include "race/replay/replay_naming.hpp"

#include <array>
#include <cstring>

#include "fatal/refuse.hpp"
#include "logfile/game_log.hpp"
#include "logfile/read_c_text.hpp"
#include "zelk/base/memory/range_check.hpp"

namespace zelk::logfile {
namespace {

// The zero-ended text of a field of `size` bytes.
std::string c_text_or_refuse(const std::uint8_t* field, std::size_t size) {
    const place::TextPlace text{size, [field](std::size_t k) { return field[k]; }, 0};
    auto read = place::read_c_text(text);
    if (!read) fatal::refuse("logfile::log_write", read.error().text);
    return std::move(*read);
}

}  // namespace

Status log_write(const ReplayListPosition& position, ReplaySlotNames& names, TextEntryLine& entry) {
    // Rows count from 1: page 2, row 5 is slot 44, whose name starts at byte 1,408. Row 0 on page
    // 0 wraps to a huge 64-bit number, which the check below refuses.
    const std::uint64_t slot = std::uint64_t{position.row} + std::uint64_t{replay_rows_a_page} * position.page - 1;
    if (slot >= replay_slots) return Error::bad_input("highlighted name past the list");
    const std::size_t at = 32 * static_cast<std::size_t>(slot);
    std::string name;
    {
        const auto bytes = names.read();
        write_line("getrepsaveslotname result=", false, 1);
        write_line(c_text_or_refuse(bytes->data() + at, 32), true, 1);
        ZELK_TRY(plain_buffer::check_range(ReplaySlotNames::size, at, 31, "a replay slot's name"));
        name.assign(reinterpret_cast<const char*>(bytes->data() + at), 31);
    }
    {
        auto line = entry.write();
        std::memset(line->data(), 0, 4);
        std::memcpy(line->data() + 4, name.data(), 31);
        line->data()[35] = 1;
    }
    // The slot is cleared only after the entry has its copy. The write covers 31 of the slot's 32
    // bytes and leaves the last as it is.
    if (!names.write_at(at, std::string(31, '\0'), "a replay slot's name")) return Error::bad_input(std::string(plain_buffer::past_the_end));
    const auto line = entry.read();
    write_line("Backed up name=", false, 1);
    write_line(c_text_or_refuse(line->data() + 4, 32), true, 1);
    return ok();
}

}  // namespace zelk::logfile
