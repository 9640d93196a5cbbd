// The quit question's pad in a race over the owners: the first player's pad with the pictures of
// its answering controls, and the yes and no labels on controls 0 and 1 of the current player's
// binding, from the hint source the start-up sets.
#pragma once

#include "drive/race_records.hpp"

namespace zelk::drive {

inline constexpr std::uint32_t hint_yes_text = 0x2098, hint_no_text = 0x2099;

// The first player's pad as the question's pictures read it: its picture set, whether it is a
// device of its own (not a gamepad), and the binding words of the yes, no and third answers; no
// device while the first player drives by the keyboard or the pad shows no pictures.
QuestionPad first_player_question_pad(input::InputStore& store);

// The question's pad and its hints.
void use_owned_question_hints(RaceHooks& hooks);

}  // namespace zelk::drive
