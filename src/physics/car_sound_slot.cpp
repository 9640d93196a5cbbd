// STAND-IN: see car_sound_slot.hpp.
#include "physics/car_sound_slot.hpp"

namespace zelk::physics {

void car_sounds(CarImage car, std::int32_t sound, std::int32_t volume) {
    car.set_u32(car::sound_active, 1);
    car.set_i32(car::sound_number, sound);
    car.set_i32(car::sound_volume, volume);
}

}  // namespace zelk::physics
