// The game side's sound requests: an audio command sent as it is, or a request that waits
// until the audio thread has carried out what was sent.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_shared.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::sound {

// An audio command (first word 0..9) or one of the further requests below.
using SoundRequest = audio::AudioCommand;
inline constexpr std::uint32_t stop_tune_and_wait = 10;
inline constexpr std::uint32_t load_race_sounds_request = 12;
inline constexpr std::uint32_t sync_and_wait = 13;
SoundRequest request_of(std::uint32_t kind);

// Sends the sync mark, then waits in slices of 10 ms until the audio thread has drained the
// queue, running the pump after each slice and giving up once the stop flag is set.
void drain_wait(audio::AudioShared& shared, const std::atomic<std::uint32_t>& stop,
                const std::function<void()>& pump);

// Carries out one request of the front end and the start-up; the stop flag of its waits is the
// quit flag.
Status sound_request(Owners& owners, const SoundRequest& request);

}  // namespace zelk::sound
