// One step of a menu value down or up within 0..its maximum: the value of the current player
// that a locked box changes.
#pragma once

#include <cstdint>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::uint8_t player_value_kind = 1;

// Kind 1: the current player's value `value` (the word at 268 + 4 × value of its record); the
// global index is read for the other kind. Down subtracts 1 unless the value is 0; up adds 1
// while it is below the maximum.
struct SteppedValue {
    std::uint8_t kind = player_value_kind;
    std::uint8_t value = 0;
    std::uint64_t global_index = 0;
    std::int32_t maximum = 0;
    bool up = false;
};

Status step_value(Owners& owners, const SteppedValue& step);

}  // namespace zelk::menu
