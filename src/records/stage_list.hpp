// The built-in stage lists: which stage table (one of the twelve rallies' or the overall table) an
// entry of a stage group names. Two fixed lists of seven entries, each ended by an end mark; a
// group reads a chain of them, end marks counted.
#pragma once

#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::records {

struct StageListEntry {
    std::uint32_t kind = 0;  // 1: a rally's stage table; 2: the end mark; else the overall table
    std::uint32_t slot = 0;  // the rally's table, 0 to 11, when kind is 1
    friend bool operator==(const StageListEntry&, const StageListEntry&) = default;
};

inline constexpr std::uint32_t stage_table_kind = 1;
inline constexpr std::uint32_t end_mark_kind = 2;
inline constexpr std::string_view end_mark_as_table = "a stage list's end mark read as a table";

// Entry b of group 0..3's chain: groups 1 and 3 read lists A, B, A; groups 0 and 2 read B, A.
Result<StageListEntry> stage_list_entry(std::uint32_t group, std::uint32_t b);

// The arcade's level n (0..5) plays entry n of list A: rally table 5 - n. Level 6 is the list's
// end mark; past it "an arcade level past the list".
inline constexpr std::uint32_t arcade_levels = 6;
inline constexpr std::string_view arcade_level_past_list = "an arcade level past the list";
Result<StageListEntry> arcade_level_entry(std::uint32_t level);

}  // namespace zelk::records
