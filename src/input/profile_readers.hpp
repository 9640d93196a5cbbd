// What the controller screens read of a control profile: the binding of one control, read from
// the profile's bytes at the place its control kind has, and where an axis's bar stands for a
// raw value, shaped as the car gets it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "zelk/core/options/profiles.hpp"

namespace zelk::input::profile {

// Kind 0 unbound, 1 a button (its number from 1), 2 a key (its code), 3 an axis (its number and
// direction: 0 or 1 one way, 2 both ways).
struct ControlBinding {
    enum Kind : std::uint8_t { Unbound, Button, Key, Axis };
    std::uint8_t kind = Unbound;
    std::uint8_t code = 0;       // the key code or the axis number
    std::uint8_t direction = 0;  // an axis's direction
    std::uint32_t button = 0;
    // The kind in the low byte, the code in the second, the direction in the third, the button
    // number in the upper 32 bits.
    std::uint64_t packed() const;
    friend bool operator==(const ControlBinding&, const ControlBinding&) = default;
};

// The binding of control `code` (low byte its kind, high byte its number) in the profile's
// bytes; a place past the bytes is unbound. `flag` picks the menu controls' second defaults.
// Used by: nothing (it gives "the packed binding of the control" from "a control profile's
// bytes"; the profiles are kept as their bindings here, which binding_of_control reads).
ControlBinding control_binding(std::span<const std::uint8_t> profile, std::uint32_t code, bool flag);

// The same binding read from a profile's bindings: a button (its number from 1), a hat's
// direction as the key code 0..3 the byte pairs give it, an axis action's axis with its direction
// (a centred axis both ways; a pedal resting high and a negative half one way, 1; the others the
// other, 0); the menu controls' defaults while unbound, as above.
ControlBinding binding_of_control(const options::document::Bindings& bindings, std::uint16_t code, bool flag);

// A pedal of the profile: its axis number, its mode word (1: a pedal) and its own turn-over flag.
struct PedalAxis {
    std::uint32_t axis = 0, mode = 0;
    bool flag = false;
};
struct AxisBar {
    std::int32_t position = 0;   // 0..100
    std::int32_t direction = 0;  // 1, -1 or 0
    bool pedal = false;
    friend bool operator==(const AxisBar&, const AxisBar&) = default;
};
// Where the bar of axis i stands for the raw value: through its settings (none for an axis past
// them) as `axis_value` shapes it, a stored range of 0 being the full range.
AxisBar axis_bar_position(const std::vector<options::document::AxisSettings>& axes,
                          const std::array<PedalAxis, 2>& pedals, std::uint32_t axis, std::int32_t raw);

}  // namespace zelk::input::profile
