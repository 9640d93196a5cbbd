// The car screens' actions: on the car choice screens the carousel turned one car on or back; on
// the car figures screen and the slide show the shown car, the page or the slide show's picture
// stepped, the screen's picture loaded again and, when the car changed, the car's name spoken.
#pragma once

#include <cstdint>

#include "menu/actions/perform_action.hpp"

namespace zelk::menu::pages {

// Action `constant` (0..7: next and previous car, next and previous page, previous and next car
// of the slide show, previous and next picture) over the event store's shown car, page and
// slide show picture; the new values stay stored whatever fails after.
Status car_stream_step(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
// The chosen car one back (`constant` 0) or one on (1) in the carousel; never fails.
Status choice_car(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

}  // namespace zelk::menu::pages
