// A network race on this machine, between the lobby's two agreements and after them: the race
// set up from the players' published records (their cars, the host's stage and computer cars)
// and loaded, then run through the race loop with its replay, giving this machine's stage time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "race/set_up/game_mode.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {
struct LaunchContext;
}

namespace zelk::net {

struct NetworkRaceResult {
    std::int32_t stage_time = 0;  // the own car's, in hundredths of a second
    bool stopped = false;         // its state word is 0
    friend bool operator==(const NetworkRaceResult&, const NetworkRaceResult&) = default;
};

// The car numbers of the computer cars: entry (s + j) mod n of the host car's list, s the host's
// car modulo n; the first player's car for each when the list is empty.
std::vector<std::uint32_t> computer_car_numbers(std::span<const std::uint32_t> list, std::uint32_t host_car,
                                                std::uint32_t first_car, std::uint32_t count);

struct NetStore;

// What the game-mode set-up reads of the lobby's session: its players, the computer cars agreed,
// whether the race is networked and each player's flags (nothing networked outside a lobby).
race::NetRaceSession network_race_session(NetStore& store);

// Copies the player table into the race state and the car blocks and loads the race.
Status set_up_race(race::LaunchContext& context);

// Runs the set-up race with its replay; the last replay frame is appended also when the race
// fails, whose error is then returned.
Result<NetworkRaceResult> run_network_race(race::LaunchContext& context);

}  // namespace zelk::net
