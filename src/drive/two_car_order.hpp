// Two steps at the end of every drive step: the duel sound levels from two measures of car 0
// (with, now and then, the stage sounds' timed sound), and each player's place in the race kept
// in the cars' two_car_place field.
#pragma once

#include <cstdint>
#include <span>

namespace zelk::drive {

namespace car {
inline constexpr std::size_t along_offset = 1388;  // second word of checkpoint_offset
inline constexpr std::size_t surface_noise_a = 1640;
inline constexpr std::size_t duel_measure = 1648;
inline constexpr std::size_t two_car_place = 3304;
}  // namespace car

// The race sound record's duel share.
struct DuelSounds {
    std::uint32_t first_level = 0, second_level = 0;
    std::uint8_t timed_request = 0;
};

// From car 0's block: the levels, and the timed request about once in 500 steps while the first
// level is above 55.
void duel_sound_levels(std::span<const std::uint8_t> car0, DuelSounds& sounds, std::uint32_t& second_random);

// The players' places (cars are 3,396-byte blocks in a row); -1 for cars 0 and 1 outside a
// race of mode 0 or with one player; frozen once a player's car has finished.
void two_car_order(std::span<std::uint8_t> cars, std::uint32_t player_count, std::uint32_t race_mode);

}  // namespace zelk::drive
