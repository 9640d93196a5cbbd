/*
 * Carries out one step of redefining a key and is meant to be called again until the capture bit
 * clears. The new bindings are worked out in a local copy, so a return before the writes leaves
 * the menus and the record as they were. The writes then go to the working copy, the entry's key
 * row, the player's record and, last, the capture bit.
 */
#include "screens/players/capture_key.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::screens {

Status capture_key(menu::MenuOwner& menus, input::InputStore& input, Flagged<PlayerRecord>* record) {
    const menu::EntryStore entry = *menus.entry_store.read();
    if ((entry.key_word & 1) == 0) return ok();
    if (record == nullptr) return Error::bad_input(std::string(capture_without_player));
    if (!entry.key_row || *entry.key_row > 11) return Error::bad_input(std::string(key_place_past_keys));
    const std::uint32_t place = *entry.key_row;
    menu::KeysCell cell = *menus.owner.read();
    const auto reserved_end = std::find(cell.reserved.begin(), cell.reserved.end(), std::uint8_t{0});
    if (reserved_end == cell.reserved.end()) return Error::bad_input(std::string(reserved_without_end));
    // Every refusal stands above this line, so a call that fails has not taken the player's key.
    const std::uint8_t key = input::take_last_key(&input);
    if (key == 0) return ok();
    if (key != escape_key) {
        const std::uint32_t k = key & 0x7Fu;
        const auto bound = std::find(cell.keys.begin(), cell.keys.end(), k);
        // Bindings are searched before the reserved list, so a reserved key that is already bound
        // can still be moved. If place 2 holds 30 and place 5 holds 48, pressing 48 for place 2
        // leaves 48 at place 2 and 30 at place 5.
        if (bound != cell.keys.end()) {
            *bound = cell.keys[place];
        } else if (std::find(cell.reserved.begin(), reserved_end, static_cast<std::uint8_t>(k)) != reserved_end) {
            return ok();
        }
        cell.keys[place] = k;
    }
    {
        auto kept = menus.owner.write();
        kept->keys = cell.keys;
        kept->learning = 0;
    }
    menus.entry_store.write()->key_row.reset();
    system::owner::write(*record, [&](PlayerRecord& r) {
        for (std::size_t n = 0; n < cell.keys.size(); ++n)
            r.set_u8(player_field::key_scan_codes + n, static_cast<std::uint8_t>(cell.keys[n]));
    });
    menus.entry_store.write()->key_word &= ~1u;
    logfile::write_program_line(fmt::format("screens::capture_key: key {} at place {}", cell.keys[place], place));
    return ok();
}

}  // namespace zelk::screens
