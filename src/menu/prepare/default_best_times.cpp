/*
 * Gathers 24-byte stage entries from the stage record tables and passes them to the saves code,
 * which makes up the times and writes them into the best-times tables. overall_entries feeds the
 * rally and stage times and slot_groups feeds the two slot tables; both build their entries with
 * stage_entry_of. Those fills check that their table exists and have their times complete before
 * they write a row. A single DefaultsContext is handed through the whole sequence in
 * fill_default_tables.
 */
#include "menu/prepare/default_best_times.hpp"

#include <array>

#include "owners/access.hpp"
#include "records/stage_list.hpp"
#include "saves/default_stage_tables.hpp"

namespace zelk::menu::default_best_times {

namespace {

namespace ss = records::stages_store;
namespace rf = records::record_field;

// Stores the low byte first whatever the machine's own order: 0x0102 becomes 02 01 00 00. The span
// must reach at least to at + 4.
void put_word(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

// Record r must lie wholly inside the table, as subspan requires of its offset and count.
std::span<const std::uint8_t> record_in(std::span<const std::uint8_t> table, std::size_t r) {
    return table.subspan(r * records::stage_record_size, records::stage_record_size);
}

constexpr std::size_t class_time_size = 4;

}  // namespace

// Tags 3 and 4 share a code, and every unlisted tag gives 5, so the tag cannot be worked back from
// the code. The stage entry therefore carries both.
std::uint32_t class_code(std::int32_t tag) {
    switch (tag) {
        case -1: return 4;
        case 0: return 0;
        case 1: return 1;
        case 3:
        case 4: return 2;
        case 5: return 3;
        default: return 5;
    }
}

// The six words at offsets 0 to 20 fill the entry's 24 bytes without a gap, so another field would
// need a larger entry.
std::array<std::uint8_t, saves::stage_entry_size> stage_entry_of(std::span<const std::uint8_t> record) {
    std::array<std::uint8_t, saves::stage_entry_size> entry{};
    // The cast keeps the bits of a negative field: a tag of -1 is stored as FF FF FF FF.
    const auto word = [&](std::size_t at) { return static_cast<std::uint32_t>(ss::field_i32(record, at)); };
    put_word(entry, 0, class_code(ss::field_i32(record, rf::tag)));
    put_word(entry, 4, word(rf::tag));
    put_word(entry, 8, word(rf::track));
    put_word(entry, 12, word(rf::class_times));
    // Class time 3 lies three 4-byte words, 12 bytes, after class time 0.
    put_word(entry, 16, word(rf::class_times + 3 * class_time_size));
    put_word(entry, 20, word(rf::event_slot));
    return entry;
}

Result<OverallEntries> overall_entries(const records::StagesStore& store) {
    // The championship table's records and its end word, which stands as record 66's tag.
    const std::vector<std::uint8_t> table = ss::read_stage_records(store, 0, 0);
    // The span is left open behind r because only the end word follows the last record; record_in
    // would ask for a whole record there.
    const auto tag_of = [&](std::size_t r) { return ss::field_i32(std::span(table).subspan(r * records::stage_record_size), rf::tag); };
    OverallEntries found;
    std::size_t end = 0;
    // Record i is counted before the tag after it is tested, so a table has at least one record.
    // With the end tag at record 3, i runs from 0 to 2 and end becomes 3.
    for (std::size_t i = 0; i < records::championship_records; ++i) {
        if (tag_of(i) == records::record_tag::stage) ++found.stages;
        if (tag_of(i + 1) == records::record_tag::table_end) {
            end = i + 1;
            break;
        }
    }
    // end is still 0 only when the loop ran out without meeting the end tag.
    if (end == 0) return Error::bad_input("a record index past its table's end");
    for (std::size_t r = 0; r < end; ++r) {
        const auto entry = stage_entry_of(record_in(table, r));
        found.bytes.insert(found.bytes.end(), entry.begin(), entry.end());
    }
    found.count = end;
    return found;
}

Result<std::vector<std::uint8_t>> slot_groups(const records::StagesStore& store) {
    std::vector<std::uint8_t> groups;
    for (std::uint32_t b = 0; b < 6; ++b) {
        const records::StageListEntry listed = ZELK_TRY(records::stage_list_entry(1, b));
        if (listed.kind != records::stage_table_kind) return Error::bad_input("a table of other than six records");
        const std::vector<std::uint8_t> table = ss::read_stage_records(store, listed.kind, listed.slot);
        std::size_t count = 0;
        // Record 0 is passed over, and an end tag stops the loop before its record is turned into
        // an entry.
        for (std::size_t r = 1; r <= records::stage_table_records; ++r) {
            if (ss::field_i32(std::span(table).subspan(r * records::stage_record_size), rf::tag) ==
                records::record_tag::table_end)
                break;
            const auto entry = stage_entry_of(record_in(table, r));
            groups.insert(groups.end(), entry.begin(), entry.end());
            ++count;
        }
        // Exactly six entries of 24 bytes put group b at byte b * 144. A table with more or fewer
        // would shift the groups after it.
        if (count != 6) return Error::bad_input("a table of other than six records");
    }
    return groups;
}

Status fill_default_rally_times(saves::DefaultsContext& context, saves::BestTimesStore& best,
                                const records::StagesStore& stages, const menu::SectionTables& sections) {
    const OverallEntries entries = ZELK_TRY(overall_entries(stages));
    saves::TypedTable& table = best.table(rally_times_table);
    if (entries.stages == 0 || !table.exists()) return Error::bad_input("no stages, or no table for their times");
    // The tables found are not used, only a refusal matters. All the lists are checked before any
    // time is made, so a bad one stops the fill with nothing written.
    for (std::uint32_t r = 0; r < saves::rally_list_count; ++r) ZELK_TRY(menu::section_table(r, sections));
    const std::array<std::uint8_t, 6> every_rally{1, 1, 1, 1, 1, 1};
    const saves::MadeUpTimes times =
        ZELK_TRY(saves::fill_rally_tables(context, entries.bytes, entries.count, false, every_rally, false));
    saves::MadeUpTargets targets;
    targets.rows = &table;
    for (std::size_t r = 0; r < saves::rally_list_count; ++r) targets.rally_lists[r] = &best.rally_lists[r];
    // The rally times table and the six rally lists make seven targets.
    targets.target_count = 7;
    return saves::fill_made_up_times(targets, times);
}

Status fill_default_stage_times(saves::DefaultsContext& context, saves::BestTimesStore& best,
                                const records::StagesStore& stages) {
    const OverallEntries entries = ZELK_TRY(overall_entries(stages));
    saves::TypedTable& table = best.table(stage_times_table);
    if (entries.stages == 0 || !table.exists()) return Error::bad_input("no stages, or no table for their times");
    const saves::MadeUpTimes times =
        ZELK_TRY(saves::fill_rally_tables(context, entries.bytes, entries.count, true, {}, false));
    saves::MadeUpTargets targets;
    targets.rows = &table;
    // The count covers the table alone, as no rally list is set for the stage times.
    targets.target_count = 1;
    return saves::fill_made_up_times(targets, times);
}

Status fill_default_slot_times(saves::DefaultsContext& context, saves::BestTimesStore& best,
                               const records::StagesStore& stages, bool first) {
    // The same flag picks the table here and goes to stage_entry below, so a table and its times
    // cannot be chosen apart.
    saves::TypedTable& table = best.table(first ? slot_times_a_table : slot_times_b_table);
    if (!table.exists()) return Error::bad_input("no table for the times");
    const std::vector<std::uint8_t> groups = ZELK_TRY(slot_groups(stages));
    const saves::MadeUpTimes times = ZELK_TRY(saves::stage_entry(context, groups, 6, first));
    saves::MadeUpTargets targets;
    targets.rows = &table;
    targets.target_count = 1;
    return saves::fill_made_up_times(targets, times);
}

Status fill_default_tables(Owners& owners) {
    saves::BestTimesStore& best = *owners.saves->best_times_store;
    // A filled store is left as it is, so a repeated call does not write made-up times over the
    // ones it holds.
    if (best.setup.read()->filled) return ok();
    saves::DefaultsContext context = saves::owners_defaults_context(owners);
    ZELK_TRY(saves::fill_best_scores(context, best.table(best_scores_table)));
    // The stage tables are read in two separate visits, this one and the one for the slot times,
    // so the entries are filled between them without this read being held.
    ZELK_TRY(system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& stages) -> Status {
        ZELK_TRY(fill_default_rally_times(context, best, stages, *owners.screens->section_tables.read()));
        return fill_default_stage_times(context, best, stages);
    }));
    ZELK_TRY(saves::fill_entries(context, best.table(entries_table)));
    ZELK_TRY(system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& stages) -> Status {
        ZELK_TRY(fill_default_slot_times(context, best, stages, true));
        return fill_default_slot_times(context, best, stages, false);
    }));
    // Each failed step above returns before this line. Setting the mark earlier would make the
    // next call stop at once with some tables still unfilled.
    best.setup.write()->filled = true;
    return ok();
}

}  // namespace zelk::menu::default_best_times
