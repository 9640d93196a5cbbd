// What the physics step hands the sound each fixed step: the current car's engine revs for the
// sound, throttle, speed, gear, place and engine offset seen from the listener, the four wheel
// records and the timed-slot triggers of its sound mode; the driven wheels' turn counts; and the
// loudest engine burst of the step with its place.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/math/matrix.hpp"
#include "zelk/core/sound/car_sound_records.hpp"

namespace zelk::sound {

inline constexpr std::int32_t revs_floor = 2000, revs_ceiling = 12000;

// The current car's physics words and the race's scale factors the hand-over reads.
struct CarSoundInputs {
    float engine_speed = 0, forward_speed = 0, road_speed = 0;
    std::array<float, 3> velocity{};
    std::int32_t gear = 0, throttle = 0;
    std::array<std::int32_t, 3> position{};
    std::array<float, 3> engine_offset{};
    std::uint32_t surface = 0;
    bool speed_scale_switch = false, engine_off = false, not_full_volume = false;
    std::uint8_t sound_mode = 0;
    std::uint32_t state_word = 0;
    std::uint8_t car_flag = 0;
    float speed_scale = 1, wheel_scale = 1, surface_scale = 1, road_divisor = 1, position_scale = 1;
    float idle_speed = 0;
    std::array<std::int32_t, 3> listener{};  // the listener's place
    x87::Matrix4 listener_matrix{};
};

// The physics record's sound words the hand-over writes (the engine revs carry between steps).
struct SoundScratch {
    float scaled_speed = 0;
    std::int32_t rounded_speed = 0;
    float speed_magnitude = 0;
    std::int32_t engine_revs = revs_floor;
    float road_factor = 0;
    std::uint32_t road_valid = 0;
};

// The engine sound revs one step on: 50/256 of the way to the engine speed (at least the idle
// speed), held to 2,000..12,000.
std::int32_t engine_sound_revs(std::int32_t revs, float engine_speed, float idle_speed);

void car_sound_state(const CarSoundInputs& in, SoundScratch& scratch, RaceSoundObject& object);

// Adds the drive speeds' turns (speed / 0.65 x k1 x k2 x k3, rounded) to the two counters and
// gives the amount added to the second.
std::int32_t driven_wheel_turns(std::array<std::int32_t, 2>& turns, float drive_speed_a, float drive_speed_b,
                                float k1, float k2, float k3);

// An engine burst of the step: its place, level and value.
struct EngineBurst {
    std::array<float, 3> place{};
    float level = 0;
    std::int32_t value = 0;
};
// The loudest burst is kept with its place in the car's burst group; the value is always the
// latest, and the object takes a new revs sample.
void share_engine_sound(const EngineBurst& burst, EngineBurst& kept, RaceSoundObject& object);

}  // namespace zelk::sound
