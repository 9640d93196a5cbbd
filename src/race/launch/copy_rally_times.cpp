/*
 * Fills the first ten start entries from the current stage's best times and logs each one. The
 * event store's group, stage and index lead through the stage list and stage_place to a stage
 * record, and that record names the block of ten rows to take. block_rows copies the block out
 * under its table's lock, and only then does copy_rally_times lock the start entries, once for
 * each row. Each entry is packed to bytes right after it is written, and the log shows both the
 * source row and that packed result.
 */
#include "race/launch/copy_rally_times.hpp"

#include <array>
#include <cstring>
#include <string>

#include "fatal/refuse.hpp"
#include "owners/access.hpp"
#include "race/launch/headings.hpp"
#include "race/launch/settings_copy.hpp"
#include "zelk/core/race/race_tables.hpp"

namespace zelk::race::rally {

namespace {

constexpr std::size_t rally_table_end = records::stage_table_records;     // 7
constexpr std::size_t overall_table_end = records::championship_records;  // 66
constexpr std::size_t rows_table_first_set = 7, rows_table_counted = 8;

// A best-time row's fields and where a start entry keeps them.
namespace row {
// The sixteen checkpoint times take 64 bytes: 92 to 155 in a row, 16 to 79 in a start entry.
constexpr std::size_t driver_5 = 8, driver_6 = 16, time = 20, checkpoints = 92;
}
namespace entry {
constexpr std::size_t driver_5 = 4, driver_6 = 8, time = start_entry_time, checkpoints = 16;
}
constexpr std::size_t checkpoint_count = 16;

// Copied with memcpy because the offset need not suit an int's alignment. The caller must make
// sure four bytes are there.
std::int32_t i32_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Owns its bytes, so a row can still be read after the lock on its table is gone.
struct Row {
    std::array<std::uint8_t, saves::best_time_row_size> bytes{};
    saves::PlayerNameRef ref;
    std::int32_t time() const { return i32_at(bytes, row::time); }
    std::int32_t checkpoint(std::size_t k) const { return i32_at(bytes, row::checkpoints + 4 * k); }
};

const std::string dashes(44, '-');
const std::string percents(44, '%');

std::string joined(const auto& value_of) {
    std::string text;
    for (std::size_t k = 0; k < 8; ++k) text += (k ? " " : "") + std::to_string(value_of(k));
    return text;
}

// "CTs:" with sixteen times, eight to a line.
void log_checkpoints(std::string_view head, const auto& value_of) {
    log_line(std::string(head) + joined(value_of));
    log_line(joined([&](std::size_t k) { return value_of(k + 8); }));
}

// The first half prints the times from the source row, the second prints the checkpoints from the
// packed entry, so the log shows whether the copy matches.
void log_row(const Row& row, std::size_t left, std::string_view label, std::span<const std::uint8_t> entry) {
    log_line(dashes);
    settings_copy::trace_value("Count:", static_cast<std::int32_t>(left));
    settings_copy::trace_value("GB_Timed: t:- ", row.time());
    log_checkpoints("CTs:-", [&](std::size_t k) { return row.checkpoint(k); });
    log_line(dashes);
    log_line(percents);
    log_line(dashes);
    log_line("GB_Morva: " + std::to_string(row.time()) + " " + std::string(label));
    log_checkpoints("CTs:", [&](std::size_t k) { return i32_at(entry, entry::checkpoints + 4 * k); });
}

// The block's ten rows, taken in byte form under the rows table's lock.
Result<std::array<Row, saves::rows_per_block>> block_rows(saves::TypedTable& table, std::uint32_t block) {
    std::array<Row, saves::rows_per_block> rows;
    bool inside = false;
    const Status taken = table.with_records([&](const saves::TableRecords& records) {
        // Only whole blocks count: 75 records hold blocks 0 to 6. A negative block number, turned
        // unsigned by the caller, is huge and fails here too.
        if (block >= records.count / saves::rows_per_block) return;
        inside = true;
        for (std::size_t n = 0; n < rows.size(); ++n) {
            const std::size_t r = block * saves::rows_per_block + n;
            const auto record = records.record(r);
            std::copy(record.begin(), record.end(), rows[n].bytes.begin());
            // The name reference is kept beside the record bytes and not in them, so it needs its
            // own copy.
            rows[n].ref = records.refs[r];
        }
    });
    // A table that holds no rows is refused with its absence text; a re-entry keeps its own.
    if (!taken.ok())
        return taken.error().text == table.absence() ? Error::bad_input("a null pointer to the rally's times") : taken.error();
    if (!inside) return Error::bad_input("a stage past its best times table");
    return rows;
}

}  // namespace

Result<StagePlace> stage_place(const records::StageListEntry& entry, std::uint32_t record) {
    const bool rally = entry.kind == records::stage_table_kind;
    if (rally && entry.slot >= records::stage_table_count)
        fatal::refuse("race::rally::copy_rally_times", "a rally's stage table past the twelve");
    // The end mark's index is the limit itself: in a rally's table 6 is the last usable index, 7
    // is the mark and 8 is past the end.
    const std::size_t end = rally ? rally_table_end : overall_table_end;
    if (record > end) return Error::bad_input("a record index past its table's end");
    if (record == end) return Error::bad_input("a table's end mark read as a record");
    // Index 2 in rally slot 3 gives table reference {1, 3, 2}; index 40 in the overall table gives
    // {0, 0, 40}, whatever slot the entry holds.
    return StagePlace{{rally ? 1u : 0u, rally ? entry.slot : 0, static_cast<std::int32_t>(record)}, record};
}

Status copy_rally_times(Owners& owners) {
    // All four values come from one read, so they belong to the same moment of the event store.
    const auto [group, stage, index, kind] = system::owner::read(owners.screens->events, [](const EventStore& e) {
        return std::array<std::uint32_t, 4>{e.stage_group, e.stage, e.entry, e.event_kind};
    });
    const records::StageListEntry listed = ZELK_TRY(records::stage_list_entry(group, stage));
    const StagePlace place = ZELK_TRY(stage_place(listed, index));
    // The stage's block of best-time rows is its record's best-times entry.
    const auto block = static_cast<std::uint32_t>(ZELK_TRY(system::owner::read(
        owners.system->stage_tables, [&](const records::StagesStore& tables) -> Result<std::int32_t> {
            const auto record = ZELK_TRY(records::stages_store::record_of(tables, place.table));
            return records::stages_store::field_i32(record, records::record_field::event_slot);
        })));

    saves::BestTimesStore& store = *owners.saves->best_times_store;
    saves::TypedTable& starts = store.table(0);
    // The rows are complete copies by the time this returns, so the source table's lock is not
    // held while the start entries are written.
    const auto rows = ZELK_TRY(block_rows(store.table(kind == 1 ? rows_table_first_set : rows_table_counted), block));
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const Row& row = rows[n];
        std::string label;
        saves::Bytes packed;
        // A failure at row n ends the step with entries 0 to n - 1 already replaced.
        ZELK_TRY(starts.with_records([&](saves::TableRecords& entries) {
            entries.refs[n] = row.ref;
            auto put = [&](std::size_t at, std::int32_t value) { std::memcpy(entries.record(n).data() + at, &value, 4); };
            put(entry::driver_5, i32_at(row.bytes, row::driver_5));
            put(entry::driver_6, i32_at(row.bytes, row::driver_6));
            put(entry::time, row.time());
            for (std::size_t k = 0; k < checkpoint_count; ++k) put(entry::checkpoints + 4 * k, row.checkpoint(k));
            // Packed under the same lock as the writes, so the image holds exactly this row's
            // values.
            packed = pack_start_entries(entries);
        }));
        const std::span<const std::uint8_t> image(packed.data() + n * start_entry_size, start_entry_size);
        // The label is the text at the start of the packed entry, up to its first zero byte; a
        // zero at once gives an empty label.
        for (std::uint8_t byte : image) {
            if (byte == 0) break;
            label.push_back(static_cast<char>(byte));
        }
        // The count runs down: 10 for the first row, 1 for the last.
        log_row(row, rows.size() - n, label, image);
    }
    return ok();
}

}  // namespace zelk::race::rally
