/*
 * Moves stage records from a code into this machine's tables and tells which records belong to a
 * player. The span version of take_stage_records does the matching and copying on a StagesStore;
 * the options version loads its tables into a temporary store, calls the first and copies the
 * tables back. Rows that do not fit are passed over without an error, so one bad row does not stop
 * the rest.
 */
#include "save_code/stage_records.hpp"

#include <algorithm>
#include <memory>
#include <string_view>

namespace zelk::save_code {

namespace {

namespace ss = records::stages_store;
namespace rf = records::record_field;

// The text ends at the first zero, or at the field's end when there is none. It points into the
// record and is valid only as long as the record's bytes are.
std::string_view holder_text(std::span<const std::uint8_t> record, std::size_t at) {
    const auto field = record.subspan(at, rf::name_size);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return {reinterpret_cast<const char*>(field.data()), static_cast<std::size_t>(end - field.begin())};
}

// The runs of fields a code's record brings: from the class times up to the target time, and
// from the fastest holder's name to the record's end.
struct FieldRun {
    std::size_t from, to;
};
// Each run includes `from` and stops before `to`. The bytes from race_stage up to fastest_name lie
// between the runs, so the target keeps its own.
constexpr FieldRun travelling[] = {{rf::class_times, rf::race_stage}, {rf::fastest_name, records::stage_record_size}};

}  // namespace

bool held_by_a_player(std::span<const std::uint8_t> record, const std::vector<std::string>& players) {
    for (const std::size_t at : {rf::fastest_name, rf::time_trial_name}) {
        const std::string_view holder = holder_text(record, at);
        // An unnamed holder is skipped first, so an empty entry among the players does not claim
        // records nobody holds. Names must match byte for byte.
        if (!holder.empty() && std::find(players.begin(), players.end(), holder) != players.end()) return true;
    }
    return false;
}

void take_stage_records(records::StagesStore& store, std::span<const saves::code::StageRecordRow> rows) {
    for (const saves::code::StageRecordRow& row : rows) {
        // The size is checked before any field is read or copied, as both runs and the tag and
        // track reads count on a full record.
        if (row.record.size() != records::stage_record_size) continue;
        // Kind 0 stays 0 and any other kind becomes 1. The slot of a stage table is then checked
        // against the table count before the store is asked for the record.
        const records::StageTableRef ref{row.kind == 0 ? 0u : 1u, row.table, row.number};
        if (ref.stage_table() && ref.slot >= records::stage_table_count) continue;
        const auto target = ss::record_mut(store, ref);
        if (!target) continue;
        const std::span<const std::uint8_t> incoming(row.record);
        if (ss::field_i32(*target, rf::tag) != ss::field_i32(incoming, rf::tag) ||
            ss::field_i32(*target, rf::track) != ss::field_i32(incoming, rf::track))
            continue;
        // Times are not compared: the code's record replaces the target's fields even when it is
        // slower, and of two rows for one target the later wins.
        for (const FieldRun run : travelling)
            std::copy(incoming.begin() + static_cast<std::ptrdiff_t>(run.from),
                      incoming.begin() + static_cast<std::ptrdiff_t>(run.to),
                      target->begin() + static_cast<std::ptrdiff_t>(run.from));
    }
}

void take_stage_records(options::model::RecordsPart& records, std::span<const saves::code::StageRecordRow> rows) {
    const auto store = std::make_unique<records::StagesStore>();
    // Gives the options' own bytes, not a copy, so the same function serves for loading the store
    // and for writing back.
    const auto image_of = [&](const records::StageTableRef& table) -> std::span<std::uint8_t> {
        if (table.stage_table()) return records.events[table.slot].all_mut();
        return records.championship.all_mut();
    };
    for (const records::StageTableRef& table : records::thirteen_tables)
        ss::set_table_bytes(*store, table.kind, table.slot, image_of(table));
    take_stage_records(*store, rows);
    // Every table is copied back, changed or not; those no row touched return as they were loaded.
    for (const records::StageTableRef& table : records::thirteen_tables) {
        const std::vector<std::uint8_t> bytes = ss::table_bytes(*store, table.kind, table.slot);
        std::copy(bytes.begin(), bytes.end(), image_of(table).begin());
    }
}

}  // namespace zelk::save_code
