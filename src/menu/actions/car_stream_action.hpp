// The car screens' actions of the car figures screen and the slide show: the shown car, the
// page or the slide show's picture stepped, the screen's picture loaded again and, when the car
// changed, the car's name spoken.
#pragma once

#include <cstdint>

#include "menu/actions/perform_action.hpp"

namespace zelk::menu::pages {

// Action `constant` (0..7: next and previous car, next and previous page, previous and next car
// of the slide show, previous and next picture) over the event store's shown car, page and
// slide show picture; the new values stay stored whatever fails after.
Status car_stream_step(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

}  // namespace zelk::menu::pages
