// STAND-IN: see car_sound_slot.hpp.
#include "physics/car_sound_slot.hpp"

#include "sound/sound_objects.hpp"

namespace zelk::physics {

void car_sounds(CarSoundSlot& slot, std::int32_t sound, std::int32_t volume) {
    // All three fields are replaced together, so of several cues the last one stands, even if an
    // earlier one was louder.
    slot = {1, sound, volume};
}

void place_sound_e1(CarSoundSlot& slot, bool slot_on, float impulse) {
    if (!slot_on) return;
    if (const std::int32_t volume = sound::scrape_volume(impulse); volume > 0)
        car_sounds(slot, static_cast<std::int32_t>(sound::scrape_sample), volume);
}

}  // namespace zelk::physics
