// The graphics page's four detail switches that come in pairs: the first switch is a word of the
// options store (the one the pages show and the options file keeps), the second the front end's
// word of the race settings that the race's settings copy takes into the race.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "menu_state/menu_action.hpp"
#include "owners/owners.hpp"
#include "race/settings/race_accessors.hpp"

namespace zelk::saves {

struct PairedSwitch {
    menu::OptionSwitchKind kind;
    std::size_t options_word;                     // the first switch: its word of the options store
    race::settings_copy::OptionSwitch front;      // the second: the front end's word
};

inline constexpr std::array<PairedSwitch, 4> paired_switches = {{
    {menu::OptionSwitchKind::LensFlare, 4, race::settings_copy::OptionSwitch::LensFlare},
    {menu::OptionSwitchKind::Reflections, 7, race::settings_copy::OptionSwitch::Reflections},
    {menu::OptionSwitchKind::CarShadows, 8, race::settings_copy::OptionSwitch::CarShadows},
    {menu::OptionSwitchKind::Headlights, 10, race::settings_copy::OptionSwitch::Headlights},
}};

// The pair a switch is the first of; none for a switch without a second.
std::optional<PairedSwitch> paired_switch(menu::OptionSwitchKind kind);

// Every pair's second switch set to its first one's value, as after a flip: run when options
// are read into the game, so that the race starts with the switches the options hold.
void follow_paired_switches(Owners& owners);

}  // namespace zelk::saves
