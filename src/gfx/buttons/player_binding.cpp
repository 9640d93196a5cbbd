/*
 * Turns a one-based controller number and a profile list into the picture style, device class and
 * bindings to show, reading the device's identity first and the matching profile second.
 */
#include "gfx/buttons/player_binding.hpp"

#include "input/controller_table.hpp"
#include "input/profiles.hpp"

namespace zelk::gfx::button_pictures {

std::uint8_t picture_style(options::document::ButtonIcons icons, std::uint8_t detected) {
    using options::document::ButtonIcons;
    switch (icons) {
        // A detected style above 2 counts as none: 2 stays 2, while 3 becomes no_picture_style.
        case ButtonIcons::automatic: return detected <= 2 ? detected : input::no_picture_style;
        case ButtonIcons::xbox: return 0;
        case ButtonIcons::play_station: return 1;
        case ButtonIcons::steam_deck: return 2;
        default: return input::no_picture_style;
    }
}

PlayerBinding player_binding(input::InputStore& store, std::uint32_t list, std::uint32_t controller) {
    if (controller == 0 || list >= input::player_count) return {};
    const std::optional<input::store::ListedIdentity> listed = input::store::listed_identity(store, controller - 1);
    if (!listed) return {};
    // Held until the return has copied the bindings, since profile can refer into these lists.
    auto lists = store.profiles.lock();
    const input::Profile& profile =
        input::profile::profile_for_device((*lists)[list], listed->id, listed->device.device_class);
    return {picture_style(profile.button_icons, listed->device.picture_style), listed->device.device_class,
            profile.bindings};
}

}  // namespace zelk::gfx::button_pictures
