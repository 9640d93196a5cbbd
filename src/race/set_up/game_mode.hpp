// The game-mode set-up of a race start: each game mode's short script of set-up steps (the
// arcade's checkpoint times from its built-in text, its time allowance and its computer cars'
// order and kinds; the other modes' players' choices into the car blocks), then the bots of a
// network race. Every step writes its trace lines to the game log.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race {

inline constexpr const char* more_numbers_than_table = "more numbers than the table holds";
inline constexpr const char* checkpoint_count_outside = "a checkpoint count of 0 or past the numbers";
inline constexpr const char* difficulty_index_outside =
    "a difficulty index past the time percentages and the factors after them";
inline constexpr const char* no_cars_or_past_eight = "no cars or more than eight";
inline constexpr const char* arcade_count_outside = "an arcade car count of 0 or past the tables";
inline constexpr const char* more_than_eight_cars = "more than eight cars (g_carBlocks' room)";

// What the set-up reads of the network session: the players P and bots B, whether the set-up is
// networked, each player entry's flag byte (at most eight entries are read) and the bots'
// grouping, which gives one start checkpoint per bot from the human cars' progress.
struct NetRaceSession {
    std::uint32_t players = 0;
    std::uint32_t bots = 0;
    bool networked = false;
    std::array<std::uint8_t, 8> entry_flags{};
    using GroupPositions = std::function<std::vector<std::uint32_t>(
        std::span<const std::int32_t> progress, std::uint32_t players, std::uint32_t bots, std::uint32_t numsorted,
        std::uint32_t checkpoints)>;
    GroupPositions group_positions;
};

// Whether one of the first P player entries (at most eight) has bit 4 of its flag byte set.
bool flagged_player_present(const NetRaceSession& net);

// The arcade times of a track read from the times text: the numbers of its line, in order.
Result<std::vector<std::uint32_t>> arcade_times(std::span<const std::uint8_t> text, std::int32_t track);

// The 'gamemodestuff_init' step of the race start-up.
Status init_game_mode(Session& session, const NetRaceSession& net);

}  // namespace zelk::race
