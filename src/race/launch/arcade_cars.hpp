// The cars of a race after the settings are copied in: in arcade races three computer opponents
// drawn close in strength to the player's car, then every car block given its car kind; and what
// depends on the car that is watched or driven.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {

inline constexpr std::string_view too_few_opponents = "fewer than three opponents can be drawn";
// The draws an opponent may take before the race gives up on it: a generator word of 0 steps to 0
// for ever, and the draw would never end.
inline constexpr std::uint32_t opponent_draws = 10'000;

// The arcade generator's step: the shift-register step, then an exclusive-or with 0x87654321.
std::uint32_t step_generator_a(std::uint32_t& word);

// The kinds that can be drawn against the player's car: kinds 0 to 22 but 6 and the player's own,
// whose place in the car order (piece 30 of the set-up tables; 0 for a kind not in it) is at most
// 4 from the player's kind's place, as the draw judges them. An error of the car order's reading
// is the result.
Result<std::vector<std::uint32_t>> arcade_candidates(const SetupRecord& setup, std::uint32_t player_kind);

// Whether a car kind has an ordinary view: kinds 0..22 and 33.
bool regular_kind(std::uint32_t kind);

Status set_up_arcade_cars(Session& session);

struct ChosenCars {
    std::uint32_t car = 0;
    std::uint32_t first = 0, second = 0;
    bool present = false;
};
Status check_chosen_cars(Session& session, const ChosenCars& chosen);

}  // namespace zelk::race
