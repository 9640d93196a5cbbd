// Placing a sound in the listener's space: one play command with the sound's volume from its
// loudness, the caller's volume and the distance, its pan from its direction and its rate from
// the caller's rate and the Doppler factor; and the stop command the car sounds send.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_shared.hpp"
#include "zelk/core/sound/car_sound_records.hpp"

namespace zelk::sound {

inline constexpr float pan_centre = 64.0f;
inline constexpr float pan_slope = 40.743664f;  // 64 / (pi / 2)

// Completes the record (volume, angle, pan and rate sent) and sends its play command, unless the
// race's sounds are held. A sound word with bit 15 set returns at once, the record unchanged.
Status play_placed_sound(PlacedSound& placed, audio::AudioShared& shared);

// Stops a sample's voice when it plays: a play at volume 0 that keeps nothing of the sample.
audio::AudioCommand stop_command(std::uint32_t sample);
// Sends the stop command unless the race's sounds are held or the word's bit 15 says no sound.
void send_stop(audio::AudioShared& shared, std::uint32_t sound_word);

bool sounds_held(const audio::AudioShared& shared);

}  // namespace zelk::sound
