// STAND-IN: see input_store.hpp.
#include "input/input_store.hpp"

#include <algorithm>

namespace zelk::menu_input {

InputStore& store() {
    static InputStore the_store;
    return the_store;
}

// Control 5 gets 0x0500: number 5 in the high byte and form 0 in the low one.
ControlProfile default_profile(std::uint8_t kind) {
    ControlProfile profile;
    profile.kind = kind;
    // Each control on the button of its own number.
    for (std::size_t c = 0; c < control_count; ++c) profile.controls[c] = static_cast<std::uint16_t>(c << 8);
    return profile;
}

ControlProfile& profile_for_device(std::array<std::vector<ControlProfile>, 4>& profiles, std::uint32_t player,
                                   const DeviceRecord& device, const DeviceId& id) {
    std::vector<ControlProfile>& list = profiles.at(player);
    const auto same = [&](const ControlProfile& p) {
        return p.kind == device.kind && p.device.name == id.name && p.device.serial == id.serial;
    };
    auto found = std::find_if(list.begin(), list.end(), same);
    if (found == list.end()) {
        ControlProfile made = default_profile(device.kind);
        made.device = id;
        list.insert(list.begin(), std::move(made));
        // The new profile went in first, so a seventeenth entry pushes out the last one, the
        // longest unused.
        if (list.size() > kept_profiles) list.resize(kept_profiles);
    } else {
        // Moves the found profile to the front and keeps the order of the others, so the list
        // stays sorted by last use.
        std::rotate(list.begin(), found, found + 1);
    }
    return list.front();
}

std::uint32_t control_slot(std::uint16_t code) {
    // Code 0x0302 has kind 2 and number 3, so it gives slot 2 * 8 + 3 = 19.
    return (code & 0xFFu) * 8u + (code >> 8);
}

}  // namespace zelk::menu_input
