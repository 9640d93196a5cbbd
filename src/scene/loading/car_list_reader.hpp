// The carousel's reader of the car lists: choosing a list by its argument, its entries, a value
// looked up among every list, a car description's kind (its word 0, the car number, in the
// players owner's descriptions) and the object of a kind (its car model's).
#pragma once

#include "scene/loading/carousel.hpp"

namespace zelk {
struct PlayersOwner;
}

namespace zelk::scene {

// The lists and descriptions must outlive the reader.
CarListReader car_list_reader(PlayersOwner& players);

}  // namespace zelk::scene
