// The game's own sound data, built into the program as the car figures are: the sound sets store
// and the ten-entry list that the audio thread loads its lists from, and each car kind's sound set
// record (its three engine layers and revs range). The owners are built with one copy of it.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/core/race/race_sounds.hpp"

namespace zelk::audio {

struct BuiltInSounds {
    std::array<std::uint32_t, 619> sets_store{};
    std::array<std::uint32_t, 10> ten_list{};
    std::array<std::uint32_t, race::car_kind_count> kind_to_set{};
    // Each record's engine layers (base sample, rate and volume at both ends) and revs range; the
    // race sound tables complete the spans and the revs scale.
    std::array<std::array<std::uint32_t, race::sound_record_words>, race::sound_kind_count> car_sound_sets{};
    sound::EngineLayer shared_engine_layer{};
};

// Sections of the sets store, by what the race sound load asks of each (entry 0 unless given).
namespace sets {
inline constexpr std::uint32_t first_engines = 0;   // entry 3k: kind k's engine layers, player 1
inline constexpr std::uint32_t first_car = 1;       // player 1's speed layer and surfaces
inline constexpr std::uint32_t first_speech = 2;    // player 1's co-driver
inline constexpr std::uint32_t second_engines = 3;  // entry 3k: kind k's engine layers, player 2
inline constexpr std::uint32_t second_car = 4;
inline constexpr std::uint32_t second_speech = 5;
inline constexpr std::uint32_t other_cars = 6;  // the surfaces of the cars heard as voices 2 and 3
inline constexpr std::uint32_t race_common = 7;  // the car, stage and spot sounds, the last speeches
inline constexpr std::uint32_t shared_set = 8;   // a race whose cars share one set (runs on through 9)
}  // namespace sets

const BuiltInSounds& built_in_sounds();

}  // namespace zelk::audio
