// STAND-IN until the audio engine's offline mixing lands: the game's sound for a number of
// sample frames, 16-bit, two channels interleaved, at 44,100 frames a second.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zelk::audio {

inline constexpr std::uint32_t video_sample_rate = 44100;

using OfflineMixer = std::function<std::vector<std::int16_t>(std::uint64_t frames)>;
// Replaces the mixer (the audio engine, tests); none: silence.
void set_offline_mixer(OfflineMixer mixer);
std::vector<std::int16_t> mix_offline(std::uint64_t frames);

}  // namespace zelk::audio
