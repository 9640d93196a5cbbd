/*
 * Selects entries from a copy of the rally standings and writes them into the summary table while
 * that table's records are held. The selection is completed in a vector before the first write, so
 * a failed copy or a shortfall leaves the summary as it was.
 */
#include "menu/standings/standings_summary.hpp"

#include <cstring>
#include <string>

#include "owners/access.hpp"

namespace zelk::menu {

namespace {

namespace tf = standings::timed_field;

void summary_word(std::span<std::uint8_t> entry, std::size_t at, std::uint32_t value) {
    std::memcpy(entry.data() + at, &value, 4);
}

}  // namespace

Result<std::vector<SummaryItem>> standings_summary_entries(const standings::Entries& entries, std::size_t count,
                                                           bool by_class) {
    std::vector<SummaryItem> items;
    for (std::size_t n = 0; n < count && n < entries.count && items.size() < summary_entries; ++n) {
        const auto row = entries.record(n);
        // Tested before the class, so such an entry ends the scan even if its class would have
        // been skipped.
        if (row[tf::is_computer] == 2) break;
        const bool class_zero = standings::field(entries, n, tf::standing_class) == 0;
        // Equal flags mean the wrong kind: by class, class 0 is skipped; otherwise every class but
        // 0 is.
        if (by_class == class_zero) continue;
        std::uint32_t kind_word = 0;
        std::memcpy(&kind_word, row.data(), 4);
        items.push_back({kind_word, static_cast<std::uint32_t>(standings::field(entries, n, tf::name_text_id)),
                         standings::field(entries, n, tf::nationality), standings::field(entries, n, tf::car_number),
                         standings::field(entries, n, tf::time)});
    }
    if (items.size() < summary_entries) return Error::bad_input(std::string(summary_runs_out));
    return items;
}

Status standings_summary(Owners& owners) {
    const bool by_class =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.champ_kind; }) == 2;
    saves::TypedTable& summary = owners.saves->best_times_store->table(standings::summary_table_number);
    // The callback cannot return an error to the caller, so it leaves one here; ZELK_TRY covers
    // only with_records itself.
    Status result = ok();
    ZELK_TRY(summary.with_records([&](saves::TableRecords& records) {
        // The copy locks the rally table inside the summary's own access; these are two different
        // tables.
        Result<standings::Entries> rows = standings::copy_a(*owners.saves->best_times_store);
        if (!rows.ok()) {
            result = rows.error();
            return;
        }
        Result<std::vector<SummaryItem>> items = standings_summary_entries(*rows, rows->count, by_class);
        if (!items.ok()) {
            result = items.error();
            return;
        }
        // The vector holds exactly 90 items here, so the index is valid; a smaller summary table
        // takes only as many as it has records. Bytes from 20 on in each entry are not touched.
        for (std::size_t n = 0; n < summary_entries && n < records.count; ++n) {
            const SummaryItem& item = (*items)[n];
            // The entry's first word is its typed reference; the kind word is held there as it is.
            if (n < records.refs.size()) records.refs[n] = saves::PlayerNameRef::decode(item.kind_word);
            const auto entry = records.record(n);
            summary_word(entry, 4, item.name_text_id);
            summary_word(entry, 8, static_cast<std::uint32_t>(item.nationality));
            summary_word(entry, 12, static_cast<std::uint32_t>(item.car_number));
            summary_word(entry, 16, static_cast<std::uint32_t>(item.time));
        }
    }));
    return result;
}

}  // namespace zelk::menu
