// The one-shot sounds of a heard car: its ten timed slots (sounds that play to their end and do
// not restart while they play), the hit and cue requests, and the pop, crackle and blow-off of
// its gear changes. Each goes out through the shared placed sound, which still holds the car's
// Doppler factor and distance attenuation.
#pragma once

#include "sound/car/sound_step.hpp"
#include "zelk/base/error.hpp"

namespace zelk::sound {

// Plays the slot when it is triggered and not already playing (sample 233 restarts every
// time), at the position the placed sound holds; the trigger is cleared either way.
Status play_timed_slot(TimedSlot& slot, PlacedSound& placed, SoundStep& step);

Status car_slot_sounds(RaceSoundObject& object, SoundStep& step);
Status car_hit_sound(RaceSoundObject& object, SoundStep& step);
Status car_cue_sound(RaceSoundObject& object, SoundStep& step);
Status car_gear_sounds(RaceSoundObject& object, SoundStep& step);

// Places the shared placed sound at a point.
void place_at(PlacedSound& placed, const std::array<float, 3>& point);

}  // namespace zelk::sound
