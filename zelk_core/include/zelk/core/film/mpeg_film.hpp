// MPEG program streams (ISO/IEC 11172-1 packs, and MPEG-2 packs): the first video and audio
// streams taken out of their packets, the picture rate of the video, and the video cut into
// one range a picture with the headers before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::film {

struct ElementaryStreams {
    std::vector<std::uint8_t> video, audio;  // payloads of streams 0xE0 and 0xC0, in file order
};

// Fails with "a packet past the file's end" or "an MPEG stream without video".
Result<ElementaryStreams> demux_program_stream(std::span<const std::uint8_t> file);

// The rate of the first sequence header's picture-rate code; 25 without one or for a code
// outside 1 to 8.
double mpeg_picture_rate(std::span<const std::uint8_t> video);

struct PictureRange {
    std::size_t begin = 0, end = 0;
    friend bool operator==(const PictureRange&, const PictureRange&) = default;
};

// Each range runs from the end of the one before to the end of one picture's slices (both
// fields of a field pair), a sequence end code kept in the range it ends.
std::vector<PictureRange> index_video_pictures(std::span<const std::uint8_t> video);

}  // namespace zelk::film
