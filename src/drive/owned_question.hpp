// The quit question's pad hints in a race over the owners: the yes and no labels on controls 0
// and 1 of the current player's binding, from the hint source the start-up sets.
#pragma once

#include "drive/race_records.hpp"

namespace zelk::drive {

inline constexpr std::uint32_t hint_yes_text = 0x2098, hint_no_text = 0x2099;

void use_owned_question_hints(RaceHooks& hooks);

}  // namespace zelk::drive
