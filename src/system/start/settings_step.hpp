// The settings text applied to the owners: the start-up step and part 2 of the game-data load.
#pragma once

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::settings {

// Reads var\tov.cfg into the game variables; a damaged text is reported once as a damaged file.
Status read_settings(Owners& owners);

// The game-data load's driver names: var\name.cfg's names and numbers into the driver-name block and
// the drivers' records. A missing file changes nothing.
Status read_driver_names(Owners& owners);

}  // namespace zelk::settings
