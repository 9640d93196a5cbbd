// The session's memory statistics: bytes ever taken, bytes in use and the highest use, counted
// as the loads take and give back their memories.
#pragma once

#include <algorithm>
#include <cstdint>

#include "zelk/base/memory/session.hpp"

namespace zelk::scene {

inline void count_memory_in(LevelState& level, std::uint64_t bytes) {
    level.bytes_taken += bytes;
    level.bytes_in_use += bytes;
    level.bytes_peak = std::max(level.bytes_peak, level.bytes_in_use);
}

inline void count_memory_out(LevelState& level, std::uint64_t bytes) {
    level.bytes_in_use -= std::min(level.bytes_in_use, bytes);
}

}  // namespace zelk::scene
