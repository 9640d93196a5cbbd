/*
 * Finds MPEG audio frames in a byte stream and works out what a Layer II decoder needs from their
 * headers. split_audio_frames slides a four-byte window over the stream and uses
 * parse_audio_frame_header both to recognise a header and to learn how far to jump. From a parsed
 * header, allocation_table_of picks the bit-allocation table, and allocation_sub_bands gives the
 * number of sub-bands it covers.
 */
#include "zelk/core/film/mp2_frames.hpp"

#include <algorithm>
#include <array>

namespace zelk::film {
namespace {

// kbit/s by bit-rate index: MPEG-1 layers I, II, III, then the low rates' layer I and II/III.
constexpr std::array<std::array<std::uint16_t, 15>, 5> mpa_bit_rates{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};
constexpr std::array<std::uint32_t, 3> mpa_sample_rates{44100, 48000, 32000};

}  // namespace

std::optional<AudioFrameHeader> parse_audio_frame_header(std::uint32_t word) {
    if ((word & 0xFFE00000u) != 0xFFE00000u) return std::nullopt;
    const std::uint32_t version = word >> 19 & 3;
    const std::uint32_t layer_field = word >> 17 & 3;
    const std::uint32_t rate_index = word >> 12 & 15;
    const std::uint32_t sampling = word >> 10 & 3;
    // Reserved field values are refused, and so is rate index 0, which names no bit rate and hence
    // gives no frame length.
    if (version == 1 || layer_field == 0 || rate_index == 0 || rate_index == 15 || sampling == 3)
        return std::nullopt;
    AudioFrameHeader header;
    header.layer = 4 - layer_field;
    header.low_sampling = version != 3;
    header.crc_present = (word >> 16 & 1) == 0;
    const std::uint32_t mode = word >> 6 & 3;
    header.channels = mode == 3 ? 1 : 2;
    header.joint_stereo = mode == 1;
    header.mode_extension = word >> 4 & 3;
    header.sample_rate = mpa_sample_rates[sampling] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    // Low-rate Layers II and III share the last row.
    const std::size_t row = header.low_sampling ? (header.layer == 1 ? 3 : 4) : header.layer - 1;
    const std::uint32_t kbits = mpa_bit_rates[row][rate_index];
    header.bit_rate = kbits * 1000;
    const std::uint32_t padding = word >> 9 & 1;
    if (header.layer == 1)
        header.frame_length = (12000 * kbits / header.sample_rate + padding) * 4;
    else if (header.layer == 2)
        header.frame_length = 144000 * kbits / header.sample_rate + padding;
    else
        header.frame_length =
            144000 * kbits / (header.sample_rate << (header.low_sampling ? 1 : 0)) + padding;
    return header;
}

std::vector<AudioByteRange> split_audio_frames(std::span<const std::uint8_t> stream) {
    std::vector<AudioByteRange> ranges;
    std::size_t range_start = 0;
    std::uint32_t window = 0;
    std::size_t i = 0;
    while (i < stream.size()) {
        window = window << 8 | stream[i];
        ++i;
        if (i < 4) continue;
        const auto header = parse_audio_frame_header(window);
        if (!header || header->frame_length < 4) continue;
        // The header's four bytes are already consumed. A frame running past the end is cut to the
        // stream.
        i = std::min(stream.size(), i + (header->frame_length - 4));
        ranges.push_back({range_start, i});
        // Ranges adjoin, so bytes passed over in the search become the front of the next range.
        range_start = i;
        // With the window cleared, no header can match until four new bytes are in.
        window = 0;
    }
    if (range_start < stream.size()) {
        const auto tail = stream.subspan(range_start);
        const bool tag = tail.size() >= 128 && tail[0] == 'T' && tail[1] == 'A' && tail[2] == 'G';
        if (!tag) ranges.push_back({range_start, stream.size()});
    }
    return ranges;
}

AllocationTable allocation_table_of(const AudioFrameHeader& header) {
    if (header.low_sampling) return AllocationTable::b1;
    // The choice goes by kbit/s per channel: 192 in stereo is 96, giving b2b at 44100 Hz but b2a
    // at 48000 Hz.
    const std::uint32_t k = header.bit_rate / 1000 / std::max<std::uint32_t>(header.channels, 1);
    if ((k >= 56 && k <= 80) || (header.sample_rate == 48000 && k > 55)) return AllocationTable::b2a;
    if (header.sample_rate == 48000) return k <= 48 ? AllocationTable::b2c : AllocationTable::b2d;
    if (k > 95) return AllocationTable::b2b;
    if (k > 48 || header.sample_rate == 32000) return AllocationTable::b2d;
    return AllocationTable::b2c;
}

std::uint32_t allocation_sub_bands(AllocationTable table) {
    // Indexed by enumerator value, so the counts must stand in the order of AllocationTable.
    constexpr std::array<std::uint32_t, 5> counts{27, 30, 8, 12, 30};
    return counts[static_cast<std::size_t>(table)];
}

}  // namespace zelk::film
