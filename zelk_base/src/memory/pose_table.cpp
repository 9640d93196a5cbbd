/*
 * Looks up a pose by number, refusing one past either the fixed count or a shorter table.
 */
#include "zelk/base/memory/pose_table.hpp"

#include <string>

namespace zelk::session {

Result<PoseEntry> pose_entry(std::span<const PoseEntry> table, std::uint32_t n) {
    if (n >= pose_entry_count || n >= table.size()) return Error::bad_input(std::string(pose_past_table));
    return table[n];
}

}  // namespace zelk::session
