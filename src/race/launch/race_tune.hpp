// The tune a race starts with: the special tune of the race that asks for one, the race's own
// music when the player switched it on, else the tune is stopped.
#pragma once

#include <cstdint>

#include "owners/owners.hpp"

namespace zelk::race {

struct RaceTune {
    std::uint32_t tune = 0;
    std::uint32_t next = 0;
    std::int32_t volume = 0;
    std::uint8_t mode = 0;  // 2: start; 0: stop
    friend bool operator==(const RaceTune&, const RaceTune&) = default;
};

// Special: tune 6 when the front end's tune choice is 1, else 5, at the music volume. Else with
// the race music on: tune 8 then 10 at the race music volume. Else the stop.
RaceTune race_tune(bool special, std::uint32_t tune_choice, const SoundSettings& sound);

}  // namespace zelk::race
