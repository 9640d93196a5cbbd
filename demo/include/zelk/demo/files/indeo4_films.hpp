// Indeo Video 4 (IV41) pictures and AVI films written by the tests themselves: an LSB-first
// bit writer, the codes of a row descriptor, a frame writer that codes every coefficient with
// the escape of run/value map 8 and ends each block with its end-of-block symbol, the empty
// frames of kinds 5 and 6, and RIFF chunk trees for AVI files.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelk::test {

// Bits go into each byte from its lowest bit up.
class LsbBitWriter {
public:
    void put(std::uint32_t value, unsigned count);  // the field's lowest bit first
    void put_code(std::uint32_t code, unsigned length);  // a code's first (highest) bit first
    void align();
    std::size_t bit_count() const { return bits_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t bits_ = 0;
};

// The codes a row descriptor gives, by symbol (at most 256).
struct Iv41Code {
    std::uint32_t code = 0;
    unsigned length = 0;
};
std::vector<Iv41Code> iv41_codes(std::span<const std::uint8_t> rows);
// Default code books 7 of the macroblock and block sets, as the test writes them.
const std::vector<Iv41Code>& iv41_macroblock_codes();
const std::vector<Iv41Code>& iv41_block_codes();

// A coded block's coefficients as (scan position, value), positions rising.
using Iv41Coefficients = std::vector<std::pair<int, int>>;

struct Iv41Macroblock {
    bool empty = false;
    std::uint8_t type = 0;     // written only in inter frames without inherited motion
    std::uint8_t pattern = 0;  // bit k: block k coded
    int quant_delta = 0;       // written where the bitstream carries one
    int mv_x = 0, mv_y = 0;    // written as differences from the tile's running predictor
    std::vector<Iv41Coefficients> blocks;  // one a set pattern bit, in block order
};

struct Iv41Tile {
    bool empty = false;
    std::vector<Iv41Macroblock> macroblocks;
    int size_error = 0;  // added to the data size the tile's header gives
};

struct Iv41Band {
    std::uint32_t transform = 0, scan = 0, matrix = 0;
    std::uint32_t block_code = 0;  // 0: 16 / 8, 2: 4 / 4
    std::uint32_t quant = 0;
    bool half_pel = false, inherit_mv = false, inherit_quant = false;
    bool keep_transform = false;
    std::vector<std::uint8_t> block_rows;  // the band's own custom block code book, if any
    std::optional<std::uint32_t> map_number;  // none: map 8
    std::vector<std::pair<std::uint8_t, std::uint8_t>> corrections;
    std::vector<Iv41Tile> tiles;
};

struct Iv41Frame {
    std::uint32_t kind = 0;
    std::uint32_t width = 160, height = 120;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> tile_codes;  // (height code, width code)
    bool quant_delta = false;
    std::vector<std::uint8_t> macroblock_rows, block_rows;  // custom code books, if any
    Iv41Band bands[3];
};

// The frame's bytes (size code 2 for 160 x 120, else 7 with the size written out).
std::vector<std::uint8_t> write_iv41_frame(const Iv41Frame& frame);
// An empty frame of kind 5 or 6.
std::vector<std::uint8_t> write_iv41_empty_frame(std::uint32_t kind);
// An intra frame, a text ended by a zero byte, the filler, and an inter frame, in one packet.
std::vector<std::uint8_t> iv41_packet_with_second(const std::vector<std::uint8_t>& intra, std::string_view text,
                                                  const std::vector<std::uint8_t>& inter);

// RIFF chunks: an id, a size and the payload (padded to even), or a RIFF/LIST of chunks.
std::vector<std::uint8_t> riff_chunk(std::string_view id, std::span<const std::uint8_t> payload);
std::vector<std::uint8_t> riff_list(std::string_view id, std::string_view form,
                                    std::initializer_list<std::vector<std::uint8_t>> chunks);
std::vector<std::uint8_t> riff_join(std::initializer_list<std::vector<std::uint8_t>> chunks);
// An "avih" payload of 56 bytes and a "strh" payload of 56 bytes.
std::vector<std::uint8_t> avi_main_header(std::uint32_t micros_per_frame, std::uint32_t width, std::uint32_t height);
std::vector<std::uint8_t> avi_stream_header(std::string_view type, std::string_view handler, std::uint32_t scale,
                                            std::uint32_t rate);
// A whole AVI file: one video stream of the handler, its frames as "00dc" chunks in a movi list.
std::vector<std::uint8_t> iv41_avi(const std::vector<std::vector<std::uint8_t>>& frames, std::uint32_t width,
                                   std::uint32_t height, std::uint32_t micros_per_frame = 66666,
                                   std::string_view handler = "IV41");

}  // namespace zelk::test

namespace zelk::test {

// ffmpeg's decode of an AVI file's pictures as raw planes (luma, blue, red a picture); none
// when the tool failed.
std::optional<std::vector<std::uint8_t>> ffmpeg_yuv410_planes(const std::string& folder,
                                                              const std::vector<std::uint8_t>& avi);

}  // namespace zelk::test

#include <functional>

namespace zelk::test {

// Sample values (8-bit, 0-255) by place in a padded plane.
using Iv41Samples = std::function<int(std::uint32_t x, std::uint32_t y)>;
// Motion vectors (in the band's units) by macroblock column and row.
using Iv41Vectors = std::function<std::pair<int, int>(std::uint32_t column, std::uint32_t row)>;

// An intra frame in one tile: every luma sample of the padded plane sent as it is (no
// transform, row scan, each block's DC as a difference from the one before), the two chroma
// planes flat through the slant's DC-only form with band quantiser `chroma_quant`.
Iv41Frame iv41_intra(std::uint32_t width, std::uint32_t height, const Iv41Samples& luma, int red, int blue,
                     std::uint32_t chroma_quant = 20);
// An inter frame (kind 2 or 4) in one tile of uncoded inter macroblocks moved by the vectors,
// the chroma bands inheriting the luma vectors.
Iv41Frame iv41_moved(std::uint32_t kind, std::uint32_t width, std::uint32_t height, const Iv41Vectors& vectors,
                     bool half_pel);

}  // namespace zelk::test
