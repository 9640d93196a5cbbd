// The software mix: once a turn the sixteen channels are brought up to date from the voices,
// added into a 32-bit stereo accumulator, converted to the output format and written into the
// looping output buffer (the primary buffer) just behind its play position.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "zelk/base/error.hpp"

namespace zelk::audio {

struct AudioThreadState;

inline constexpr std::size_t mix_frames = 1920;

// The accumulator: left and right sums of each frame.
using MixAccumulator = std::array<std::array<std::int32_t, 2>, mix_frames>;

// One turn of the mixer.
Status mixer_turn(AudioThreadState& state);
// Every channel loses its voice and its in-use byte.
void reset_channels(AudioThreadState& state);

// A frame of sample data at frame p as (left, right): 8-bit data less 128, 16-bit as it is; a read
// past the data puts "a channel read past its sample data" in the error slot.
std::array<std::int32_t, 2> read_sample_frame(std::uint32_t format, std::uint64_t p, std::span<const std::uint8_t> data,
                                              std::string& error);
// The accumulator's first frames in the output format (block of 1, 2 or 4 bytes) into bytes.
// Sums are held to the output's range on both sides.
void convert_mix(const MixAccumulator& sums, std::uint32_t block, std::span<std::uint8_t> out, std::size_t first_frame);

}  // namespace zelk::audio
