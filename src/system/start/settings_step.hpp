// The settings text applied to the owners: the start-up step and part 2 of the game-data load.
#pragma once

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::settings {

// Reads var\tov.cfg into the game variables; a damaged text is reported once as a damaged file.
Status read_settings(Owners& owners);

}  // namespace zelk::settings
