// The controls page's three helpers: the picture code of a control number, marking a control of a
// player's profile as being learned, and merging the readings a learned control is found in.
#pragma once

#include <cstdint>

#include "game_data/controllers.hpp"
#include "input/store.hpp"

namespace zelk::screens {

// A control's kind byte and code byte (the players store's ControlCode) of a control number.
using players_store::ControlCode;
using players_store::no_control_kind;
ControlCode control_code(std::uint32_t control);

// Marking a control as being learned: the players store's step, which LearnRow runs.
using players_store::mark_control_learning;

// Under the learning lock: the first reading is held with its mask (the buttons); each later one
// ANDs its mask into the held one, and its hats (words 8..11) read above 35,999 replace the held
// ones. The result is the held reading.
input::PadReading merge_learned_input(input::InputStore& input, const input::PadReading& reading);

// One frame of learning control `code` (low byte its kind, high byte its number) for player p
// on controller `device` (from 1), `now` the controller's reading: against the reading held since
// the learning began, the first button, hat or (for kinds 13..15) axis moved since is given to
// the control in the player's profile, and true is answered. The first frame only holds `now`.
bool learn_from_reading(input::InputStore& input, std::uint32_t player, std::uint32_t device, std::uint16_t code,
                        const input::PadReading& now);

}  // namespace zelk::screens
