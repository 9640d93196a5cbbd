/*
 * Takes and releases the race memory's two lists, keeping the record's own count in step with the
 * program's counters. Both releases share one helper that refuses while a block is held, and reset
 * their own fields only after it succeeds.
 */
#include "zelk/base/memory/race_memory.hpp"

namespace zelk::memory {

namespace {

// Steps 1 and 2 shared by both releases; the caller resets the list's companion values.
Status release_race_list(RaceMemorySection& race, MemoryListState RaceMemory::*which) {
    if (((*race.read()).*which).block) return Error::bad_input(std::string(holding_a_block));
    auto record = race.write();
    MemoryListState& list = (*record).*which;
    record->memory_count -= list.size;
    if (list.size != 0) {
        count_out(list.size);
        list = {};
    }
    return ok();
}

}  // namespace

void take_list_b(RaceMemorySection& race, PointRecordTables& tables) {
    auto record = race.write();
    constexpr auto size = static_cast<std::uint32_t>(point_table_slots_size);
    // The size is added once for the whole set of tables, not once per table.
    record->memory_count += size;
    record->list_b.size += size;
    count_in(size);
    for (PointRecordTable& table : tables) {
        table.fill(0, point_table_slots_size, 0);
        table.set_u8(point_table_ready_at, 1);
    }
    record->list_b_in_use = 1;
}

Status release_list_a(RaceMemorySection& race) {
    ZELK_TRY(release_race_list(race, &RaceMemory::list_a));
    // The helper's borrow has ended by now, so the record can be borrowed again. The markers get
    // all bits set, not zero.
    auto record = race.write();
    record->list_a_companion = 0;
    record->list_a_markers.fill(~std::uint64_t{0});
    return ok();
}

Status release_list_b(RaceMemorySection& race, PointRecordTables& tables) {
    // A refusal returns here, leaving the tables marked ready and the list in use.
    ZELK_TRY(release_race_list(race, &RaceMemory::list_b));
    race.write()->list_b_in_use = 0;
    for (PointRecordTable& table : tables) table.set_u8(point_table_ready_at, 0);
    return ok();
}

}  // namespace zelk::memory
