// The game's sound for a number of sample frames of a video, 16-bit, two channels interleaved, at
// 44,100 frames a second: the sound layer's mix, run at the video's pace while the silence
// switch keeps the device itself quiet.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zelk::audio {

inline constexpr std::uint32_t video_sample_rate = 44100;

using OfflineMixer = std::function<std::vector<std::int16_t>(std::uint64_t frames)>;
// Replaces the mixer (tests); none: the sound layer's mix.
void set_offline_mixer(OfflineMixer mixer);
std::vector<std::int16_t> mix_offline(std::uint64_t frames);

}  // namespace zelk::audio
