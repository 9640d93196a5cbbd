// The sounds of the ground under a heard car's wheels: two passes of wheel noise, each taking
// its level from the four wheels, its surface from the wheel on the side where the noise is
// strongest and its sample from the surface sets and voice lists.
#pragma once

#include <array>
#include <cstdint>

#include "sound/car/sound_step.hpp"
#include "zelk/base/error.hpp"

namespace zelk::sound {

// The surface set of each of the 16 surfaces, and the byte positions of each set's two voice
// lists in the list area.
inline constexpr std::array<std::uint32_t, 16> surface_sets = {1, 3, 0, 1, 2, 4, 1, 1, 1, 2, 6, 2, 2, 1, 1, 1};
inline constexpr std::array<std::array<std::uint32_t, 2>, 7> surface_lists = {
    {{0, 36}, {56, 92}, {112, 148}, {168, 204}, {280, 316}, {224, 260}, {336, 372}}};
// The 14 voice lists, each a kind word (1: eight samples by voice and bank, 2: four by voice)
// and its samples, in 98 words.
const std::array<std::uint32_t, 98>& surface_list_area();

Status surface_sounds(RaceSoundObject& object, SoundStep& step);
Status surface_sound(RaceSoundObject& object, SoundStep& step, int pass);

}  // namespace zelk::sound
