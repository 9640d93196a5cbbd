/*
 * Turns a control code into the binding it stands for, by two routes that end in the same
 * ControlBinding. control_binding works from raw profile bytes: read_binding picks the place for
 * the control's kind, and from_pair or axis_binding decodes it. binding_of_control starts from the
 * decoded bindings and finds the place through digital_of. Both fall back to menu_default for a
 * menu control left unbound. axis_bar_position stands apart and runs a raw axis value through that
 * axis's settings. Nothing here changes a profile.
 */
#include "input/profile_readers.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "input/axis_value.hpp"
#include "input/profiles.hpp"
#include "zelk/base/math/saturate.hpp"

namespace zelk::input::profile {
namespace {

constexpr std::uint8_t unbound_byte = 254, button_byte = 255;
constexpr std::uint32_t menu_kind = 17;

// The byte pair at a place, or none past the profile.
std::optional<std::array<std::uint8_t, 2>> pair_at(std::span<const std::uint8_t> profile, std::size_t place) {
    if (place + 2 > profile.size()) return std::nullopt;
    return std::array{profile[place], profile[place + 1]};
}

// The first byte selects the form; the second counts for a button alone. Stored buttons start at 0
// and bindings at 1, so bytes 255, 4 give button 5, while 2, 7 give key 2 and drop the 7.
ControlBinding from_pair(const std::optional<std::array<std::uint8_t, 2>>& pair) {
    if (!pair || (*pair)[0] == unbound_byte) return {};
    if ((*pair)[0] == button_byte) return {ControlBinding::Button, 0, 0, std::uint32_t{(*pair)[1]} + 1};
    return {ControlBinding::Key, (*pair)[0], 0, 0};
}

ControlBinding axis_binding(std::span<const std::uint8_t> profile, std::size_t place) {
    if (place + 3 > profile.size()) return {};
    const std::uint8_t mode = profile[place], axis = profile[place + 1], direction = profile[place + 2];
    // Mode 0 ignores the stored direction and reports both ways. Mode 1 stores it the other way
    // round, so 0 becomes 1 and 1 becomes 0; mode 2 passes it on unchanged.
    switch (mode) {
        case 0:
            return {ControlBinding::Axis, axis, 2, 0};
        case 1:
            return {ControlBinding::Axis, axis,
                    static_cast<std::uint8_t>(direction == 0   ? 1
                                              : direction == 1 ? 0
                                                               : direction),
                    0};
        case 2:
            return {ControlBinding::Axis, axis, direction, 0};
        default:
            return {};
    }
}

// The menu controls' bindings while unbound, by number.
ControlBinding menu_default(std::uint32_t n, bool flag) {
    const auto button = [](std::uint32_t b) { return ControlBinding{ControlBinding::Button, 0, 0, b}; };
    const auto key = [](std::uint8_t k) { return ControlBinding{ControlBinding::Key, k, 0, 0}; };
    switch (n) {
        case 1:
            return button(flag ? 3 : 2);
        case 2:
            return key(0);
        case 3:
            return key(2);
        case 4:
            return key(3);
        case 5:
            return key(1);
        case 6:
            return flag ? ControlBinding{} : button(3);
        case 7:
            return flag ? ControlBinding{} : button(5);
        default:
            // Number 0 and any number above 7 end here.
            return button(flag ? 2 : 1);
    }
}

ControlBinding read_binding(std::span<const std::uint8_t> profile, std::uint32_t code) {
    const std::uint32_t k = code & 0xFF, n = (code >> 8) & 0xFF;
    // Kinds 0 and 1 are folded onto 14, where kind 16 lands too; the others move down by two. Kind
    // 4 gives m = 2 and so the pair at byte 96.
    const std::uint32_t m = k <= 1 ? 14 : k - 2;
    constexpr std::size_t pair_places[] = {100, 102, 96, 98, 104, 106, 108, 110, 112, 114, 116};
    if (m <= 10) return from_pair(pair_at(profile, pair_places[m]));
    if (m <= 13) return axis_binding(profile, 87 + 3 * (m - 11));
    if (m == 14) {
        // Kinds 0, 1 and 16 arrive here and kind 1 alone has its low bit set. The other two go by
        // number: 3 reads the pair at byte 122.
        if (code & 1) return from_pair(pair_at(profile, 132));
        if (n >= 1 && n <= 7) return from_pair(pair_at(profile, 118 + 2 * (n - 1)));
        return {};
    }
    // The number is not limited here: 255 would mean byte 644, and pair_at's bounds check turns
    // that into unbound for a shorter profile.
    if (m == 15) return from_pair(pair_at(profile, 134 + 2 * n));
    return from_pair(pair_at(profile, 100));
}

}  // namespace

std::uint64_t ControlBinding::packed() const {
    // The button is widened before the shift, because shifting a 32-bit value by 32 is undefined.
    // Axis 5 with direction 2 packs to 0x20503, button 3 to 0x300000001.
    return std::uint64_t{button} << 32 | std::uint32_t{direction} << 16 | std::uint32_t{code} << 8 | kind;
}

ControlBinding control_binding(std::span<const std::uint8_t> profile, std::uint32_t code, bool flag) {
    const ControlBinding binding = read_binding(profile, code);
    if ((code & 0xFF) == menu_kind && binding.kind == ControlBinding::Unbound)
        return menu_default((code >> 8) & 0xFF, flag);
    return binding;
}

ControlBinding binding_of_control(const options::document::Bindings& bindings, std::uint16_t code, bool flag) {
    using options::document::AxisUse;
    using options::document::Digital;
    const std::uint8_t kind = code & 0xFF;
    if (kind >= control::steering_axis && kind <= control::brake_axis) {
        const std::optional<AxisUse>& use = bindings.axes[kind - control::steering_axis];
        if (!use) return {};
        // The flag has opposite senses for the two one-way forms: a pedal with it set gives 1, a
        // half axis with it set gives 0.
        const std::uint8_t direction = use->kind == AxisUse::Centred                       ? 2
                                       : (use->kind == AxisUse::Pedal) == use->flag ? 1
                                                                                      : 0;
        return {ControlBinding::Axis, use->axis, direction, 0};
    }
    ControlBinding binding;
    if (const std::optional<std::size_t> place = digital_of(code); place && bindings.digital[*place]) {
        const Digital& digital = *bindings.digital[*place];
        // A hat's number is lost here: the same direction on two hats gives equal bindings.
        if (digital.kind == Digital::Button) binding = {ControlBinding::Button, 0, 0, std::uint32_t{digital.number} + 1};
        else binding = {ControlBinding::Key, static_cast<std::uint8_t>(digital.direction), 0, 0};
    }
    if (kind == menu_kind && binding.kind == ControlBinding::Unbound) return menu_default((code >> 8) & 0xFF, flag);
    return binding;
}

AxisBar axis_bar_position(const std::vector<options::document::AxisSettings>& axes,
                          const std::array<PedalAxis, 2>& pedals, std::uint32_t axis, std::int32_t raw) {
    std::uint32_t dead_zone = 0, range = 1000;
    std::int32_t response = 0;
    bool invert = false;
    if (axis < axes.size()) {
        const options::document::AxisSettings& entry = axes[axis];
        dead_zone = std::min<std::uint32_t>(entry.dead_zone, 1000);
        range = effective_range(entry.range);
        response = std::clamp(entry.sensitivity, -100, 100);
        invert = entry.invert;
    }
    // Clamping first makes -32768 count as -1.0 exactly, so both ends of the travel are symmetric.
    const double g = std::clamp(raw, -32767, 32767) / 32767.0;
    double h = invert ? -g : g;
    const auto position_of = [&](double x) {
        return math::saturating_i32(std::round(shaped_travel(x, dead_zone, range, response) * 100));
    };
    const auto pedal = std::find_if(pedals.begin(), pedals.end(),
                                    [&](const PedalAxis& p) { return p.mode == 1 && p.axis == axis; });
    if (pedal != pedals.end()) {
        // The pedal's own flag acts on top of the axis's invert setting, so the two together
        // cancel out.
        if (pedal->flag) h = -h;
        // A pedal uses the whole travel from one end to the other: raw 0 enters the shaping as
        // 0.5, not as rest.
        return {position_of(std::clamp((h + 1) / 2, 0.0, 1.0)), 1, true};
    }
    // A band of one percent around the centre has no direction: raw 327 gives 0, raw 328 gives 1.
    // The position below uses the size of g, so inversion changes the direction but not the bar's
    // length.
    const std::int32_t direction = h > 0.01 ? 1 : h < -0.01 ? -1 : 0;
    return {position_of(std::min(std::fabs(g), 1.0)), direction, false};
}

}  // namespace zelk::input::profile
