// The two agreements between the machines of a network race: the start, once every player is
// ready, and the check, once every machine has loaded the race. The host leads both with sync
// passes, asking each player that has not acknowledged the current request once a second; the
// net receive worker answers the requests on the other machines and notes the answers on the
// host. After the race each machine posts its stage time in its record.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"

namespace zelk::net {

struct NetStore;

namespace sync_request {
inline constexpr std::uint8_t check = 0;
inline constexpr std::uint8_t start = 1;
}  // namespace sync_request

inline constexpr std::uint32_t sync_interval_ms = 1000;

// The host's pass over the current request at the game clock's reading: yes once every player
// acknowledged it. A change of players starts the request over with only the own slot's answer.
Result<bool> sync_pass(NetStore& store, std::uint32_t now, std::uint8_t kind);

// Each turn after the race is set up: this machine's player is in the race (its last time -1),
// the table is refreshed once a second, and the host checks that every machine is. Yes once the
// check is agreed.
Result<bool> await_race_check(NetStore& store, std::uint32_t now);

// After the race: the stage time and the sum of times into the own record, which is published.
Status post_result(NetStore& store, std::int32_t stage_time);

}  // namespace zelk::net
