/*
 * Splits an MPEG program stream into its video and audio bytes, and reads the picture rate and the
 * pictures' byte ranges from elementary video. The demuxer walks packet by packet using their
 * lengths, while the other two functions search for start codes. The ranges lie end to end and
 * cover the whole video, so headers ahead of a picture fall into its range.
 */
#include "zelk/core/film/mpeg_film.hpp"

#include <algorithm>
#include <array>

namespace zelk::film {
namespace {

constexpr std::uint8_t ps_pack_code = 0xBA, ps_program_end_code = 0xB9, ps_video_stream = 0xE0,
                       ps_audio_stream = 0xC0;

// The caller must make sure that three bytes are there from `at`.
bool ps_start_code_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] == 0 && bytes[at + 1] == 0 && bytes[at + 2] == 1;
}

// Where a packet's payload begins, from the byte after its length field. MPEG-1 packets carry
// stuffing, the buffer field and their time stamps; MPEG-2 ones (first byte 10xxxxxx) flags
// and a header length.
std::size_t ps_payload_start(std::span<const std::uint8_t> file, std::size_t at, std::size_t end) {
    while (at < end && file[at] == 0xFF) ++at;
    if (at >= end) return at;
    // The third byte holds the length of what follows it: a value of 5 puts the payload 3 + 5 = 8
    // bytes on. The result may pass `end`, so the caller compares the two.
    if ((file[at] & 0xC0) == 0x80) return at + 3 <= end ? at + 3 + file[at + 2] : end;
    if ((file[at] & 0xC0) == 0x40) at += 2;
    if (at >= end) return at;
    // The high four bits tell which time stamps are present: 0010 is one of 5 bytes, 0011 two of 5
    // each, and otherwise a single byte is passed.
    switch (file[at] >> 4) {
        case 0b0010:
            return at + 5;
        case 0b0011:
            return at + 10;
        default:
            return at + 1;
    }
}

}  // namespace

Result<ElementaryStreams> demux_program_stream(std::span<const std::uint8_t> file) {
    ElementaryStreams streams;
    std::size_t at = 0;
    while (at + 4 <= file.size()) {
        if (!ps_start_code_at(file, at)) {
            ++at;
            continue;
        }
        const std::uint8_t code = file[at + 3];
        if (code == ps_pack_code) {
            // An MPEG-1 pack header is 12 bytes long. An MPEG-2 one is 14 plus the stuffing count
            // in the low three bits of its last byte.
            if (at + 4 < file.size() && file[at + 4] >> 4 == 0b0010) {
                at += 12;
            } else {
                at += 14 + (at + 13 < file.size() ? file[at + 13] & 7u : 0u);
            }
            continue;
        }
        if (code == ps_program_end_code) break;
        if (code < ps_pack_code) {
            at += 4;
            continue;
        }
        if (at + 6 > file.size()) return Error::bad_input("a packet past the file's end");
        const std::size_t length = std::size_t{file[at + 4]} << 8 | file[at + 5];
        // A packet cut off by the file's end keeps the bytes that are there. A length of 0 yields
        // no payload and the scan goes on right after the length field.
        const std::size_t end = std::min(at + 6 + length, file.size());
        if (code == ps_video_stream || code == ps_audio_stream) {
            const std::size_t begin = ps_payload_start(file, at + 6, end);
            std::vector<std::uint8_t>& stream = code == ps_video_stream ? streams.video : streams.audio;
            if (begin < end) stream.insert(stream.end(), file.begin() + begin, file.begin() + end);
        }
        at = end;
    }
    if (streams.video.empty()) return Error::bad_input("an MPEG stream without video");
    return streams;
}

double mpeg_picture_rate(std::span<const std::uint8_t> video) {
    constexpr std::array<double, 8> rates = {24000.0 / 1001, 24, 25, 30000.0 / 1001, 30, 50,
                                             60000.0 / 1001, 60};
    constexpr double plain_rate = 25;
    for (std::size_t at = 0; at + 4 <= video.size(); ++at) {
        if (!ps_start_code_at(video, at) || video[at + 3] != 0xB3) continue;
        if (at + 7 >= video.size()) return plain_rate;
        // Width and height fill three bytes after the start code; the fourth has the aspect ratio
        // in its high half and the rate code in its low half. Code 3 gives 25.
        const unsigned code = video[at + 7] & 0x0Fu;
        return code >= 1 && code <= 8 ? rates[code - 1] : plain_rate;
    }
    return plain_rate;
}

std::vector<PictureRange> index_video_pictures(std::span<const std::uint8_t> video) {
    constexpr std::uint32_t no_bytes = 0xFFFFFFFF;
    constexpr std::uint8_t sequence_end = 0xB7, sequence_header = 0xB3, extension = 0xB5;
    std::vector<PictureRange> ranges;
    std::uint32_t window = no_bytes;  // the last bytes; in an extension header, bytes since its code
    unsigned state = 0;               // 0 free, 1 and 3 in an extension, 2 between two fields, 4 in slices
    std::size_t begin = 0;
    auto cut = [&](std::size_t end) {
        ranges.push_back({begin, end});
        begin = end;
        state = 0;
        window = no_bytes;
    };
    for (std::size_t at = 0; at < video.size(); ++at) {
        const std::uint8_t c = video[at];
        if (state % 2 == 1) {
            ++window;
            if (window == 1 && c >> 4 != 0b1000) {
                --state;  // not a picture coding extension
                window = no_bytes;
            } else if (window == 3) {
                const unsigned structure = c & 3u;
                // A lone field moves state 1 to 2, to wait for its partner, and state 3 to 0, so
                // that the next slice opens state 4 and both fields share one range. A frame goes
                // straight to 0.
                state = structure == 1 || structure == 2 ? (state + 1) & 2u : 0;
                window = no_bytes;
            }
            continue;
        }
        if ((window & 0xFFFFFF) != 0x000001) {
            window = window << 8 | c;
            continue;
        }
        window = window << 8 | c;
        if (c >= 0x01 && c <= 0xAF) {
            if (state == 0) {
                state = 4;
                ++at;  // the byte after a slice's code holds no start code
            }
        } else if (c == sequence_end) {
            // The end code stays with the picture before it.
            cut(at + 1);
        } else if (c == sequence_header && state == 2) {
            // A new sequence ends the wait for a second field.
            state = 0;
        } else if (c == extension && state < 4) {
            ++state;
            window = 0;
        } else if (state == 4) {
            cut(at - 3);
            // The loop adds 1, so going back 4 lands on the start code's first byte, which is then
            // read again as part of the next range.
            at -= 4;  // on from the start code's first byte
        }
    }
    if (begin < video.size()) ranges.push_back({begin, video.size()});
    return ranges;
}

}  // namespace zelk::film
