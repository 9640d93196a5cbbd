// What the level load leaves for the race besides the Session's own records: the stage map the
// race draws its map from and the mud map of the current car's mark kind. STAND-IN home until the
// Session's map tiles and mud tables take them (they have no room yet): the race start-up owns
// one and hands it to the level load.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/stage_map.hpp"

namespace zelk::race {

inline constexpr std::size_t mud_map_size = 0x10000;

struct LevelRecords {
    GuardedSlot<std::optional<StageMap>> stage_map;  // none before the map step: "no map tiles"
    GuardedSlot<std::vector<std::uint8_t>> mud_map;   // empty before the mud step: "no mud"
};

}  // namespace zelk::race
