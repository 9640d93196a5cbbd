// Hand-built MPEG video and program streams for the film decoder's tests: a bit writer, the
// headers of a sequence, a group and a picture, and packs and packets around elementary streams.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace zelk::test {

// Bits most significant first.
class MpegBitWriter {
  public:
    MpegBitWriter& put(std::uint32_t value, unsigned count);
    // Bits written out ("0010 1"; blanks are for reading).
    MpegBitWriter& put(std::string_view bits);
    MpegBitWriter& bytes(std::initializer_list<std::uint8_t> values);
    MpegBitWriter& bytes(const std::vector<std::uint8_t>& values);
    // 00 00 01 and the code, after zero bits up to the next byte.
    MpegBitWriter& start_code(std::uint8_t code);
    // The bytes so far, the last one filled with zero bits.
    std::vector<std::uint8_t> finished() const;

  private:
    std::vector<std::uint8_t> bytes_;
    unsigned bits_in_last_ = 8;
};

struct MpegSequenceFields {
    MpegSequenceFields() = default;
    MpegSequenceFields(std::uint32_t w, std::uint32_t h) : width(w), height(h) {}

    std::uint32_t width = 16, height = 16;
    std::uint32_t rate_code = 3;
    std::uint32_t marker = 1;
    std::optional<std::vector<std::uint8_t>> intra_matrix, non_intra_matrix;  // 64 bytes, zigzag order
};

// 00 00 01 B3 and the header's fields.
void put_sequence_header(MpegBitWriter& out, const MpegSequenceFields& fields = {});
// 00 00 01 B8, a zero time code and the closed flag.
void put_group_header(MpegBitWriter& out, bool closed);
// 00 00 01 00: type 1 I, 2 P, 3 B; the f_codes for P and B, not full-pel.
void put_picture_header(MpegBitWriter& out, std::uint32_t type, std::uint32_t f_code = 1);

// A pack header: MPEG-1 (12 bytes) or MPEG-2 (14 bytes and the stuffing).
std::vector<std::uint8_t> mpeg1_pack_header();
std::vector<std::uint8_t> mpeg2_pack_header(std::uint8_t stuffing);
// A packet of the stream: 00 00 01, its code, its length, then the header bytes and payload.
std::vector<std::uint8_t> mpeg_packet(std::uint8_t stream, const std::vector<std::uint8_t>& header,
                                      const std::vector<std::uint8_t>& payload);
// A program stream of MPEG-1 packs: the video in packets of stream 0xE0, the audio (when any)
// in packets of 0xC0, at most 2000 payload bytes each, a pack header before each, and the
// program end code.
std::vector<std::uint8_t> mpeg_program_stream(const std::vector<std::uint8_t>& video,
                                              const std::vector<std::uint8_t>& audio = {});

}  // namespace zelk::test
