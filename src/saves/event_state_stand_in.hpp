// STAND-IN for the menus' event state until the menu engine lands: the words a saved game keeps and
// the parts of an automatic save's name, as far as the owners hold them.
#pragma once

#include "owners/owners.hpp"
#include "saves/auto_slots.hpp"

namespace zelk::menu::state_store {
// The players from the event store; the other words at their first values.
saves::SaveHead save_head(Owners& owners);
// The first player's car from the cars store; no stage text and no typeface to measure with.
saves::auto_slots::NameSources auto_name_sources(Owners& owners);
}  // namespace zelk::menu::state_store
