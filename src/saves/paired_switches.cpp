/*
 * Finds a detail switch's pair by a search of the fixed table, and carries the first switches'
 * values over to the second ones.
 */
#include "saves/paired_switches.hpp"

#include "menu_state/menu_owner.hpp"

namespace zelk::saves {

std::optional<PairedSwitch> paired_switch(menu::OptionSwitchKind kind) {
    for (const PairedSwitch& pair : paired_switches)
        if (pair.kind == kind) return pair;
    return std::nullopt;
}

void follow_paired_switches(Owners& owners) {
    // Values go one way, from the options store into the session.
    const menu::OptionsStore words = *owners.screens->options_store.read();
    for (const PairedSwitch& pair : paired_switches)
        race::settings_copy::set_field(race::settings_copy::option_switch(pair.front), *owners.session,
                                       words[pair.options_word]);
}

}  // namespace zelk::saves
