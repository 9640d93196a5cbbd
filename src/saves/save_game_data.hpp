// The save of the game's data when the front end returns and when the window is closed, while the
// best-times store is live and no deletion of the saved data is pending.
#pragma once

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::saves {

// The kept and shown car lists as car numbers; then, while the best-times store is live, var\hst.dat.
Status save_game_data(Owners& owners);
// The players' kept and shown car lists into the car numbers store.
Status list_car_numbers(Owners& owners);
// The kept and shown car lists written back from the car numbers store through the cars store's
// number table; nothing is written when either list of numbers is refused.
Status rebuild_car_lists(Owners& owners);

}  // namespace zelk::saves
