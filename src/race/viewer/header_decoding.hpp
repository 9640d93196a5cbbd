// The replay header decoded into the race: the course, game mode, players, cars and their models
// (the notes' cars list has the last word on the models), the arcade words and the first two
// cars' game-over state; and the race seed a replay's arcade random word leaves for the race
// start.
#pragma once

#include <cstdint>

#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"

namespace zelk::race::viewer {

inline constexpr std::uint32_t viewer_seed_mark = 0x5EED0001;

// arcrandom XOR 0x5EED0001, or 0x5EED0001 itself where that would be 0.
std::uint32_t viewer_race_seed(std::uint32_t arcade_random);

// Logs "READREPLAYHEADER", writes the thirteen header words into their race variables in the
// order arcrandom, arcstartpos, numarccars, track, gmode, numpl, numcars, car1-car4,
// gameoverflag1-2, lets the notes' cars list (at most eight entries) replace the cars' models,
// then logs each field but arcrandom: its watch key, then its value.
void read_replay_header(Session& session, const replay_v2::ReplayCell& cell);

}  // namespace zelk::race::viewer
