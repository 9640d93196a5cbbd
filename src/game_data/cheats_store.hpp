// The cheats store over the owners: a typed cheat code setting its bit, the menu loops' mode
// value, and the time code of the current player's time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/cheats.hpp"

namespace zelk::cheats_store {

// Looks the typed text up in the cheat list and sets the code's bit; no match changes nothing.
// Gives whether a code matched.
Result<bool> enter_cheat(Owners& owners, std::span<const std::uint8_t> list, std::string_view typed,
                         const cheats::CharTable& table);

std::uint32_t cheat_bits(Owners& owners);

// The mode value a menu loop entered through the event steps runs with.
std::uint32_t loop_mode_value(Owners& owners, std::uint8_t mode_byte);

// The sealed time code of the current player's time at the record's place ("a current player
// past 3 or missing").
Result<std::uint64_t> time_code(Owners& owners, std::uint8_t place, std::uint64_t key = cheats::default_time_code_key);

}  // namespace zelk::cheats_store
