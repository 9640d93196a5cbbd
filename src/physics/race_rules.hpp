// The race rules that advance with each car's physics step: the car's race clock, the arcade
// count-down and time limit, the taking of splits with the arcade's time bonus, the finish, the
// stop counters that end a car's run, the timed notices, the false start and the lasting notice.
#pragma once

#include <cstdint>
#include <string_view>

#include "physics/step.hpp"
#include "physics/work.hpp"
#include "zelk/base/error.hpp"

namespace zelk::physics {

inline constexpr const char* split_past_room = "a split past 0x3F";
inline constexpr const char* current_car_past_7 = "a current car past 7";
// The start is given once start_clock reaches this.
inline constexpr std::int32_t start_given = 800;
inline constexpr std::int32_t stop_count_full = 300;
inline constexpr std::int32_t false_start_steps = 499;

// The race bookkeeping of the current car (game modes 0..3): race time, splits, the arcade's
// count-down and time limit, and the stop counters.
Status race_bookkeeping(StepContext& context);

// The notice countdown of a timed notice.
void notice_countdown(CarImage car);

// What the false start asks of its caller.
enum class FalseStart { held, restart };
// The false-start rule over the car; `restart` when the hold has ended and the car must be put
// back at its start place (the car's fields are already reset for it).
FalseStart false_start(CarImage car);

// The lasting notice of a car that strays; gives the shown notice as it was on entry.
std::int32_t lasting_notice(CarImage car);

// The four rules as parts of the physics step.
void add_race_rule_parts(StepParts& parts);

}  // namespace zelk::physics
