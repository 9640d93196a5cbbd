// The queue through which every thread drives the audio thread: fixed 28-byte commands, at most
// 1,024 waiting; while the game runs without sound the queue stays empty. Until the audio
// thread takes them, queued commands stay here for anyone who looks (the tests do).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "zelk/base/memory/image.hpp"

namespace zelk::audio {

inline constexpr std::size_t command_size = 28;
inline constexpr std::size_t queue_limit = 1024;
using AudioCommand = Image<command_size>;

// Kinds and fields of the sample command.
inline constexpr std::uint32_t play_sample_own_volume = 0;
inline constexpr std::uint32_t play_sample_at_volume = 1;
inline constexpr std::int32_t no_volume = -111;  // the sample's own volume, pan or rate

// The command that plays a sample at the centre, at its own rate, at the volume or (no_volume)
// at its own volume.
AudioCommand play_sample(std::int16_t sample, std::int32_t volume = no_volume);

struct AudioShared {
    std::uint32_t audio_off = 0;  // nonzero: the game runs without sound
    std::mutex queue_lock;
    std::vector<AudioCommand> queue;
};

// Appends the command; dropped when 1,024 wait; while audio is off the queue is emptied instead.
void send_audio_command(AudioShared& shared, const AudioCommand& command, bool trace = false);

// Takes every queued command, oldest first.
std::vector<AudioCommand> take_queued(AudioShared& shared);

}  // namespace zelk::audio
