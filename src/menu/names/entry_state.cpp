/*
 * Moves the name-entry record as a whole between callers and its store, so a change to one field
 * is a read, an edit and a write back. Starting an entry empties the slot in its table.
 */
#include "menu/names/entry_state.hpp"

#include <algorithm>
#include <string>

#include "logfile/game_log.hpp"

namespace zelk::menu {

NameEntryState read_entry_state(MenuOwner& menu) {
    return *menu.name_entry.read();
}

void write_entry_state(MenuOwner& menu, const NameEntryState& state) {
    *menu.name_entry.write() = state;
}

bool name_entry_active(MenuOwner& menu) {
    return menu.name_entry.read()->active != 0;
}

Status highlighted_slot_name(MenuOwner& menu, const names::NameTable& table, std::uint32_t slot) {
    const std::size_t at = std::size_t{slot} * names::name_room;
    // This read is also the range test: a bad slot returns here, before record or name changes.
    const std::vector<std::uint8_t> old = ZELK_TRY(table.read(at, names::name_text, "a slot's name"));
    NameEntryState state = read_entry_state(menu);
    std::copy(old.begin(), old.end(), state.saved.begin());
    state.length = 0;
    state.active = 1;
    ZELK_TRY(table.write(at, std::vector<std::uint8_t>(names::name_text, 0), "a slot's name"));
    write_entry_state(menu, state);
    // A 31-character name has no NUL in the saved bytes; the search then stops at their end.
    const auto end = std::find(state.saved.begin(), state.saved.end(), std::uint8_t{0});
    logfile::write_line("Backed up name=", false, 1);
    logfile::write_line(std::string(state.saved.begin(), end), true, 1);
    return ok();
}

}  // namespace zelk::menu
