// STAND-IN until the game data's car lists store serves the carousel (choosing a list, the car
// descriptions and each car kind's object): the car lists' entries read by list kind, a car
// description's kind being its number and a kind's object that of its car model.
#pragma once

#include <memory>

#include "scene/loading/carousel.hpp"

namespace zelk::saves::car_lists {
struct CarLists;
}

namespace zelk::scene {

CarListReader car_list_reader(saves::car_lists::CarLists& lists);

}  // namespace zelk::scene
