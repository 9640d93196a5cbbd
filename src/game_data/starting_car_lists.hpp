// The car lists a new session starts from, before the start-up takes the secret cars out of them
// and the stored car numbers are put back into them: the first (kept) and second car lists, the
// championship's list (the one a new championship's car choice shows) and the information pages'
// list (the car figures screen's, where the front end adds its extra car too) hold car description
// 0 alone, the cars a player has before winning or unlocking any; every other list holds only end
// marks until the menus, the cheats or a loaded state write into it.
#pragma once

#include "zelk/core/saves/car_lists.hpp"

namespace zelk::game_data {

void place_starting_car_lists(saves::car_lists::CarLists& lists);

}  // namespace zelk::game_data
