// The gearbox: once per physics step of the current car it decides whether the car changes
// gear and carries the change out, in one of four modes: held (before the start and after the
// finish), requests (the manual box, the semi-automatic box and the bots), direct selection of
// a gear by number, and pedal automatic (the automatic box).
#pragma once

#include <cstdint>

#include "physics/work.hpp"
#include "zelk/base/error.hpp"

namespace zelk::physics::gearing {

enum class Decision : std::uint8_t { Up = 0, Down = 1, Neutral = 2, EngageForward = 3, EngageReverse = 4, Keep = 5 };

// The gearbox step.
Status shift_step(CarWork& work);

Result<Decision> auto_choice(CarWork& work, std::int32_t gear_up, std::int32_t gear_down);
Result<Decision> pedal_choice(CarWork& work);
Status engage_forward(CarWork& work, float full_mark, float upshift);
Status engage_reverse(CarWork& work, float reverse_factor);

// The revs fraction after a shift, fraction * current / target, and whether it lies below the
// limit (a NaN counts as below).
struct AfterShift {
    double fraction;
    bool below;
};
AfterShift revs_after_shift(float fraction, float current_ratio, float target_ratio, float limit);

}  // namespace zelk::physics::gearing
