/*
 * Builds MPEG video and program stream bytes for tests. MpegBitWriter appends bits to a growing
 * byte list, and the header functions chain its calls, so their fields follow one another without
 * alignment until the next start code. The pack and packet functions work on whole bytes and are
 * joined by mpeg_program_stream.
 */
#include "zelk/test/mpeg_video_bits.hpp"

#include <algorithm>

namespace zelk::test {

// Takes the lowest count bits of value, highest first; count must not exceed 32, the width of
// value. With the last byte full, put(5, 3) appends a zero byte and sets its bits 7 and 5, giving
// 0xA0.
MpegBitWriter& MpegBitWriter::put(std::uint32_t value, unsigned count) {
    for (unsigned i = count; i-- > 0;) {
        if (bits_in_last_ == 8) {
            bytes_.push_back(0);
            bits_in_last_ = 0;
        }
        bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | ((value >> i) & 1u) << (7 - bits_in_last_));
        ++bits_in_last_;
    }
    return *this;
}

MpegBitWriter& MpegBitWriter::put(std::string_view bits) {
    for (char c : bits)
        if (c == '0' || c == '1') put(static_cast<std::uint32_t>(c - '0'), 1);
    return *this;
}

MpegBitWriter& MpegBitWriter::bytes(std::initializer_list<std::uint8_t> values) {
    for (std::uint8_t value : values) put(value, 8);
    return *this;
}

MpegBitWriter& MpegBitWriter::bytes(const std::vector<std::uint8_t>& values) {
    for (std::uint8_t value : values) put(value, 8);
    return *this;
}

MpegBitWriter& MpegBitWriter::start_code(std::uint8_t code) {
    // Declaring the last byte full makes the code start on a byte border; the bits left over stay
    // zero because bytes are appended as zero.
    bits_in_last_ = 8;
    return bytes({0, 0, 1, code});
}

std::vector<std::uint8_t> MpegBitWriter::finished() const {
    return bytes_;
}

void put_sequence_header(MpegBitWriter& out, const MpegSequenceFields& fields) {
    out.start_code(0xB3).put(fields.width, 12).put(fields.height, 12).put(1, 4).put(fields.rate_code, 4);
    out.put(0x3FFFF, 18).put(fields.marker, 1).put(20, 10).put(0, 1);
    // The fields before this come to 62 bits, so after its flag the first matrix starts at the
    // last bit of a byte and its values straddle byte borders.
    for (const auto& matrix : {fields.intra_matrix, fields.non_intra_matrix}) {
        out.put(matrix ? 1 : 0, 1);
        if (matrix) out.bytes(*matrix);
    }
}

void put_group_header(MpegBitWriter& out, bool closed) {
    out.start_code(0xB8).put(1 << 12, 25).put(closed ? 1 : 0, 1).put(0, 1);
}

void put_picture_header(MpegBitWriter& out, std::uint32_t type, std::uint32_t f_code) {
    out.start_code(0x00).put(0, 10).put(type, 3).put(0xFFFF, 16);
    if (type == 2 || type == 3) out.put(0, 1).put(f_code, 3);
    if (type == 3) out.put(0, 1).put(f_code, 3);
    out.put(0, 1);  // no extra information
}

std::vector<std::uint8_t> mpeg1_pack_header() {
    return {0x00, 0x00, 0x01, 0xBA, 0x21, 0x00, 0x01, 0x00, 0x01, 0x80, 0x00, 0x01};
}

// The low three bits of the last fixed byte count the stuffing, so stuffing must stay within 0 to
// 7: 3 gives 0xFB and 17 bytes in all.
std::vector<std::uint8_t> mpeg2_pack_header(std::uint8_t stuffing) {
    std::vector<std::uint8_t> pack = {
        0x00, 0x00, 0x01, 0xBA, 0x44, 0x00, 0x04,
        0x00, 0x04, 0x01, 0x01, 0x89, 0xC3, static_cast<std::uint8_t>(0xF8 | stuffing)};
    pack.insert(pack.end(), stuffing, 0xFF);
    return pack;
}

std::vector<std::uint8_t> mpeg_packet(std::uint8_t stream, const std::vector<std::uint8_t>& header,
                                      const std::vector<std::uint8_t>& payload) {
    // The length covers header and payload but not the six bytes before them, and has to fit in 16
    // bits: 2001 is stored as 0x07, 0xD1.
    const std::size_t length = header.size() + payload.size();
    std::vector<std::uint8_t> packet = {
        0x00, 0x00, 0x01, stream, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    packet.insert(packet.end(), header.begin(), header.end());
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

std::vector<std::uint8_t> mpeg_program_stream(const std::vector<std::uint8_t>& video,
                                              const std::vector<std::uint8_t>& audio) {
    constexpr std::size_t most = 2000;
    std::vector<std::uint8_t> file;
    auto add_packets = [&](std::uint8_t stream, const std::vector<std::uint8_t>& bytes) {
        // 4500 bytes become pieces of 2000, 2000 and 500, each behind its own pack header; empty
        // input adds nothing.
        for (std::size_t at = 0; at < bytes.size(); at += most) {
            const auto pack = mpeg1_pack_header();
            file.insert(file.end(), pack.begin(), pack.end());
            const std::vector<std::uint8_t> piece(
                bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + most)));
            const auto packet = mpeg_packet(stream, {0x0F}, piece);
            file.insert(file.end(), packet.begin(), packet.end());
        }
    };
    add_packets(0xE0, video);
    add_packets(0xC0, audio);
    file.insert(file.end(), {0x00, 0x00, 0x01, 0xB9});
    return file;
}

}  // namespace zelk::test
