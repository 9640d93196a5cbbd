/*
 * Keeps the control profiles of each device and edits their bindings. A control code is translated
 * by digital_of into a place among the digital bindings, or by its kind into one of three axis
 * actions. Learning runs in steps: mark_learning clears the binding, capture_control compares a
 * reading with the one at rest, and assign_control stores the result in the profile that
 * profile_for_device finds or makes. That last step happens under the store's profile lock, as the
 * profile is a reference into the shared list.
 */
#include "input/profiles.hpp"

#include <algorithm>
#include <cstdlib>

#include "input/axis_value.hpp"

namespace zelk::input::profile {
namespace {

using options::document::AxisSettings;
using options::document::AxisUse;
using options::document::Digital;
using options::document::HatDirection;

namespace bound {
// These are positions in the digital bindings and other code counts on their order: the seven
// gears fill 11 to 17 just before reverse, and the eight menu controls run on from 19, so
// digital_of can add a number to the first of a run.
inline constexpr std::size_t left = 0, right = 1, accelerate = 2, brake = 3, gear_up = 4, gear_down = 5,
                             handbrake = 6, camera = 7, pause = 8, lights = 9, reset = 10, gear_1 = 11, reverse = 18,
                             menu_enter = 19, menu_back = 20, menu_up = 21, menu_down = 22, menu_third = 25,
                             menu_tab = 26;
}
// The order follows the control kinds 13, 14 and 15, since mark_learning indexes the axes by the
// kind minus 13.
constexpr std::size_t axis_steering = 0, axis_accelerate = 1, axis_brake = 2;

// The direction means nothing for a button. Giving it one fixed value keeps two records of the
// same button alike in all their fields.
Digital button(std::uint8_t n) {
    return {Digital::Button, n, HatDirection::up};
}
Digital hat(std::uint8_t n, HatDirection direction) {
    return {Digital::Hat, n, direction};
}
AxisSettings axis_entry(std::uint32_t dead_zone, std::uint32_t range = 1000) {
    AxisSettings entry = new_axis_entry();
    entry.dead_zone = dead_zone;
    entry.range = range;
    return entry;
}

bool same_device(const DeviceId& a, const DeviceId& b) {
    return a.nth == b.nth && a.name == b.name && a.serial == b.serial;
}

// Returns a half-open range: driving controls, gears with reverse, or menu controls. One input may
// serve in two groups at once, as a button can shift up while driving and change tabs in a menu.
std::pair<std::size_t, std::size_t> group_of(std::size_t binding) {
    if (binding <= bound::reset) return {0, bound::reset + 1};
    if (binding <= bound::reverse) return {bound::gear_1, bound::reverse + 1};
    return {bound::menu_enter, options::document::digital_action_count};
}

// The cast makes a negative value huge, so -1 counts as centred along with 36000 and above; 0 to
// 35999 is a direction.
bool hat_centred_value(std::int32_t value) {
    return static_cast<std::uint32_t>(value) >= 36000;
}

}  // namespace

std::uint16_t digital_entry(const std::optional<Digital>& digital) {
    if (!digital) return form_unbound;
    const std::uint8_t form = digital->kind == Digital::Button ? form_button : static_cast<std::uint8_t>(digital->direction);
    // Button 4 becomes 0x04FF, and direction 3 of hat 1 becomes 0x0103. An unbound control
    // returned earlier as 254 with a zero high byte.
    return static_cast<std::uint16_t>(digital->number << 8 | form);
}

AxisSettings new_axis_entry() {
    AxisSettings entry;
    entry.dead_zone = 0;
    entry.range = 1000;
    entry.sensitivity = 0;
    entry.invert = false;
    return entry;
}

// Works in layers, each overwriting the one before: values common to all kinds, then those of the
// kind, then those of one device known by name. Their order therefore matters.
Profile default_profile(const DeviceId& id, std::uint8_t kind) {
    Profile made;
    made.device = id;
    made.full_rotation_degrees = 900;
    made.wheel = kind == class_wheel;
    made.shifter = false;
    made.engine_vibration = true;
    made.button_icons = options::document::ButtonIcons::automatic;
    auto& axes = made.bindings.axes;
    auto& digital = made.bindings.digital;
    axes[axis_steering] = AxisUse{AxisUse::Centred, 0, false};
    digital[bound::gear_up] = button(0);
    digital[bound::gear_down] = button(1);
    digital[bound::handbrake] = button(2);
    digital[bound::camera] = button(3);
    if (kind == class_gamepad) {
        axes[axis_accelerate] = AxisUse{AxisUse::Pedal, 5, false};
        axes[axis_brake] = AxisUse{AxisUse::Pedal, 4, false};
        digital[bound::left] = hat(0, HatDirection::left);
        digital[bound::right] = hat(0, HatDirection::right);
        // Swaps the common choice for these two controls: shifting down moves to button 2 and the
        // handbrake to button 1.
        digital[bound::gear_down] = button(2);
        digital[bound::handbrake] = button(1);
        digital[bound::lights] = button(6);
        made.axes = {axis_entry(100)};
    } else if (kind != class_wheel) {
        // Both actions share axis 1, each taking one half; the flag tells the halves apart.
        axes[axis_accelerate] = AxisUse{AxisUse::Half, 1, false};
        axes[axis_brake] = AxisUse{AxisUse::Half, 1, true};
        made.axes = {axis_entry(100), axis_entry(100)};
    }
    // Applies whatever the kind, and replaces the axis settings as a whole. Digital bindings not
    // listed here keep what the earlier layers gave them.
    if (id.name == "FANATEC Wheel") {
        made.wheel = true;
        made.shifter = true;
        made.full_rotation_degrees = 900;
        made.axes = {axis_entry(10, 300), axis_entry(0, 1000)};
        axes[axis_steering] = AxisUse{AxisUse::Centred, 0, false};
        axes[axis_accelerate] = AxisUse{AxisUse::Pedal, 2, true};
        axes[axis_brake] = AxisUse{AxisUse::Pedal, 5, true};
        static constexpr std::pair<std::size_t, std::uint8_t> buttons[] = {
            {bound::gear_up, 4},  {bound::gear_down, 5},  {bound::handbrake, 2}, {bound::camera, 3},
            {bound::pause, 9},    {bound::lights, 8},     {bound::reset, 21},    {bound::gear_1 + 6, 19},
            {bound::reverse, 12}, {bound::menu_enter, 1}, {bound::menu_back, 2}, {bound::menu_third, 0},
            {bound::menu_tab, 4}};
        for (const auto& [binding, number] : buttons) digital[binding] = button(number);
        // Gears 1 to 6 take buttons 13 to 18; the seventh, button 19, is in the table above as
        // gear_1 + 6.
        for (std::uint8_t g = 0; g < 6; ++g) digital[bound::gear_1 + g] = button(static_cast<std::uint8_t>(13 + g));
        digital[bound::menu_up] = hat(0, HatDirection::up);
        digital[bound::menu_down] = hat(0, HatDirection::down);
    }
    return made;
}

// The kind matters only when a profile has to be made; a stored one is returned as it is. The
// reference points into the list, so a later call that reorders or grows the list can leave it
// naming another profile or none.
Profile& profile_for_device(ProfileList& list, const DeviceId& id, std::uint8_t kind) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const Profile& p) { return same_device(p.device, id); });
    if (found != list.end()) {
        // Moves the match to the end and keeps the order of the rest: A, B, C with A found becomes
        // B, C, A.
        std::rotate(found, found + 1, list.end());
        return list.back();
    }
    // Makes room before adding: with a limit of 16, a full list loses 1 entry and a list of 18
    // loses 3, leaving 15 for the new one to join.
    if (list.size() >= kept_profiles) list.erase(list.begin(), list.begin() + (list.size() - (kept_profiles - 1)));
    list.push_back(default_profile(id, kind));
    return list.back();
}

std::optional<std::size_t> digital_of(std::uint16_t code) {
    const std::uint8_t kind = code & 0xFF, number = code >> 8;
    // Indexed by kind. Place 0 is a filler, because kind 0 is a gear and is handled before the
    // table is read.
    static constexpr std::size_t plain[] = {0, bound::reverse, bound::accelerate, bound::brake, bound::left,
                                            bound::right, bound::gear_up, bound::gear_down, bound::handbrake,
                                            bound::camera, bound::pause, bound::lights, bound::reset};
    if (kind == control::gear || kind == control::gear_too) {
        if (number < 1 || number > 7) return std::nullopt;
        // Gear numbers start at 1, so code 0x0300 gives place 13; menu numbers start at 0, so
        // number 3 gives place 22.
        return bound::gear_1 + number - 1;
    }
    if (kind == control::menu) return number < 8 ? std::optional<std::size_t>(bound::menu_enter + number) : std::nullopt;
    if (kind >= 1 && kind <= control::reset) return plain[kind];
    return std::nullopt;
}

void mark_learning(Profile& profile, std::uint16_t code) {
    const std::uint8_t kind = code & 0xFF;
    if (kind >= control::steering_axis && kind <= control::brake_axis) {
        // The old binding is not kept here. Until a new one is assigned the control reads as
        // unbound.
        profile.bindings.axes[kind - control::steering_axis].reset();
        return;
    }
    if (const std::optional<std::size_t> binding = digital_of(code)) profile.bindings.digital[*binding].reset();
}

std::uint32_t control_slot(std::uint16_t code) {
    const std::uint8_t kind = code & 0xFF, number = code >> 8;
    static constexpr std::uint32_t rows[] = {0, 23, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15};
    // Gears fill rows 16 to 22, with reverse at 23 and the menu controls from 24. A gear number
    // outside 1 to 7 falls back to row 13, the steering axis's row, as unknown kinds do.
    if (kind == control::gear || kind == control::gear_too) return number >= 1 && number <= 7 ? 15u + number : 13u;
    if (kind == control::menu) return 24u + number;
    if (kind < std::size(rows)) return rows[kind];
    return 13;
}

std::optional<CapturedControl> capture_control(const PadReading& rest, const PadReading& current,
                                               std::uint32_t axis_count, std::uint8_t capture_kind,
                                               const std::optional<CapturedControl>& previous) {
    // The first result sticks, so a control that is let go or another that moves later cannot
    // replace it.
    if (previous) return previous;
    if (capture_kind >= control::steering_axis && capture_kind <= control::brake_axis) {
        std::optional<CapturedControl> best;
        // An axis must move by more than 16384 to count, which keeps small drift from being
        // captured; exactly 16384 is not enough.
        std::uint32_t most = 16384;
        for (std::uint32_t a = 0; a < std::min<std::uint32_t>(axis_count, 8); ++a) {
            // Subtracting as unsigned avoids signed overflow when the two readings lie far apart.
            const auto moved = static_cast<std::uint32_t>(std::abs(
                static_cast<std::int32_t>(static_cast<std::uint32_t>(current.profile_axes[a]) -
                                          static_cast<std::uint32_t>(rest.profile_axes[a]))));
            // The axis that moved furthest wins, and on a tie the one with the higher number.
            if (moved > most || (best && moved == most && moved > 16384)) {
                most = moved;
                best = CapturedControl{CapturedControl::Axis, static_cast<std::uint8_t>(a), rest.profile_axes[a],
                                       current.profile_axes[a], HatDirection::up};
            }
        }
        return best;
    }
    // Buttons go before hats and the lowest number wins. A button already down in the rest reading
    // is passed over, so one held since capture began is not taken.
    for (std::uint8_t b = 0; b < 32; ++b)
        if ((current.buttons >> b & 1) != 0 && (rest.buttons >> b & 1) == 0)
            return CapturedControl{CapturedControl::Button, b, 0, 0, HatDirection::up};
    for (std::uint8_t h = 0; h < 4; ++h) {
        // A hat counts only if it was centred at rest and is not now.
        if (hat_centred_value(current.hats[h]) || !hat_centred_value(rest.hats[h])) continue;
        const auto value = static_cast<std::uint16_t>(current.hats[h]);
        // Rounds to the nearest quarter turn: 4499 gives 0 and 4500 gives 1. From 31500 on the
        // quotient is 4, which the mask brings back to 0.
        const auto direction = static_cast<HatDirection>(static_cast<std::uint16_t>((value + 4500) / 9000) & 3);
        return CapturedControl{CapturedControl::Hat, h, 0, 0, direction};
    }
    return std::nullopt;
}

void assign_control(InputStore& store, std::uint32_t list, const std::optional<DeviceId>& id, std::uint8_t kind,
                    std::uint16_t code, const CapturedControl& captured) {
    if (!id || list >= player_count) return;
    // Held until the function returns, since the profile used below lives inside the locked list.
    auto lists = store.profiles.lock();
    Profile& profile = profile_for_device((*lists)[list], *id, kind);
    auto& digital = profile.bindings.digital;
    if (captured.kind != CapturedControl::Axis) {
        const std::optional<std::size_t> target = digital_of(code);
        if (!target) return;
        const Digital given = captured.kind == CapturedControl::Button ? button(captured.index)
                                                                       : hat(captured.index, captured.direction);
        // Copied before the overwrite so that it can be handed to the other holder. If
        // mark_learning has cleared this control in the same profile, the copy is empty and the
        // other holder becomes unbound.
        const std::optional<Digital> old = digital[*target];
        digital[*target] = given;
        const auto [first, end] = group_of(*target);
        // Looks for another control of the group with the same input and swaps. With shift up on
        // button 0 and shift down on button 1, giving button 1 to shift up leaves shift down on
        // button 0. The search ends at the first match.
        for (std::size_t b = first; b < end; ++b) {
            if (b == *target || digital[b] != std::optional<Digital>(given)) continue;
            digital[b] = old;
            break;
        }
        return;
    }
    const std::uint8_t control_kind = code & 0xFF;
    const std::int32_t r = captured.rest, v = captured.current;
    auto& axes = profile.bindings.axes;
    if (control_kind == control::accelerate_axis || control_kind == control::brake_axis) {
        // The rest position decides the form. Within 24576 of the centre it is a half axis, its
        // flag set when the value rose; further out it is a pedal, its flag set when it rests
        // high. Rest 0 moved to 30000 gives a half with the flag set, rest -32767 a pedal without
        // it. Widening to 64 bits keeps abs defined for the lowest 32-bit value.
        const bool near = std::abs(static_cast<std::int64_t>(r)) < 24577;
        axes[control_kind == control::accelerate_axis ? axis_accelerate : axis_brake] =
            AxisUse{near ? AxisUse::Half : AxisUse::Pedal, captured.index, near ? r < v : r > 0};
    } else if (control_kind == control::steering_axis) {
        axes[axis_steering] = AxisUse{AxisUse::Centred, captured.index, false};
        const std::size_t place = std::min<std::size_t>(captured.index, 7);
        while (profile.axes.size() <= place) profile.axes.push_back(new_axis_entry());
        // Moving towards lower values marks the axis as inverted: rest 0 and current -20000 set
        // it.
        profile.axes[place].invert = r >= v;
    }
}

void step_axis_setting(Profile& profile, std::uint32_t axis, AxisRow row, bool up) {
    while (profile.axes.size() <= axis) profile.axes.push_back(new_axis_entry());
    AxisSettings& entry = profile.axes[axis];
    // Signed 64-bit arithmetic lets a step down from 0 reach -10 and be clamped to 0, where
    // unsigned values would wrap.
    const auto stepped = [&](std::int64_t value, std::int64_t low, std::int64_t high) {
        return std::clamp<std::int64_t>(value + (up ? 10 : -10), low, high);
    };
    switch (row) {
    case AxisRow::dead_zone: entry.dead_zone = static_cast<std::uint32_t>(stepped(std::min<std::uint32_t>(entry.dead_zone, 900), 0, 900)); break;
    case AxisRow::sensitivity: entry.sensitivity = static_cast<std::int32_t>(stepped(entry.sensitivity, -100, 100)); break;
    case AxisRow::range: {
        // Starts from the range in effect, not the stored number. Steps stay within 100 to 1000,
        // so 105 stepped down becomes 100.
        std::int64_t range = effective_range(entry.range);
        range = up ? std::min<std::int64_t>(range + 10, 1000) : std::max<std::int64_t>(range < 10 ? 0 : range - 10, 100);
        entry.range = static_cast<std::uint32_t>(range);
        break;
    }
    // A toggle: the step's direction makes no difference.
    case AxisRow::invert: entry.invert = !entry.invert; break;
    }
}

std::string with_label(std::string_view text, std::string_view label) {
    std::string joined(text);
    joined += " (";
    joined += label;
    joined += ")";
    return joined;
}

}  // namespace zelk::input::profile

namespace zelk::input::layouts {

std::string control_label(bool joystick, std::uint32_t axis) {
    static constexpr std::string_view of_joystick[] = {"x", "y", "z", "rx", "ry", "rz"};
    static constexpr std::string_view of_gamepad[] = {"x", "y", "rx", "ry", "lt", "rt"};
    // Must come before the lookup, as both tables end at axis 5. That axis reads "rz" for a
    // joystick and "rt" for a gamepad, and axis 6 reads "a6" for both.
    if (axis > 5) return "a" + std::to_string(axis);
    return std::string(joystick ? of_joystick[axis] : of_gamepad[axis]);
}

}  // namespace zelk::input::layouts
