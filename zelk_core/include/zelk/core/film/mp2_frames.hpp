// The frames of an MPEG audio stream: the four-byte frame header, the stream cut into one byte
// range a frame, and the Layer II bit-allocation table a frame's rate and bit rate pick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelk::film {

struct AudioFrameHeader {
    std::uint32_t channels = 0;        // 1 for single channel, else 2 (dual channel as two)
    std::uint32_t frame_length = 0;    // bytes, header included
    std::uint32_t sample_rate = 0;     // Hz
    std::uint32_t bit_rate = 0;        // bits a second
    std::uint32_t mode_extension = 0;
    std::uint32_t layer = 0;           // 1 to 3
    bool low_sampling = false;         // MPEG-2 or its half-rate extension
    bool crc_present = false;
    bool joint_stereo = false;
};

// The header of a big-endian header word, or none: a broken sync, the reserved version or
// layer, free format or bit-rate index 15, or the reserved sampling index.
std::optional<AudioFrameHeader> parse_audio_frame_header(std::uint32_t word);

struct AudioByteRange {
    std::size_t begin = 0, end = 0;
    friend bool operator==(const AudioByteRange&, const AudioByteRange&) = default;
};

// One range a frame, each from the end of the one before to the end of its frame, so bytes
// between frames open the following range; bytes after the last frame are one more range unless
// they are a tag of 128 bytes or more beginning "TAG".
std::vector<AudioByteRange> split_audio_frames(std::span<const std::uint8_t> stream);

// The Layer II bit-allocation tables: 11172-3 B.2a to B.2d and 13818-3 B.1 for low rates.
enum class AllocationTable { b2a, b2b, b2c, b2d, b1 };

// The table of a frame, by its rate and bit rate a channel.
AllocationTable allocation_table_of(const AudioFrameHeader& header);
// The number of sub-bands a table carries: 27, 30, 8, 12, 30.
std::uint32_t allocation_sub_bands(AllocationTable table);

}  // namespace zelk::film
