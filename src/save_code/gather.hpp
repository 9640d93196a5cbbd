// Gathering what a save code carries from this machine: every saved game and car set-up in the
// save folders, and, while the best times are loaded, the players' best times, rally times,
// stage records and the tyre-change record, leaving out the computer drivers' times.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/code/game_pack.hpp"
#include "zelk/core/saves/code/ranking.hpp"

namespace zelk::save_code {

using saves::code::GatheredSaves;
using saves::code::TimeLayout;

using saves::code::is_computers_time;

// Whole seconds since 1970 cut to 32 bits; 0 for a time before 1970.
std::uint32_t made_at_of(std::chrono::system_clock::time_point now);

// Reads the sources afresh; the first failure of one of them is the result.
Result<GatheredSaves> gather_save_code(Owners& owners);

}  // namespace zelk::save_code
