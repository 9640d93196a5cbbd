// Which sound sets a race loads: the steps from the race's cars and players, each one sound-set
// command of an entry of the sound sets store, and the lengths of a co-driver's speech names.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_command.hpp"

namespace zelk::sound {

struct SetStep {
    std::uint32_t step = 0;
    std::uint32_t value = 0;  // a car kind for steps 1 and 3
    std::uint64_t index = 0;  // which of the step's sections for steps 2 and 4
    friend bool operator==(const SetStep&, const SetStep&) = default;
};

// The steps: the shared set alone, or the first player's sets, the second player's when there
// are two, and the other cars' set when there are more cars than players.
std::vector<SetStep> race_set_steps(bool shared_set, std::uint32_t first_kind, std::uint32_t second_kind,
                                    std::int32_t player_count, std::int32_t sound_object_count);

// The sound sets store handle of a car kind for the first (0) or second (1) player:
// 0xC4000000 | section << 16 | entry.
std::uint32_t race_kind_set(std::uint32_t kind, int player);

// The sound-set command of a step; a car kind past 35 or a handle off the store is refused.
Result<audio::AudioCommand> set_step_command(const SetStep& step);

// The lengths of the 95 names that follow one another from a key of the names store.
Result<std::array<std::uint32_t, 95>> speech_name_lengths(const std::vector<std::uint8_t>& store, std::uint32_t key);

}  // namespace zelk::sound
