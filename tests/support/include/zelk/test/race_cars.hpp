// A synthetic race's cars in a fresh Session: the car places hold the handles 0xCB000000 | n,
// and every car block is set up to race (out state 2 and 0, a driver, one ground probe).
#pragma once

#include <cstdint>

#include "zelk/base/memory/session.hpp"

namespace zelk::test {

inline constexpr std::size_t car_out_state = 8;
inline constexpr std::size_t car_ground_probes = 472;
inline constexpr std::size_t car_driver_kind = 3394;

// Places cars 0 .. count - 1 in the blocks store and readies their blocks.
void place_race_cars(Session& session, std::uint32_t count);

// The race variables a race's set-up reads, written into the shared race record.
struct RaceVariables {
    std::int32_t game_mode = 0;
    std::int32_t track = 21;
    std::uint32_t rally = 0;
    std::uint32_t stage = 1;
    std::uint32_t cars = 1;
    std::uint32_t players = 1;
    std::uint32_t checkpoints = 200;  // numsorted, the best line's positions
};
void set_race_variables(Session& session, const RaceVariables& variables);

// A hash of one car block's bytes (FNV-1a), to compare races without pictures.
std::uint64_t car_block_hash(Session& session, std::uint32_t car);

}  // namespace zelk::test
