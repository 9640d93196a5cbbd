// The current car's cue: the sample its cue pair asks for, sent to the audio queue.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/audio/audio_shared.hpp"

namespace zelk::race::blocks_store {

// What the cue needs of the audio side: the shared record and the race's count of sound
// objects.
struct CueAudio {
    audio::AudioShared& shared;
    std::uint32_t sound_objects = 2;
};

// Plays the cue of the current car (word 1112 of the store) from the sample base; "a current
// car past 7" when that word is above 7. A cue of kind other than 1 plays nothing.
Status current_car_cue(Session& session, std::int32_t sample_base, CueAudio audio);

// The sample a cue value plays from the base, or -1 for none.
std::int32_t cue_sample(std::int32_t sample_base, std::uint32_t value, std::uint32_t sound_objects);

}  // namespace zelk::race::blocks_store
