// The force feedback a player's car gives in a race: a vibration by the surface under the car
// or by its engine, a centring spring and a damper by the surface and the car's motion, a jolt
// for the strongest impact since the last pass, a shake when the front wheels land again and a
// push that follows the car's forward speed. One pass writes the six effect command words of the
// player's device; the input thread carries them out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "input/store.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/sound/car_sound_records.hpp"

namespace zelk::input {

// What a pass reads of the car's block: its sideways and forward speeds, its front wheels' speed
// and whether front wheels 0 and 1 are both off the ground.
struct CarEffectValues {
    float side_speed = 0.0f;     // P
    float forward_speed = 0.0f;  // Q
    float wheel_speed = 0.0f;    // R
    std::uint8_t pair_off_ground = 0;
};

// One pass for one car. The words are written only when the player's force feedback and the
// input are both on; the car's fields change either way. An impact gives its angle in
// `scratch_angle`.
Status update_car_effects(const CarEffectSettings& settings, bool input_on, const CarEffectValues& car,
                          sound::RaceSoundObject& object, PlayerDevice& player, bool engine_vibration,
                          std::optional<float>& scratch_angle);

}  // namespace zelk::input
