// Fifty times a second each player's controller is read: the pad's device words through the
// device model, and the state words the game reads, from the player's keys, its resolved control
// profile and the pad.
#pragma once

#include <cstdint>
#include <optional>

#include "input/store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::input {

// Key positions of a player's twelve binding bytes.
namespace key {
inline constexpr std::size_t left = 0, right = 1, accelerate = 2, brake = 3, gear_up = 4;
}

namespace state_bit {
inline constexpr std::uint32_t keyed_steering = 1u << 12, keyed_brake = 1u << 13, keyed_accelerate = 1u << 14;
inline constexpr std::uint32_t gear_shift = 8, gear_mask = 0xFu << gear_shift;
inline constexpr std::uint32_t gear_none = 14, gear_reverse = 15;
inline constexpr std::uint32_t octant_shift = 29;
}  // namespace state_bit

// The state words from the keys alone, from a resolved profile and a pad reading (none: every
// button up, every hat centred), or both. `player` picks the shifter memory. A key marked in
// `tapped` (went down since the last reading) reads as down though it is up again.
StateWords compute_state(const std::array<std::uint8_t, 12>& bindings, const InputStore& store,
                         const std::optional<Profile>& profile, const std::optional<PadReading>& reading,
                         std::uint32_t player, const KeyMarks* tapped = nullptr);

// Reads player p's controller: called with no lock held. The buttons that come on at this
// reading are kept for the race (`take_pressed_buttons`).
Status read_device(InputStore& store, std::uint32_t p, PlayerDevice& player, const KeyMarks* tapped = nullptr);

// Forgets the shifter memory (tests, and a new run of races).
void forget_shifters();

}  // namespace zelk::input
