// The best-times store's default tables, made while the store holds nothing yet: the stage
// entries gathered from the stage record tables and handed to the made-up times' writers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "menu_state/section_tables.hpp"
#include "owners/owners.hpp"
#include "records/stages_store.hpp"
#include "saves/default_fills.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::default_best_times {

// The kind a stage entry carries for a record's tag: -1 -> 4, 0 -> 0, 1 -> 1, 2 -> 5, 3 and 4 -> 2,
// 5 -> 3, any other 5.
std::uint32_t class_code(std::int32_t tag);

// The 24-byte stage entry of one record: its class code, tag, track, class times 0 and 3 and its
// best-times block (`event_slot`).
std::array<std::uint8_t, saves::stage_entry_size> stage_entry_of(std::span<const std::uint8_t> record);

// The overall table's entries up to its end (the word after record 65 standing as record 66's
// tag), and how many of them are stages.
struct OverallEntries {
    std::vector<std::uint8_t> bytes;
    std::size_t count = 0, stages = 0;
};
Result<OverallEntries> overall_entries(const records::StagesStore& store);

// Six groups of six entries, records 1 to 6 of stage tables 5 down to 0.
Result<std::vector<std::uint8_t>> slot_groups(const records::StagesStore& store);

// The store's tables the defaults go to.
inline constexpr std::size_t best_scores_table = 1, rally_times_table = 2, entries_table = 3, slot_times_a_table = 4,
                             slot_times_b_table = 7, stage_times_table = 8;

// Each over its own table; the first error is answered and the rows written before it stay. The
// rally times go to the six rallies' lists too, each named by its kept address (`sections`), which
// must be its own list's.
Status fill_default_rally_times(saves::DefaultsContext& context, saves::BestTimesStore& best,
                                const records::StagesStore& stages, const menu::SectionTables& sections);
Status fill_default_stage_times(saves::DefaultsContext& context, saves::BestTimesStore& best,
                                const records::StagesStore& stages);
Status fill_default_slot_times(saves::DefaultsContext& context, saves::BestTimesStore& best,
                               const records::StagesStore& stages, bool first);

// While the store is not filled: best scores, rally times, stage times, entries and the two slot
// times, in this order; then the store is marked filled. An error leaves the mark clear, so that
// the next opening of the main menu tries again.
Status fill_default_tables(Owners& owners);

}  // namespace zelk::menu::default_best_times
