/*
 * Reads words of the checkpoint tables in two ways: by an address in a space where the tables
 * follow one another, or by an entry number counted from a table's first word. The address readers
 * share read_space and differ in the base they add; the entry readers check the number against the
 * table's length first. A bad address or number is refused, except in checkpoint_entry_at, which
 * returns an error.
 */
#include "zelk/base/memory/checkpoint_tables.hpp"

#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::session {

namespace checkpoints {

std::uint32_t space_word(ImageCRef<blocks::CheckpointTables::size> record, std::uint32_t address) {
    for (const auto& table : space) {
        // Only the upper end is tested, so the list must be in ascending order without gaps;
        // otherwise the subtraction below could wrap.
        if (address >= table.space_start + table.words) continue;
        // Part of the space has no words in the record and reads as 0.
        if (table.payload_word == not_stored) return 0;
        return record.u32((static_cast<std::size_t>(table.payload_word) + (address - table.space_start)) * 4);
    }
    host_hooks::report_refused(word_what, word_why);
}

}  // namespace checkpoints

namespace {

using namespace checkpoints;

std::uint32_t read_space(const CheckpointPlace& place, std::uint32_t address, std::uint32_t base) {
    // Worked out in 64 bits so that no masked address wraps back into the space.
    std::uint64_t at = std::uint64_t{address & address_mask} + base;
    return place.with([&](auto record) {
        // Also keeps the cast below from cutting off high bits.
        if (at >= space_end) host_hooks::report_refused(word_what, word_why);
        return space_word(record, static_cast<std::uint32_t>(at));
    });
}

std::uint32_t table_entry(Session& session, std::uint32_t n, std::uint32_t entries, std::size_t first_word) {
    auto record = session::read(session.checkpoint_tables);
    if (n >= entries) host_hooks::report_refused(checkpoint_past, checkpoint_past);
    return record->u32((first_word + n) * 4);
}

}  // namespace

std::uint32_t word_by_address(const CheckpointPlace& place, std::uint32_t address) {
    return read_space(place, address, base_a);
}

std::uint32_t word_by_address_2(const CheckpointPlace& place, std::uint32_t address) {
    return read_space(place, address, base_c2);
}

std::uint32_t table_word(Session& session, std::uint32_t address) {
    return read_space(CheckpointPlace::live(session.checkpoint_tables), address, base_e);
}

std::uint32_t checkpoint_entry(Session& session, std::uint32_t n) {
    return table_entry(session, n, a_entries, a_first_word);
}

std::uint32_t checkpoint_entry_5143(Session& session, std::uint32_t n) {
    return table_entry(session, n, b_entries, b_first_word);
}

std::uint32_t checkpoint_c_entry(Session& session, std::uint32_t n) {
    // Entry 0 here is the table's third word. The limit shrinks by the same 2, so the largest n
    // still lands on the table's last word.
    return table_entry(session, n, c_entries - 2, c_first_word + 2);
}

Result<std::uint32_t> checkpoint_entry_at(const CheckpointPlace& place, std::uint32_t n) {
    if (n >= a_entries) return Error::bad_input("a checkpoint past the checkpoint table");
    return place.with([&](auto record) { return record.u32((a_first_word + n) * 4); });
}

}  // namespace zelk::session
