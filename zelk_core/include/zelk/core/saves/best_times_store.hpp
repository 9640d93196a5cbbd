// The best-times store: the nine typed tables of the saved records, the record of whether they
// are set up and filled, and the six rally lists of twenty best-time rows. The store is live when
// set up and filled; every save of the game's data happens only while it is live.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/core/saves/typed_table.hpp"

namespace zelk::saves {

inline constexpr std::size_t table_count = 9;
inline constexpr std::size_t rally_list_count = 6;
inline constexpr std::size_t rally_list_rows = 20;
inline constexpr std::size_t rally_list_size = rally_list_rows * best_time_row_size;  // 3,120

// The kind of each table and its size at creation; 0 marks the sizes that follow the stage count.
struct TablePlan {
    TableKind kind;
    std::size_t size;
};
inline constexpr std::array<TablePlan, table_count> table_plans{{
    {TableKind::StartEntries, 7200},
    {TableKind::BestScores, 3000},
    {TableKind::RowBlocks, 0},
    {TableKind::Entries, 5600},
    {TableKind::RowBlocks, 56160},
    {TableKind::TimeRows, 312004},
    {TableKind::RankedRecords, 240004},
    {TableKind::RowBlocks, 56160},
    {TableKind::RowBlocks, 0},
}};
// The tables the standings keep: the rally standings' time rows and the championship history.
inline constexpr std::size_t timed_table_number = 5;
inline constexpr std::size_t champ_table_number = 6;

// What each table holds: the start entries; the best scores (five groups of ten: the four classes
// and the overall group); the stages' best times of the rallies, group 0 (the championship's
// stages) and group 1 (the stage tables' stages); the arcade levels' best scores (seven groups of
// ten); the standings' time rows; the championship history; the time trials' stages' best times,
// group 1 and group 0.
namespace table_number {
inline constexpr std::size_t start_entries = 0, best_scores = 1, rally_times_0 = 2, level_scores = 3,
                             rally_times_1 = 4, time_rows = 5, history = 6, time_trial_times_1 = 7,
                             time_trial_times_0 = 8;
}
// The stages' best-times table of a rally or a time trial for a stage group (1: the stage tables,
// any other: the championship's stages).
constexpr std::size_t stage_times_table(bool time_trial, std::uint32_t group) {
    if (time_trial) return group == 1 ? table_number::time_trial_times_1 : table_number::time_trial_times_0;
    return group == 1 ? table_number::rally_times_1 : table_number::rally_times_0;
}

struct BestTimesSetup {
    memory::MemoryListState memory;
    std::array<std::uint32_t, table_count> sizes{};
    bool set_up = false;
    bool filled = false;  // once set, never cleared
};

using RallyList = Image<rally_list_size>;

class BestTimesStore {
  public:
    // The tables' absence texts, and the rally lists' first contents.
    BestTimesStore(const std::array<std::string_view, table_count>& absence_texts,
                   const std::array<RallyList, rally_list_count>& rally_lists);
    BestTimesStore(const BestTimesStore&) = delete;
    BestTimesStore& operator=(const BestTimesStore&) = delete;

    TypedTable& table(std::size_t n);
    InlineSection<BestTimesSetup> setup;
    std::array<InlineSection<RallyList>, rally_list_count> rally_lists;

    bool live();

  private:
    std::array<std::optional<TypedTable>, table_count> tables_;
};

// The stage record table as the store counts it: records of 164 bytes, 0..65 in one run and 66 in
// a place of its own.
struct StageRecords {
    std::span<const std::uint8_t> first_66;
    std::span<const std::uint8_t> record_66;
};

// n: the records whose first word is 0 before the first record whose first word is -1 ("a record
// index past its table's end" when none ends the table).
Result<std::uint32_t> counted_records(const StageRecords& records);

// Creates the nine tables unless they are set up: set up is set first, then each table at its
// size (1,560 n for tables 2 and 8); the first error ends the creation.
Status create_tables(BestTimesStore& store, const StageRecords& records);
// Refused while the memory list holds a block; else the list's bytes are counted out, every
// table cleared and set up cleared (filled stays).
Status remove_tables(BestTimesStore& store);

// The images of tables 1, 2, 3, 4, 7 and 8, or none while the store is not live.
inline constexpr std::array<std::size_t, 6> saved_tables{1, 2, 3, 4, 7, 8};
Result<std::optional<std::array<Bytes, 6>>> saved_table_images(BestTimesStore& store);

// The 3,120-byte image of rally list r (0..5).
RallyList rally_list_image(BestTimesStore& store, std::size_t r);

}  // namespace zelk::saves
