/*
 * Stores flag and three-state words in single bytes, and builds the ranking table either from
 * defaults or from a guarded copy. The single-byte runs accept only index 0 and pass any other to
 * position_past_end. The guarded path copies the value out during a short step and decodes it
 * afterwards.
 */
#include "zelk/base/memory/plain_run.hpp"

#include <cstring>

namespace zelk {

namespace {
void check_single(std::size_t index) {
    if (index != 0) plain_buffer::position_past_end(index, 1);
}
}  // namespace

std::uint32_t FlagRun::read_word(std::size_t index) const {
    check_single(index);
    return byte;
}

void FlagRun::write_word(std::size_t index, std::uint32_t value) {
    check_single(index);
    byte = value != 0 ? 1 : 0;
}

// The byte is a code, not the value: 0 means 1, 2 means 0, and any other byte means 0xFFFFFFFF.
std::uint32_t ThreeStateRun::read_word(std::size_t index) const {
    check_single(index);
    switch (byte) {
        case 0:
            return 1;
        case 2:
            return 0;
        default:
            return 0xFFFFFFFF;
    }
}

void ThreeStateRun::write_word(std::size_t index, std::uint32_t value) {
    check_single(index);
    switch (value) {
        case 1:
            byte = 0;
            break;
        case 0xFFFFFFFF:
            byte = 1;
            break;
        // Values other than 1 and 0xFFFFFFFF collapse to one state, so a written 5 reads back as
        // 0.
        default:
            byte = 2;
    }
}

}  // namespace zelk

namespace zelk::plain_run {

// Each running thread has its own marker, so the address tells threads apart; the value does not
// matter.
const void* this_thread_marker() {
    thread_local const char marker = 0;
    return &marker;
}

namespace {
std::uint32_t u32_at(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}
}  // namespace

RankingTable default_ranking_table() {
    RankingTable table;
    // Entry 2 is {1447, 2, 14000}; the second field starts again at 0 from entry 23.
    for (std::uint32_t i = 0; i < ranking_entries; ++i) table[i] = {1445 + i, i % 23, 12000 + 1000 * i};
    return table;
}

Result<RankingTable> run_table_step(ReentryGuard& guard, bool take_guarded) {
    RankingTable table = default_ranking_table();
    if (!take_guarded) return table;
    // Must come before the step below, which would otherwise enter a guard this thread already
    // holds.
    if (guard.held_by_this_thread()) return Error::bad_input(std::string(reached_again));

    std::optional<GuardedValue> copy;
    {
        ReentryGuard::Step step(guard);
        copy = step.value();
    }
    if (!copy) return Error::bad_input(std::string(guard.absent_text()));
    if (const auto* stored = std::get_if<StoredError>(&*copy))
        return Error::bad_input(std::string(stored->text));

    const auto& guarded = std::get<GuardedRanking>(*copy);
    for (std::size_t i = 0; i < ranking_entries; ++i) {
        const std::uint8_t* entry = guarded.data() + i * guarded_entry_size;
        // Bit 0 of the first byte picks the source: set, the word at 4 is used; clear, the second
        // byte is scaled, so 3 gives 0x755784 + 96 = 0x7557E4.
        table[i].first = (entry[0] & 1) ? u32_at(entry + 4) : std::uint32_t{entry[1]} * 32 + 0x755784;
        table[i].second = u32_at(entry + 12);
        table[i].third = u32_at(entry + 16);
    }
    return table;
}

}  // namespace zelk::plain_run
