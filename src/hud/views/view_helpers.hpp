// Small helpers the view drawing and the level load share: whether a race shows more than two
// views, and the two places the level load opens in its three tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace zelk::race {

// What a replay tells of its views: whether one plays with its view byte 1, and the indices of
// its shown-cars list's flagged entries (none: no list).
struct ReplayViews {
    bool shows_views = false;
    std::optional<std::span<const std::uint32_t>> flagged;
};

// More than two players, or a replay whose flagged shown cars are exactly 0, 1, .., b - 1 with
// 3 <= b <= 8.
bool more_than_two_views(std::uint32_t players, const ReplayViews& replay);

// The level load's three tables of 64 values, one after the other.
using LevelTables = std::array<float, 3 * 64>;

// In each table values 4..61 move two places up (62 and 63 are lost) and 0..3 stay; then values 4
// and 5 become 0 in the first and third tables, and in the second value 4 becomes 0 and value 5
// keeps the old value 4.
void shift_histories(LevelTables& tables);

}  // namespace zelk::race
