// Small helpers the view drawing and the level load share: whether a race shows more than two
// views, and the two places the level load opens in its three tables.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/core/race/more_views.hpp"

namespace zelk::race {

// The level load's three tables of 64 values, one after the other.
using LevelTables = std::array<float, 3 * 64>;

// In each table values 4..61 move two places up (62 and 63 are lost) and 0..3 stay; then values 4
// and 5 become 0 in the first and third tables, and in the second value 4 becomes 0 and value 5
// keeps the old value 4.
void shift_histories(LevelTables& tables);

}  // namespace zelk::race
