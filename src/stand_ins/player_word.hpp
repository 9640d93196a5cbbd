// STAND-IN until the stage record tables' player word lands with the results: reads the word of a
// copied player record itself, as that word will.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::player {

// The little-endian word at byte `at` (0..648) of a player record; past 648 is a fault.
inline std::uint32_t player_word(const PlayerRecord& record, std::size_t at) {
    if (at > owners::player_record_size - 4) panic("a player word past 648: " + std::to_string(at));
    return record.u32(at);
}

}  // namespace zelk::menu::player
