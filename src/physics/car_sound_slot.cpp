// STAND-IN: see car_sound_slot.hpp.
#include "physics/car_sound_slot.hpp"

#include "zelk/base/math/value.hpp"

namespace zelk::physics {

void car_sounds(CarSoundSlot& slot, std::int32_t sound, std::int32_t volume) {
    slot = {1, sound, volume};
}

void place_sound_e1(CarSoundSlot& slot, bool slot_on, float impulse) {
    if (!slot_on) return;
    std::int32_t volume = (x87::Value(50.0) * x87::Value(impulse)).i32() - 1;
    if (volume > 64) volume = 64;
    if (volume < 1) return;
    car_sounds(slot, 225, volume);
}

}  // namespace zelk::physics
