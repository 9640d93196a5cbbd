/*
 * Supplies the record-keeping code with access to the stage tables and the saved best times. Each
 * of the two public steps fills a set of callbacks and hands it to a shared routine, which decides
 * when to call them. Fastest speeds are read from and written to the championship table's records,
 * while best times go through the saves and the event store.
 */
#include "menu/flow/stage_record_steps.hpp"

#include <algorithm>

#include "game_data/best_time_check.hpp"
#include "game_data/event_steps.hpp"
#include "game_data/names_store.hpp"
#include "menu/event_flow/time_trial_records.hpp"
#include "owners/access.hpp"
#include "records/stages_store.hpp"
#include "saves/stage_best_times.hpp"

namespace zelk {
namespace {

namespace rf = records::record_field;

// Record `index` of the championship table.
records::StageTableRef championship_record(std::uint32_t index) {
    // The index is capped before it becomes signed: 0x80000000 turns into 0x7FFFFFFF and not into
    // a negative record number.
    return {0, 0, static_cast<std::int32_t>(std::min<std::uint32_t>(index, 0x7FFFFFFF))};
}

// Copies the four fields out, so the entry stays usable after the read access ends.
Result<event_steps::FastestEntry> fastest_of(Owners& owners, std::uint32_t index) {
    return system::owner::read(owners.system->stage_tables,
                               [&](const records::StagesStore& store) -> Result<event_steps::FastestEntry> {
                                   const auto record = ZELK_TRY(records::stages_store::record_of(store, championship_record(index)));
                                   event_steps::FastestEntry entry;
                                   entry.speed = records::stages_store::field_i32(record, rf::fastest_speed);
                                   // Copies the full fixed width of the name field, with no search
                                   // for a terminator.
                                   std::copy_n(record.begin() + rf::fastest_name, rf::name_size, entry.name.data());
                                   entry.nationality = static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::fastest_nation));
                                   entry.car_number = static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::fastest_car));
                                   return entry;
                               });
}

// The counterpart of fastest_of: both must use the same four fields and the same name width. The
// record is looked up before the first write, so a bad index changes nothing.
Status set_fastest_of(Owners& owners, std::uint32_t index, const event_steps::FastestEntry& entry) {
    return system::owner::write(owners.system->stage_tables, [&](records::StagesStore& store) -> Status {
        const auto record = ZELK_TRY(records::stages_store::record_mut(store, championship_record(index)));
        records::stages_store::set_field(record, rf::fastest_speed, static_cast<std::uint32_t>(entry.speed));
        std::copy_n(entry.name.data(), rf::name_size, record.begin() + rf::fastest_name);
        records::stages_store::set_field(record, rf::fastest_nation, entry.nationality);
        records::stages_store::set_field(record, rf::fastest_car, entry.car_number);
        return ok();
    });
}

// The time of the last of an event's ten best times: a time not above it enters them.
Result<std::uint32_t> last_kept_time(Owners& owners, std::uint32_t event) {
    std::int32_t last = 0;
    ZELK_TRY(saves::with_row_block(owners.saves->best_times_store->table(2), event, "an event past the stages' best times",
                                   [&](saves::TableRecords& rows, std::size_t first) {
                                       // The block's rows count from first, so the tenth is first
                                       // + 9: a block that starts at row 20 has its last time in
                                       // row 29.
                                       last = saves::best_time_row::time_of(rows.record(first + 9));
                                   }));
    return static_cast<std::uint32_t>(last);
}

}  // namespace

// Fills only the three callbacks set here. If record_fastest_speeds comes to use another one, it
// has to be set here too, because an empty std::function throws when called.
Status players_store::names_into_records(menu::flow::FlowContext& f) {
    event_steps::EventStepOps ops;
    ops.name_of = [&f](std::uint32_t slot) { return names_store::slot_name(f.owners.players->names, slot); };
    ops.fastest = [&f](std::uint32_t index) { return fastest_of(f.owners, index); };
    ops.set_fastest = [&f](std::uint32_t index, const event_steps::FastestEntry& entry) {
        return set_fastest_of(f.owners, index, entry);
    };
    return record_fastest_speeds(f.owners, ops);
}

Status cheats_store::players_best_times(menu::flow::FlowContext& f) {
    Owners& owners = f.owners;
    best_time_check::BestTimeSteps steps;
    // The event is looked up when the callback runs, not when the step is set up, and a failed
    // lookup goes back to the caller as its error.
    steps.find_event_row = [&owners]() -> Result<best_time_check::EventRow> {
        const std::uint32_t event = ZELK_TRY(event_store::current_event_index(owners));
        return best_time_check::EventRow{event, static_cast<std::uint8_t>(event)};
    };
    // Gives the time to beat, which is the slowest one kept for the event.
    steps.best_time = [&owners](std::uint32_t event) { return last_kept_time(owners, event); };
    steps.insert = [&owners](std::uint32_t event, const TimeRecord& record) {
        // The time record is converted to the saved row's layout before it is written.
        return event_store::write_stage_best_time(owners, event, menu::event_flow::best_time_row_of(record));
    };
    steps.update_names = [&owners](std::uint32_t event) { return event_store::exchange_stage_best_name(owners, event); };
    return best_time_check::check_best_times(owners, steps);
}

}  // namespace zelk
