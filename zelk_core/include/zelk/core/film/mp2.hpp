// The sound of an MPEG film: a whole MPEG audio Layer II stream (MPEG-1, and MPEG-2's lower
// rates) decoded in one call to interleaved signed 16-bit samples, in integers throughout.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::film {

struct DecodedSound {
    std::vector<std::int16_t> samples;  // interleaved, channel 0 first
    std::uint32_t channels = 0;         // 1 or 2
    std::uint32_t sample_rate = 0;      // Hz
};

inline constexpr std::uint32_t longest_film_sound_seconds = 600;

// The stream's Layer II frames of the first frame's rate and channel count. Ranges that hold no
// Layer II frame are passed over; no frame at all gives "no sound frame decoded", more than
// 600 seconds "a sound longer than 600 seconds".
Result<DecodedSound> decode_mp2(std::span<const std::uint8_t> stream);

}  // namespace zelk::film
