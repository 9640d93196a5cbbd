// The running name entry's record (menu_state/stores.hpp `NameEntryState`), read and written
// whole, and the start of a saved game's or replay's name entry: the slot's old name kept as the
// entry's saved text, the slot's name cleared for typing.
#pragma once

#include <cstdint>

#include "menu/names/name_tables.hpp"
#include "menu_state/menu_owner.hpp"

namespace zelk::menu {

NameEntryState read_entry_state(MenuOwner& menu);
void write_entry_state(MenuOwner& menu, const NameEntryState& state);
// Whether a name entry runs (its active byte).
bool name_entry_active(MenuOwner& menu);

// The start of a name edit (the saved-game and replay pages' begin actions) under the name the
// player and controller panels know it by. Begins the entry of slot `slot`'s name: its 31 bytes become the entry's saved text with length
// 0 and the active byte 1, the slot's 31 bytes are cleared, and the game log gets "Backed up
// name=" with the kept name. A range failure changes nothing.
Status highlighted_slot_name(MenuOwner& menu, const names::NameTable& table, std::uint32_t slot);

}  // namespace zelk::menu
