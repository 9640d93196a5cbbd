// MPEG audio frames for the tests of the film sound: a header word from its fields, and a frame
// of a given length that holds the header and zero bytes (a Layer II frame of silence).
#pragma once

#include <cstdint>
#include <vector>

namespace zelk::test {

struct MpegAudioFields {
    std::uint32_t version = 3;        // 3 MPEG-1, 2 MPEG-2, 0 the half-rate extension
    std::uint32_t layer = 2;          // 1 to 3
    bool crc = false;
    std::uint32_t bit_rate_index = 8;  // 128 kbit/s at MPEG-1 Layer II
    std::uint32_t sampling_index = 0;  // 44100, 48000, 32000 Hz
    bool padding = false;
    std::uint32_t mode = 0;            // stereo, joint, dual, single
    std::uint32_t mode_extension = 0;
};

inline std::uint32_t mpeg_audio_header_word(const MpegAudioFields& f) {
    return 0xFFE00000u | f.version << 19 | (4 - f.layer) << 17 | (f.crc ? 0u : 1u) << 16 |
           f.bit_rate_index << 12 | f.sampling_index << 10 | (f.padding ? 1u : 0u) << 9 | f.mode << 6 |
           f.mode_extension << 4;
}

// length bytes: the header word big-endian, then zeros.
inline std::vector<std::uint8_t> mpeg_audio_frame(const MpegAudioFields& f, std::size_t length) {
    std::vector<std::uint8_t> frame(length, 0);
    const std::uint32_t word = mpeg_audio_header_word(f);
    for (std::size_t i = 0; i < 4 && i < length; ++i) frame[i] = static_cast<std::uint8_t>(word >> (24 - 8 * i));
    return frame;
}

}  // namespace zelk::test
