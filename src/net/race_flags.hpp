// The flags of a networked race that the net receive worker raises and the game thread takes:
// a player left (by player index), the session was lost, and the race-running flag the game
// thread sets around a networked race.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace zelk::net {

struct NetRaceFlags {
    std::array<std::atomic<std::uint8_t>, 8> player_left{};
    std::atomic<std::uint8_t> session_lost{0};
    std::atomic<std::uint8_t> race_running{0};
};

// The process's one record.
NetRaceFlags& race_flags();

}  // namespace zelk::net
