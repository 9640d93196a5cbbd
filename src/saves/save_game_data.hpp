// The save of the game's data when the front end returns and when the window is closed: the
// best times while the store is live and no deletion of the saved data is pending.
#pragma once

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::saves {

Status save_game_data(Owners& owners);

}  // namespace zelk::saves
