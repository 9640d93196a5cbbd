// The steps of the car figures screen and of the framed screens: the carousel car's figures on
// the current page (opcode 47), and the see-through frames of the inspection area (opcode 76) and
// of the two-column lists (opcode 77).
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

// The page is the event store's current page, refused past 3 before the car is looked up; the car
// is the carousel's entry at the shown-car index, in the language's units.
Status draw_car_figures_step(Owners& owners);
Status draw_inspection_frame_step(Owners& owners);
// A row is lit when it is the highlighted item and bit 0 of the draw work's blink byte is set.
Status draw_list_frame_step(Owners& owners);

}  // namespace zelk::screens
