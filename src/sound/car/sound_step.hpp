// What every car sound of one sound step works with: the race's sound records, the shared
// audio record the commands go to, and the race's shared words the step writes.
#pragma once

#include <cstdint>
#include <optional>

#include "zelk/core/audio/audio_shared.hpp"
#include "zelk/core/race/race_sounds.hpp"

namespace zelk::sound {

struct SoundStep {
    race::RaceSounds& sounds;
    audio::AudioShared& shared;
    std::uint32_t& random_word;  // the race's shared random word
    float& scratch_float;        // the race's shared scratch float
    bool replay_hold = false;    // the replay viewer holds the picture: revs are not carried on

    // The race clock's last step time.
    std::uint32_t now() const { return sounds.race_clock.time; }
};

// a - b < 0 as the game's signed 32-bit clock difference.
inline bool before(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a - b) < 0;
}

// The nearest and second nearest of candidates offered in order; ties keep the earlier.
template <typename Distance>
struct Nearest {
    std::optional<std::size_t> first, second;
    Distance first_distance{}, second_distance{};
    void offer(std::size_t k, Distance distance) {
        if (!first || distance < first_distance) {
            second = first;
            second_distance = first_distance;
            first = k;
            first_distance = distance;
        } else if (!second || distance < second_distance) {
            second = k;
            second_distance = distance;
        }
    }
};

}  // namespace zelk::sound
