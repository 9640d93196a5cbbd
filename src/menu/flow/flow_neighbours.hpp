// STAND-IN until the picture screen, the race's arcade result words and course
// best fields, and the car display's scene land: the least of each that the flow steps need,
// under their final names. Each gives Ok and does nothing, except where said:
// - `menu::picture_screen`: shows what the picture buffer holds; Ok with the mark clear.
// - `arcade_race_result`: the race keeps no arcade place or time bonus yet: place 0, bonus 0.
#pragma once

#include <cstdint>

#include "menu/flow/flow_context.hpp"

namespace zelk::menu {

Result<std::uint8_t> picture_screen(LoopContext& context, bool second);

// The arcade race's place and time bonus as the race leaves them.
struct ArcadeRaceResult {
    std::int32_t place = 0, time_bonus = 0;
};
ArcadeRaceResult arcade_race_result(Owners& owners);
// The course's best-time fields into the race; the race objects and sounds of the car display.
Status arcade_course_best_to_race(flow::FlowContext& flow);
Status arcade_car_display(flow::FlowContext& flow);

}  // namespace zelk::menu
