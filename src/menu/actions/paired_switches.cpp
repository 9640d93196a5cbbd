/*
 * Finds the pair of an option switch by its kind, and copies each pair's word of the options store
 * into the session's settings.
 */
#include "menu/actions/paired_switches.hpp"

#include "menu_state/menu_owner.hpp"

namespace zelk::menu {

std::optional<PairedSwitch> paired_switch(OptionSwitchKind kind) {
    for (const PairedSwitch& pair : paired_switches)
        if (pair.kind == kind) return pair;
    return std::nullopt;
}

void follow_paired_switches(Owners& owners) {
    // The whole store is copied once, so the words of every pair come from one reading.
    const OptionsStore words = *owners.screens->options_store.read();
    for (const PairedSwitch& pair : paired_switches)
        race::settings_copy::set_field(race::settings_copy::option_switch(pair.front), *owners.session,
                                       words[pair.options_word]);
}

}  // namespace zelk::menu
