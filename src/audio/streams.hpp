// The two streams of the audio thread: speech and the tunes.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"

namespace zelk::audio {

struct AudioThreadState;

// Stops both streams and lets go of their buffers.
Status stop_and_release_streams(AudioThreadState& state);
// Starts, feeds or stops the speech stream (mode 1 with sample 0: the turn's feeding).
Status play_stream_sample(AudioThreadState& state, std::uint32_t sample, std::int32_t volume, std::uint8_t mode);
// Starts, feeds or stops the tune stream (mode 1 with tune 0: the turn's feeding).
Status tune_command(AudioThreadState& state, std::uint32_t tune, std::uint32_t next, std::int32_t volume,
                    std::uint8_t mode);

}  // namespace zelk::audio
