// The start of a turn of the carousel by a Right or Left move of the menus while the carousel
// follows the choice; the screens' carousel step eases it on frame by frame.
#pragma once

#include "menu_state/stores.hpp"

namespace zelk::menu {

// Right (`forward`) turns on from phase 0, first moving on one entry when it was turning on already
// (and has more than one); Left, unless the carousel has one entry or is turning on, steps back one
// entry and turns back from the whole step.
void start_carousel_turn(CarouselStore& carousel, bool forward);

}  // namespace zelk::menu
