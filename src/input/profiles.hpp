// Control profiles: how one physical controller drives the car, kept per controller identity in
// four most-recently-used lists; made from defaults the first time a controller is met, changed by
// capturing a moved control into a binding and by stepping axis settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "input/store.hpp"

namespace zelk::input::profile {

using options::document::DeviceId;

// A new axis settings entry: no dead zone, full range, no curve, not inverted.
options::document::AxisSettings new_axis_entry();

// The profile of the identity in the list (oldest first), moved to the newest place; made from
// the device kind's defaults when missing, the oldest dropped so that at most 16 stay.
Profile& profile_for_device(ProfileList& list, const DeviceId& id, std::uint8_t kind);
Profile default_profile(const DeviceId& id, std::uint8_t kind);

// Control codes: low byte the kind, high byte a number.
namespace control {
inline constexpr std::uint8_t gear = 0, reverse = 1, accelerate = 2, brake = 3, left = 4, right = 5, gear_up = 6,
                              gear_down = 7, handbrake = 8, camera = 9, pause = 10, lights = 11, reset = 12,
                              steering_axis = 13, accelerate_axis = 14, brake_axis = 15, gear_too = 16, menu = 17;
}
inline constexpr std::uint16_t control_code(std::uint8_t kind, std::uint8_t number = 0) {
    return static_cast<std::uint16_t>(number << 8 | kind);
}
// The digital binding (its place among the profile's 27) a control code names; none for the axes
// and for numbers past their controls.
std::optional<std::size_t> digital_of(std::uint16_t code);
// Marks the control of `code` as being learned: its digital binding, or the axis action of kinds
// 13..15, left unbound until a moved control is given to it.
void mark_learning(Profile& profile, std::uint16_t code);
// The row of a control on the controls pages.
std::uint32_t control_slot(std::uint16_t code);

// The eight menu controls (enter, back, up, down, left, right, third, tab) from this digital
// binding on.
inline constexpr std::size_t first_menu_digital = 19, menu_digital_count = 8;
// A digital binding as the menus' tables hold it: the low byte its form (255 a button, 0 to 3 a
// hat's direction, 254 unbound), the high byte its button's or hat's number.
inline constexpr std::uint8_t form_button = 255, form_unbound = 254;
std::uint16_t digital_entry(const std::optional<options::document::Digital>& digital);

// A control moved since capture began: an axis (its number, rest and current values), a button
// or a hat direction.
struct CapturedControl {
    enum Kind : std::uint8_t { Axis, Button, Hat };
    Kind kind = Button;
    std::uint8_t index = 0;  // the axis, button or hat number
    std::int32_t rest = 0, current = 0;
    options::document::HatDirection direction = options::document::HatDirection::up;
    friend bool operator==(const CapturedControl&, const CapturedControl&) = default;
};
// Compares the reading now with the one taken when capture began; a result already captured is
// kept. Capture kinds 13..15 look for an axis, the others for a button or a hat.
std::optional<CapturedControl> capture_control(const PadReading& rest, const PadReading& current,
                                               std::uint32_t axis_count, std::uint8_t capture_kind,
                                               const std::optional<CapturedControl>& previous);

// Gives the captured control to the control of `code` in the identity's profile of list p; within
// the control's group the control that held the same input takes the old binding of `code`.
void assign_control(InputStore& store, std::uint32_t list, const std::optional<DeviceId>& id, std::uint8_t kind,
                    std::uint16_t code, const CapturedControl& captured);

// The settings rows of the axes page.
enum class AxisRow : std::uint8_t { dead_zone, sensitivity, range, invert };
// Steps one setting of axis `axis` (the list grown to it) up or down.
void step_axis_setting(Profile& profile, std::uint32_t axis, AxisRow row, bool up);

// The text followed by " (" label ")".
std::string with_label(std::string_view text, std::string_view label);

}  // namespace zelk::input::profile

namespace zelk::input::layouts {
// The label of an axis: "x", "y", "z", "rx", "ry", "rz" of a joystick, "x", "y", "rx", "ry",
// "lt", "rt" of a gamepad, "a" and its number from axis 6 on.
std::string control_label(bool joystick, std::uint32_t axis);
}  // namespace zelk::input::layouts
