// Bringing a car that cannot go on back into the race: the search for a clear place around its
// last good place when the contact passes could not settle it, and the reset onto the course at
// a checkpoint (kept away from the computer cars in the arcade game) when no clear place is
// found or when a car has spent seven seconds in driver mode 1.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "physics/step.hpp"
#include "zelk/base/error.hpp"

namespace zelk::physics {

inline constexpr std::string_view probe_count_bad = "a probe count of 0 or past 0x40";
inline constexpr std::string_view probe_point_past = "a probe point past 0x3F (the tables' room)";
inline constexpr std::string_view cannot_reset = "cant reset car anywhere - waiting a second";
inline constexpr std::uint32_t reset_after = 700;  // steps in driver mode 1
inline constexpr std::int32_t reset_wait = 100;
inline constexpr std::array<std::uint32_t, 3> restart_values{10, 8, 8};

// The offset of search try i (112 to 255): direction i & 15 round one of two rings, shifted
// left by (i >> 4) + 1.
std::array<std::int32_t, 2> search_offset(std::uint32_t i);

// Tries places round the car (each from the last good place a put-back left it at) until every
// contact test of a pass lets it be; after the last try the car is reset.
Status find_clear_place(StepContext& context);

// Puts the current car on the course between its checkpoint and the next, settled on its wheels.
Status reset_car(StepContext& context);

// Counts the steps a car spends in driver mode 1 and resets it at the 700th.
Status count_to_reset(StepContext& context);

}  // namespace zelk::physics
