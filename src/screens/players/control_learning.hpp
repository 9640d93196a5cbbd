// The controls page's three helpers: the picture code of a control number, marking a control of a
// player's profile as being learned, and merging the readings a learned control is found in.
#pragma once

#include <cstdint>

#include "input/store.hpp"

namespace zelk::screens {

// A control's kind byte (255: none) and code byte, as the control pictures and the profiles name
// them: 1..11 kinds 2..12, 13..15 themselves, 23 kind 1 (each with the number as code); 16..22 the
// gears (kind 0, codes 1..7); 24..31 the menu controls (kind 17, codes 0..7).
struct ControlCode {
    std::uint8_t kind = 255;
    std::uint8_t code = 0;
    friend bool operator==(const ControlCode&, const ControlCode&) = default;
};
inline constexpr std::uint8_t no_control_kind = 255;
ControlCode control_code(std::uint32_t control);

// The control left unbound in player p's profile of controller `device` (1-based, as a player's
// controller word names it), under the profile lock: nothing for a player above 3, a device that
// is not listed, or a control of kind 255.
void mark_control_learning(input::InputStore& input, std::uint32_t player, std::uint32_t device, ControlCode control);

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
