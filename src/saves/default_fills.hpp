// The made-up contents of the saved tables when no best-times file could be read: best scores and
// entries by drivers picked at random, ten made-up best times for every stage of an event (with
// guessed checkpoint times when asked) and twenty for every rally.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "owners/owners.hpp"
#include "zelk/core/saves/best_times_store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::saves {

// One item of a log: a text (up to its first NUL) or a signed number, with its line-end flag.
struct LogItem {
    std::string_view text;
    std::optional<std::int32_t> number;
    bool line_end = false;
};
// An empty sink is the silent one.
using LogSink = std::function<void(const LogItem&)>;
// Writes each item into the game log at level 1.
LogSink game_log_sink();

struct DefaultsContext {
    LogSink sink;
    std::uint32_t& random;             // the game's random word
    Session& session;                  // the checkpoint counts of the blocks store
    Flagged<DriversTable>& drivers;
    std::function<Result<std::string>(std::uint16_t)> text;  // the text of a text id
};

struct DriverForTable {
    std::string name;
    PlayerNameRef ref;  // raw: the name's text id
    std::uint32_t word2 = 0, word5 = 0, word6 = 0;
};

inline constexpr std::uint16_t first_driver_name = 1445;

struct MadeUpRow {
    DriverForTable driver;
    bool has_checkpoints = false;
    std::array<std::uint32_t, 16> checkpoints{};
    std::uint32_t time = 0;
};

struct MadeUpList {
    std::vector<MadeUpRow> rows;
    std::uint32_t target = 0;  // 0: a row-blocks table; 1..6: rally list 1..6
    std::uint32_t first_row = 0;
    std::uint32_t column = 0;
};

struct MadeUpTimes {
    std::vector<MadeUpList> lists;
    std::optional<std::uint32_t> rally_total;
    std::optional<std::array<std::uint32_t, 16>> kept_checkpoints;
};

Result<DriverForTable> driver_for_table(DefaultsContext& context, std::uint32_t index);

// Fifty best scores (groups of ten from the driver groups, a fifth from any driver) and seventy
// entries, written into their tables.
Status fill_best_scores(DefaultsContext& context, TypedTable& scores);
Status fill_entries(DefaultsContext& context, TypedTable& entries);

Result<MadeUpRow> made_up_row(DefaultsContext& context, std::uint32_t time, std::uint32_t stage, bool with_checkpoints);
Result<std::vector<MadeUpRow>> made_up_rows(DefaultsContext& context, std::uint32_t count, std::uint32_t first,
                                            std::uint32_t step, std::uint32_t stage, bool with_checkpoints);

inline constexpr std::size_t stage_entry_size = 24;
// Ten rows (first time: the entry's time + 24,000, step 139) for every stage entry of the groups
// of six entries, each into rows stage * 10 of target 0.
Result<MadeUpTimes> stage_entry(DefaultsContext& context, std::span<const std::uint8_t> groups, std::size_t group_count,
                                bool flag);
// Ten rows a stage (step 159) into target 0 and twenty a rally (step 178) into rally list r + 1.
Result<MadeUpTimes> fill_rally_tables(DefaultsContext& context, std::span<const std::uint8_t> entries,
                                      std::size_t entry_count, bool time_choice,
                                      const std::array<std::uint8_t, 6>& rally_flags, bool with_checkpoints);

// Where the lists go: target 0 a row-blocks table, targets 1..6 the rally lists; and where the
// rally total and the kept checkpoint times go.
struct MadeUpTargets {
    TypedTable* rows = nullptr;
    std::array<InlineSection<RallyList>*, rally_list_count> rally_lists{};
    std::uint32_t target_count = 7;
    std::uint32_t* rally_total = nullptr;
    std::array<std::uint32_t, 16>* checkpoint_times = nullptr;
};
Status fill_made_up_times(MadeUpTargets& targets, const MadeUpTimes& times);

}  // namespace zelk::saves
