// The audio thread: opens the sound device, then runs in turns of 20 ms (sleeping on the audio
// queue, feeding the streams, carrying out the queued commands and keeping the voices going)
// until the quit flag is set. Other threads reach it only through the queue and a few words of
// the shared record.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "audio/commands.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_shared.hpp"

namespace zelk::audio {

struct AudioThreadState;

// What the thread reads of the rest of the game: the game clock, the quit flag, the window's
// focus (the sound is audible while it is set) and the lists a sound-set command loads from.
struct ThreadInputs {
    std::function<std::uint32_t()> milliseconds;
    const std::atomic<std::uint32_t>* quit = nullptr;
    const std::atomic<std::uint32_t>* focus = nullptr;
    SoundSetSources sources;
};

// The whole thread, from its start line to its end sequence; an error ends the program through
// the worker start.
Status run_audio_thread(AudioShared& shared, const ThreadInputs& inputs);

// One command as the thread carries it out.
Status carry_out(AudioThreadState& state, const ThreadInputs& inputs, const AudioCommand& command);

// The sample memory: a zeroed block of n bytes rounded for the memory list, held in shared sample
// buffer 0 or 1; a clear error when n is past 4 GiB or cannot be had.
Status replace_sample_memory(AudioThreadState& state, int buffer, std::uint64_t bytes);

// Process-wide: set while an audio thread runs; the profiler's figures of timed turns.
std::atomic<std::uint8_t>& audio_running();
struct AudioProfile {
    std::atomic<std::uint32_t> playing = 0, stopping = 0;
    std::atomic<std::uint64_t> nanoseconds = 0, turns = 0;
};
AudioProfile& audio_profile();

}  // namespace zelk::audio
