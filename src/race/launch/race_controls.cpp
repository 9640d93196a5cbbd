/*
 * Turns the race slots' control words and key bytes into input entries and puts them in the input
 * store ahead of the race command. Both the start and the release pass quietly when there is no
 * input owner. The player count comes from the session's race view, so the view has to be filled
 * before the controls are created.
 */
#include "race/launch/race_controls.hpp"

#include <algorithm>

#include "input/device_command.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

// The player record's twelve key codes, and the words of its controls from `controller` on.
constexpr std::size_t record_key_codes_at = 28;
namespace control_entry_word {
// Words 1 and 4 of a slot's eight are not carried into the entry.
inline constexpr std::size_t controller = 0, sensitivity_level = 2, pedal_axis_codes = 3, end_zone = 5,
                             centre_dead_zone = 6, strength = 7;
}

}  // namespace

std::array<input::PlayerControlEntry, input::player_count> race_control_entries(const RaceSlots& slots) {
    std::array<input::PlayerControlEntry, input::player_count> entries{};
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const std::array<std::uint32_t, 8>& words = slots.controls[n];
        input::PlayerControlEntry& entry = entries[n];
        entry.controller = words[control_entry_word::controller];
        entry.sensitivity_level = words[control_entry_word::sensitivity_level];
        entry.pedal_axis_codes = static_cast<std::int32_t>(words[control_entry_word::pedal_axis_codes]);
        entry.end_zone_percent = words[control_entry_word::end_zone];
        entry.centre_dead_zone_percent = words[control_entry_word::centre_dead_zone];
        entry.strength = words[control_entry_word::strength];
        // Key k is the byte at 28 + k of the player's record, so twelve bindings span bytes 28 to
        // 39.
        for (std::size_t k = 0; k < entry.bindings.size(); ++k)
            entry.bindings[k] = slots.players[n].u8(record_key_codes_at + k);
    }
    return entries;
}

void create_controls(LaunchContext& context) {
    Owners& owners = context.owners;
    if (!owners.input) return;
    input::InputStore& store = *owners.input;
    const std::uint32_t players = owners.session->race.view.read()->u32(view_cell::players);
    store.race_players.store(players);
    store.race_controls.write(race_control_entries(context.slots));
    // Any count but 1, 0 included, gives 2.
    owners.sounds->single_player.store(players == 1 ? 1 : 2);
    // Sent last, so that the count and the entries are already in the store when the command goes
    // out.
    input::send_command(store, input::command_word(input::command::race, 0));
}

void destroy_controls(LaunchContext& context) {
    if (!context.owners.input) return;
    input::send_command(*context.owners.input, input::command_word(input::command::release_all, 0));
}

}  // namespace zelk::race
