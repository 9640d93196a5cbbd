// STAND-IN for the car sounds of the sound layer until they land: the first of a car's two sound
// slots (active, sound number, volume at bytes 568, 572 and 576 of the car) set as the car sound
// call would set it, so that the cue can be seen in the car's record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "physics/work.hpp"

namespace zelk::physics {

namespace car {
inline constexpr std::size_t sound_active = 568;
inline constexpr std::size_t sound_number = 572;
inline constexpr std::size_t sound_volume = 576;
}  // namespace car

void car_sounds(CarImage car, std::int32_t sound, std::int32_t volume);

}  // namespace zelk::physics
