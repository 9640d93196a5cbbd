// The carousel's steps of the function lists: the carousel car's name as the caption (opcodes 7
// and 11), the turn of the carousel eased frame by frame (opcode 8) and the four remembered
// pictures forgotten (opcode 74).
#pragma once

#include <cstdint>

#include "menu_state/stores.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

// One step of the carousel's turn at time `now` (milliseconds): at most 100 ms a frame, fast at
// first and easing into the next entry (or back to rest).
void step_carousel(menu::CarouselStore& carousel, std::uint32_t now);

// Not yet in the opcode table: nothing sets the carousel's list up for the menus yet (the loop
// neighbours' carousel set-up), so every caption would be refused and end its screen.
Status set_car_caption_step(Owners& owners);
Status step_carousel_step(Owners& owners);
Status forget_carousel_pictures_step(Owners& owners);

}  // namespace zelk::screens
