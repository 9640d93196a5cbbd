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

// The hit sound of a contact: sound 225 at integer(50 x impulse) - 1, at most 64, for a car
// whose sound slot is on; a volume below 1 cues nothing.
void place_sound_e1(CarImage car, bool slot_on, float impulse);

}  // namespace zelk::physics
