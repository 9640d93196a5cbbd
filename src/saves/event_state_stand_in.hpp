// STAND-IN for the parts of an automatic save's name until the stage texts and the typeface it is
// measured with reach the saves: the first player's car only.
#pragma once

#include "owners/owners.hpp"
#include "saves/auto_slots.hpp"

namespace zelk::menu::state_store {
// The first player's car from the cars store; no stage text and no typeface to measure with.
saves::auto_slots::NameSources auto_name_sources(Owners& owners);
}  // namespace zelk::menu::state_store
