// STAND-IN for the car sounds of the sound layer until they land: the first of the current car's
// two sound slots (active, sound number, volume), kept with the step's caller as the car sound
// call would set it in the car sound record, so that a cue can be seen.
#pragma once

#include <cstdint>

namespace zelk::physics {

struct CarSoundSlot {
    std::uint32_t active = 0;
    std::int32_t sound = 0;
    std::int32_t volume = 0;
};

void car_sounds(CarSoundSlot& slot, std::int32_t sound, std::int32_t volume);

// The scrape of a contact at the sound layer's scrape loudness, for a car whose sound slot is on;
// a volume below 1 cues nothing.
void place_sound_e1(CarSoundSlot& slot, bool slot_on, float impulse);

}  // namespace zelk::physics
