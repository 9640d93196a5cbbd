// The audio thread's own state: nothing else touches it. Built when the thread starts, freed on
// every way out.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "audio/sample_data.hpp"
#include "audio/sound_modes.hpp"
#include "audio/voices.hpp"
#include "zelk/core/audio/audio_shared.hpp"

namespace zelk::audio {

// A block of sample bytes that the streams and the sample loading share, under its own lock.
struct SharedSampleBuffer {
    std::mutex lock;
    std::vector<std::uint8_t> bytes;
};

// The software mix's settings: the output ring in the primary buffer and how it is fed.
struct SoftwareMix {
    std::uint32_t ring_bytes = 0;
    std::uint32_t chunk = 0;
    std::uint32_t frame_shift = 0;
    std::uint32_t last_play_position = 0;
    std::uint32_t write_position = 0;
};

struct AudioThreadState {
    explicit AudioThreadState(AudioShared& shared) : shared(shared), device(shared.device) {}

    AudioShared& shared;
    SoundDeviceState& device;

    // The two shared sample buffers; the first is the sample memory.
    SharedSampleBuffer sample_buffers[2];
    // The memory list: blocks and bytes held.
    std::uint32_t memory_blocks = 0;
    std::uint32_t memory_bytes = 0;

    // The sound device.
    bool device_opened = false;
    std::uint32_t output_buffer = 0;  // the primary buffer's handle, 0 = none
    std::optional<std::int32_t> saved_primary_volume;
    std::uint32_t last_opened_modes = 0;
    OutputFormat output_format;
    SoftwareMix mix;

    VoicePool pool;

    SampleDataStore sample_data;
    WavInfo wav;  // the last file read

    // The tune that follows the playing one (0: none), and the tune file's path with the tune's
    // two digits at 14 and 15.
    std::uint32_t next_tune = 0;
    std::array<char, 24> tune_path{';', '3', 'f', 'i', 'l', 'e', 's', '\\', 'm', 'u', 's', 'i',
                                   'c', '\\', '0', '0', '.', 'w', 'a', 'v', 0,   0,   0,   0};
    bool header_buffer_made = false;
};

}  // namespace zelk::audio
