// The race's sounds that belong to no car: three one-shot sounds requested by flags, two with a
// random volume, pan and pitch, one delayed stage sound, and the two duel sounds whose volumes
// the drive step sets.
#pragma once

#include "sound/car/sound_step.hpp"
#include "zelk/base/error.hpp"

namespace zelk::sound {

inline constexpr std::array<std::uint32_t, 3> stage_flag_samples = {427, 428, 429};
inline constexpr std::array<std::uint32_t, 2> random_flag_samples = {430, 431};
inline constexpr std::uint32_t delayed_stage_sample = 452;
inline constexpr std::array<std::uint32_t, 2> duel_samples = {453, 454};

Status stage_sounds(SoundStep& step);

// The command of a random stage sound for the random word x (already stepped) and the base rate.
audio::AudioCommand random_stage_sound(std::uint32_t sample, std::uint32_t x, std::int32_t base_rate);

}  // namespace zelk::sound
