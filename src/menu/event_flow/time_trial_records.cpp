/*
 * Finds the time trial stage chosen in the event store and keeps its holder and best times. The
 * choice is resolved to a stage-table record, and that record's event slot gives the block of best
 * times which the check, clear and insert steps work on. Inserting builds a row from a recorded
 * time, puts it over the block's last row and then orders the block. Steps resolve the stage
 * afresh instead of passing it along, so the event store's choice must stay the same until an
 * insertion ends.
 */
#include "menu/event_flow/time_trial_records.hpp"

#include <algorithm>
#include <cstring>

#include "game_data/cheats_store.hpp"
#include "game_data/names_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/flow/start_event.hpp"
#include "menu/prepare/default_best_times.hpp"
#include "owners/access.hpp"
#include "records/stage_list.hpp"
#include "saves/rankings.hpp"

namespace zelk::menu::event_flow {
namespace {

namespace pf = player_field;

// Stage tables and the championship table hold different numbers of records, so the bound depends
// on which kind the reference names.
std::size_t record_limit(const records::StageTableRef& ref) {
    return ref.stage_table() ? records::stage_table_records : records::championship_records;
}

Status refuse_end_mark(const records::StageTableRef& ref) {
    // The index equal to the record count is the end mark. current_stage_record lets it through,
    // so callers that need a real record add this refusal.
    if (static_cast<std::size_t>(ref.record) == record_limit(ref)) return Error::bad_input(std::string(end_mark_as_record));
    return ok();
}

// The current player 0..3 ("a current player past the four").
Result<std::uint32_t> current_player(Owners& owners) {
    const std::uint32_t cur = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    if (cur > 3) return Error::bad_input(std::string(flow::current_player_past_four));
    return cur;
}

saves::TypedTable& best_times_table(Owners& owners, std::size_t n) { return owners.saves->best_times_store->table(n); }

// The step under the lock of the stage's best times, on its block's ten rows.
template <typename Step>
Status with_block(Owners& owners, const StageBestTimes& at, Step&& step) {
    // Refuses a block the table doesn't hold before the step runs, so steps may use all ten rows
    // from `first` on without checking again.
    return saves::with_row_block(best_times_table(owners, at.table), at.block, stage_past_best_times,
                                 std::forward<Step>(step));
}

}  // namespace

Result<records::StageTableRef> current_stage_record(Owners& owners) {
    // Group, stage and entry are read under one lock, so they can't be a mix of an old and a new
    // choice.
    const auto [group, stage, index] = system::owner::read(owners.screens->events, [](const EventStore& e) {
        return std::array<std::uint32_t, 3>{e.stage_group, e.stage, e.entry};
    });
    if (group > 3) return Error::bad_input(std::string(stage_kind_past_four));
    const records::StageListEntry listed = ZELK_TRY(records::stage_list_entry(group, stage));
    const bool stage_table = listed.kind == records::stage_table_kind;
    // Only a stage-table entry uses its listed slot; any other kind becomes table 0 of list 0,
    // whatever slot the list gives.
    const records::StageTableRef ref{stage_table ? 1u : 0u, stage_table ? listed.slot : 0u, static_cast<std::int32_t>(index)};
    // Uses > and not >= so that the end mark passes: with 8 records, 0 to 7 are records, 8 is the
    // end mark and 9 is refused.
    if (index > record_limit(ref)) return Error::bad_input(std::string(record_past_end));
    return ref;
}

Result<StageBestTimes> current_best_times(Owners& owners) {
    const records::StageTableRef ref = ZELK_TRY(current_stage_record(owners));
    ZELK_TRY(refuse_end_mark(ref));
    const auto slot = static_cast<std::uint32_t>(ZELK_TRY(system::owner::read(
        owners.system->stage_tables, [&](const records::StagesStore& s) -> Result<std::int32_t> {
            const auto record = ZELK_TRY(records::stages_store::record_of(s, ref));
            return records::stages_store::field_i32(record, records::record_field::event_slot);
        })));
    const std::uint32_t group = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.stage_group; });
    // Group 1 has a table of its own; groups 0, 2 and 3 share the other, where the slot alone
    // tells their stages apart.
    const StageBestTimes at{group == 1 ? default_best_times::slot_times_b_table : default_best_times::stage_times_table,
                            slot};
    // The empty step only tests that the block exists. Callers therefore learn of a bad slot here,
    // before they have written anything.
    ZELK_TRY(with_block(owners, at, [](saves::TableRecords&, std::size_t) {}));
    return at;
}

records::NameOfSlot slot_name_of(Owners& owners) {
    // The returned function keeps a reference to the owners, so it must not outlive them. It looks
    // the name up when called, not when made.
    return [&owners](std::uint32_t slot) -> Result<std::array<std::uint8_t, 32>> {
        const names_store::NameEntry name = ZELK_TRY(names_store::slot_name(owners.players->names, slot));
        std::array<std::uint8_t, 32> bytes{};
        for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = name.u8(k);
        return bytes;
    };
}

Status update_time_trial_holder(flow::FlowContext& f) {
    const records::StageTableRef ref = ZELK_TRY(current_stage_record(f.owners));
    const std::uint32_t cur = ZELK_TRY(current_player(f.owners));
    ZELK_TRY(refuse_end_mark(ref));
    const PlayerRecord player = players_store::record(f.owners, cur);
    // The candidate is put together before the stage tables are locked for writing. No comparison
    // is made here: update_holder receives the figures and the record's reference.
    const records::FastestCandidate candidate{player.i32(pf::figure), player.u32(pf::name_slot),
                                              player.u32(pf::nationality), player.u32(pf::car_number)};
    const records::NameOfSlot name_of = slot_name_of(f.owners);
    return system::owner::write(f.owners.system->stage_tables, [&](records::StagesStore& s) {
        return records::stages_store::update_holder(s, ref, records::stages_store::time_trial_holder, candidate, name_of);
    });
}

Status check_best_time(flow::FlowContext& f) {
    const StageBestTimes at = ZELK_TRY(current_best_times(f.owners));
    const std::uint32_t cur = ZELK_TRY(current_player(f.owners));
    // Cleared only once the stage and the player have proved valid, so a refused call leaves the
    // earlier flag in place.
    system::owner::write(f.menus.events, [](EventStore& e) { e.best_time_beaten = 0; });
    const std::int32_t time = players_store::record(f.owners, cur).i32(pf::time);
    std::int32_t last = 0;
    ZELK_TRY(with_block(f.owners, at, [&](saves::TableRecords& rows, std::size_t first) {
        last = saves::best_time_row::time_of(rows.record(first + saves::rows_per_block - 1));
    }));
    // Only a slower time leaves here. With a last time of 5000, 5001 returns with the flag at 0,
    // while 5000 goes on and counts as a new best.
    if (last < time) return ok();
    system::owner::write(f.menus.events, [](EventStore& e) {
        e.best_time_beaten = 1;
        // Only ever raised here: a time that misses the table clears best_time_beaten but leaves
        // show_best_times as it was.
        e.show_best_times = 1;
    });
    return ok();
}

Status clear_best_time_marks(flow::FlowContext& f) {
    const StageBestTimes at = ZELK_TRY(current_best_times(f.owners));
    return with_block(f.owners, at, [](saves::TableRecords& rows, std::size_t first) {
        for (std::size_t n = 0; n < saves::rows_per_block; ++n) saves::best_time_row::set_new_mark(rows.record(first + n), 0);
    });
}

Status put_best_time_row(Owners& owners, const saves::best_time_row::NewRow& row) {
    const StageBestTimes at = ZELK_TRY(current_best_times(owners));
    return with_block(owners, at, [&](saves::TableRecords& rows, std::size_t first) {
        // The step is given a row index and put_over_last wants a block number, so `first` is
        // divided back.
        saves::best_time_row::put_over_last(rows, first / saves::rows_per_block, row);
    });
}

Status order_best_times(Owners& owners) {
    const StageBestTimes at = ZELK_TRY(current_best_times(owners));
    NameStore& names = owners.players->names;
    // Reading and writing back the last name are separate short locks around the pass, so the
    // names store isn't held while the table is locked. The write-back is skipped if the block
    // can't be opened.
    saves::rankings::SwapName swap = system::owner::read(names.last, [](const Image<32>& last) { return last; });
    ZELK_TRY(with_block(owners, at, [&](saves::TableRecords& rows, std::size_t first) {
        saves::rankings::bubble_row_up(rows, first, saves::rankings::event_fields, saves::rankings::before, swap);
    }));
    system::owner::write(names.last, [&](Image<32>& last) { last = swap; });
    return ok();
}

namespace {

template <typename T>
void put_row_word(saves::best_time_row::NewRow& row, saves::best_time_row::Span at, T value) {
    static_assert(sizeof(T) <= 8);
    // Copies no more than the span holds, so a wide value can't spill into the next field: 8 bytes
    // into a 4-byte span keep the first 4 in memory order. A narrower value leaves the rest of the
    // span as it was.
    std::memcpy(row.bytes.data() + at.at, &value, std::min(sizeof(T), at.length));
}

}  // namespace

saves::best_time_row::NewRow best_time_row_of(const cheats_store::TimeRecord& record) {
    namespace row = saves::best_time_row;
    row::NewRow made;
    put_row_word(made, row::head, record.time_code);
    put_row_word(made, row::nationality, record.nationality);
    put_row_word(made, row::car_number, record.car_number);
    put_row_word(made, row::time, record.time);
    put_row_word(made, row::after_total, record.cheat_bits);
    for (std::size_t k = 0; k < row::name.length; ++k) made.bytes[row::name.at + k] = record.name.u8(k);
    // name_index already counts from 0, so it is used without subtracting 1: index 2 points 64
    // bytes past the start of the names.
    made.ref = saves::PlayerNameRef{0, static_cast<std::uint8_t>(record.name_index),
                                    saves::names_address + 32 * record.name_index};
    return made;
}

Status insert_best_time(Owners& owners) {
    const records::StageTableRef ref = ZELK_TRY(current_stage_record(owners));
    // Called only for its checks, and the result is dropped. A stage without a block of best times
    // is refused before recording starts.
    ZELK_TRY(current_best_times(owners));
    return cheats_store::record_stage_time(
        owners, ref, static_cast<std::uint32_t>(ref.record),
        [&owners](const records::StageTableRef&, std::uint32_t, const cheats_store::TimeRecord& record) -> Status {
            // The row must be in place before the ordering pass, which moves it up from the
            // bottom. If putting it fails, the pass is not run.
            ZELK_TRY(put_best_time_row(owners, best_time_row_of(record)));
            return order_best_times(owners);
        });
}

}  // namespace zelk::menu::event_flow
