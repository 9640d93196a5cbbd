// The one record that every sound sender and the audio thread hold: the command queue, the
// sound device's words that the front end, the options and the race set, and the trace switch.
// Built once; lives until the process ends.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_queue.hpp"

namespace zelk::audio {

inline constexpr std::size_t sample_count = 1275;

// The modes word: output format, device and way of playing.
namespace modes {
inline constexpr std::uint32_t rate_shift_mask = 0xF;
inline constexpr std::uint32_t size_mask = 0xF0, size_8 = 0x10, size_16 = 0x20;
inline constexpr std::uint32_t channels_mask = 0xF00, mono = 0x100, stereo = 0x200;
inline constexpr std::uint32_t device = 0x1000;
inline constexpr std::uint32_t own_buffers = 0x10000;
inline constexpr std::uint32_t software_mix = 0x40000;
inline constexpr std::uint32_t sixteen_channels = 0x400000;
inline constexpr std::uint32_t invert_right = 0x2000000;
inline constexpr std::uint32_t standard = 0x11221;  // own buffers, stereo, 16-bit, 22,050 Hz
}  // namespace modes

// The player's sound quality and switches, with the values last applied.
struct SoundModeChoice {
    std::mutex lock;
    std::uint32_t quality = 2, channels = 0, software_mix = 0;
    std::uint32_t applied_quality = 2, applied_channels = 0, applied_software_mix = 0;
    std::uint8_t chosen = 0;
    std::array<std::uint8_t, 3> kept{};  // carried over unchanged
};

// What the audio thread publishes of a sample's prepared data, under the sample's own lock.
struct SampleFacts {
    mutable std::mutex lock;
    std::uint32_t known = 0, rate = 0, format = 0, frames = 0;
};

// A stream (speech or tune) that the audio thread refills from its file every turn, under a lock
// of its own: the game thread reads the tune's volume.
struct StreamState {
    std::uint8_t playing = 0;
    std::int32_t volume = 64;  // 0..64, an index of the volume table
    std::uint32_t buffer = 0;  // platform buffer handle
    std::uint32_t file = 0;    // open file id
    std::uint32_t last_play_position = 0, write_position = 0;
    std::uint32_t format = 0;
    std::uint32_t buffer_size = 65536;
    std::uint32_t chunk = 32768;
    std::int32_t silence_budget = 32768;  // bytes of silence still to write after the file's end
};
struct StreamValue {
    std::mutex lock;
    StreamState value;
};

struct SoundDeviceState {
    StreamValue speech_stream, tune_stream;
    std::atomic<std::uint32_t> audio_off{0};  // nonzero: the game runs without sound
    std::atomic<std::uint32_t> menu_sound_mode{0}, race_sound_mode{0};
    std::atomic<std::uint32_t> audiobasefreq{44100};
    std::atomic<std::uint32_t> master_volume{65};  // 65: not set
    std::atomic<std::uint32_t> wavheapsize{1024};  // kilobytes of sample memory
    std::atomic<std::uint32_t> nomusic{0};
    std::atomic<std::uint32_t> race_sounds_held{0};
    std::atomic<std::uint32_t> tune_turn{0};
    std::atomic<std::uint32_t> flags{0};  // the modes word in force, 0 while no device is set up
    std::atomic<std::uint32_t> voices_created{0}, busy_channels{0};
    SoundModeChoice choice;
};

struct AudioShared {
    AudioQueue queue;
    SoundDeviceState device;
    // While nonzero, and with ZELK_SOUND_HASH set, every sent command feeds the sound-hash trace.
    std::atomic<std::uint32_t> trace_switch{0};
    // The master volume the sample preparing reads.
    std::atomic<std::uint32_t> master_volume{64};
    // For each sample number, the first voice prepared for it (0 = none), which the audio thread
    // publishes.
    std::array<std::atomic<std::uint32_t>, sample_count> first_voice{};
    // For each sample number, the name key of its file in the names store; the race load
    // rewrites the speech samples' keys.
    std::array<std::atomic<std::uint32_t>, sample_count> name_keys{};
    // For each sample number, what the audio thread published of its prepared data.
    std::array<SampleFacts, sample_count> facts;
    // The front end's master volume, then the volume of the menu sounds (group 1) and groups 2, 3.
    std::atomic<std::int32_t> front_end_master_volume{64};
    std::array<std::atomic<std::int32_t>, 3> group_volumes{64, 64, 64};
    // The sound names store: the file names the name keys point into, fixed once built.
    std::vector<std::uint8_t> names_store;
};

// The quality base words, indexed by quality 0..3.
inline constexpr std::array<std::uint32_t, 4> quality_words = {0x212, 0x222, 0x221, 0x220};

}  // namespace zelk::audio
