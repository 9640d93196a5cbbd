/*
 * Turns a group and an entry number, or an arcade level, into a stage table by indexing constant
 * lists. Both lookups refuse an end mark, so a caller gets either a usable table entry or an
 * error.
 */
#include "records/stage_list.hpp"

#include <array>
#include <span>

namespace zelk::records {

namespace {

using List = std::array<StageListEntry, 7>;
constexpr StageListEntry table(std::uint32_t slot) { return {stage_table_kind, slot}; }
constexpr StageListEntry end_mark{end_mark_kind, 0};

constexpr List list_a{table(5), table(4), table(3), table(2), table(1), table(0), end_mark};
constexpr List list_b{table(6), table(7), table(8), table(9), table(10), table(11), end_mark};

constexpr std::array<const List*, 3> chain_odd{&list_a, &list_b, &list_a};
constexpr std::array<const List*, 2> chain_even{&list_b, &list_a};

}  // namespace

Result<StageListEntry> stage_list_entry(std::uint32_t group, std::uint32_t b) {
    if (group > 3) return Error::bad_input("a stage group past the four");
    const std::span<const List* const> chain =
        group % 2 == 1 ? std::span<const List* const>(chain_odd) : std::span<const List* const>(chain_even);
    // End marks take up entry numbers, so each list spans seven. In group 1, entry 8 is list 1,
    // place 1, which is table 7, while entry 6 is the first list's end mark and is refused.
    const std::size_t list = b / list_a.size();
    if (list >= chain.size()) return Error::bad_input("a stage list read past the lists");
    const StageListEntry entry = (*chain[list])[b % list_a.size()];
    if (entry.kind == end_mark_kind) return Error::bad_input(std::string(end_mark_as_table));
    return entry;
}

Result<StageListEntry> arcade_level_entry(std::uint32_t level) {
    // Level 6 passes this test and is still inside the seven entries; the end mark check below
    // refuses it with its own message.
    if (level > arcade_levels) return Error::bad_input(std::string(arcade_level_past_list));
    const StageListEntry entry = list_a[level];
    if (entry.kind == end_mark_kind) return Error::bad_input(std::string(end_mark_as_table));
    return entry;
}

}  // namespace zelk::records
