// Putting the car back where it was before its move, and the three speed steps around the
// contact passes: the judge of the speed a put-back lost, the limit of the car's speed and the
// return to the speed kept when the passes began.
#pragma once

#include <string_view>

#include "physics/work.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/physics_records.hpp"

namespace zelk::physics {

inline constexpr std::string_view past_work_copy = "a list of more than 0x7C dwords (past the work copy)";

// Counts the put-back, sets the kept position and orientation and gives the probe faces their
// kept faces; a probe count past 124 is refused and the car stays.
Status put_car_back(CarWork& work, const sections::ProbeRecord& probes);

// After a pass that put the car back: the share of the kept car-frame speed left along it; a
// share below one half (with the kept speed 8.0 or more and the hold flag clear) stops the
// wheels and the engine.
void judge_speed_loss(CarWork& work);

// Infinite or NaN speeds logged and zeroed; the spin held to 4.0 either way (NaN: -4.0), the
// world speed to 80.0, then both speeds scaled down to the length `limit`.
void limit_car_speed(CarImage car, float limit);

// The kept spin and world speed back, the car-frame speed carried from them.
void restore_kept_speed(CarWork& work);

}  // namespace zelk::physics
