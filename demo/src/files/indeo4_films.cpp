/*
 * Writes Indeo 4 video frames bit by bit and wraps them in an AVI file. iv41_intra and iv41_moved
 * fill an Iv41Frame with macroblocks, write_iv41_frame turns it into bytes, and iv41_avi puts such
 * frames into RIFF chunks. A frame is one header followed by three planes, each a band header and
 * its tiles. Fields carry no names in the stream, so the order of the put calls is the format, and
 * a flag written in a header decides which fields the tile writer must put later.
 */
#include "zelk/demo/files/indeo4_films.hpp"

#include <cstring>
#include <tuple>

namespace zelk::test {
namespace {

// Entry i of a row table is the number of free bits that follow i one bits; iv41_codes expands it
// into codes.
constexpr std::uint8_t iv41_default_mb_rows[] = {0, 4, 4, 4, 3, 3, 2, 3, 2, 2, 2, 2};
constexpr std::uint8_t iv41_default_block_rows[] = {3, 4, 4, 5, 5, 5, 6, 5, 5};
// The end-of-block and escape symbols of the nine run/value maps.
constexpr std::pair<std::uint32_t, std::uint32_t> iv41_map_symbols[9] = {{5, 2}, {0, 38}, {2, 11}, {0, 35}, {0, 34},
                                                                         {2, 33}, {2, 13}, {2, 38}, {4, 11}};

// The band's end-of-block and escape symbols after its corrections.
std::pair<std::uint32_t, std::uint32_t> iv41_band_symbols(const Iv41Band& band) {
    // A band without a map number uses the last of the nine maps.
    auto [end, escape] = iv41_map_symbols[band.map_number.value_or(8)];
    // Corrections are swaps applied in order, so a later pair sees the outcome of the earlier
    // ones. With the default end symbol 4, the pairs (4, 9) and (9, 2) leave it at 2. The else
    // keeps one pair from swapping a symbol straight back.
    for (const auto& [a, b] : band.corrections) {
        for (std::uint32_t* symbol : {&end, &escape}) {
            if (*symbol == a)
                *symbol = b;
            else if (*symbol == b)
                *symbol = a;
        }
    }
    return {end, escape};
}

// The value 7 announces a book of the stream's own. Four bits for the count and for each row limit
// both to 15.
void put_iv41_custom_book(LsbBitWriter& w, const std::vector<std::uint8_t>& rows) {
    w.put(7, 3);
    w.put(static_cast<std::uint32_t>(rows.size()), 4);
    for (std::uint8_t row : rows) w.put(row, 4);
}

// Folds signed numbers into symbols from 0 up: 0, 1, -1, 2, -2 become 0, 1, 2, 3, 4.
std::uint32_t iv41_symbol_of(int value) {
    return value > 0 ? static_cast<std::uint32_t>(2 * value - 1) : static_cast<std::uint32_t>(-2 * value);
}

// A symbol beyond the end of the book throws instead of writing a wrong code.
void put_iv41_symbol(LsbBitWriter& w, const std::vector<Iv41Code>& codes, std::uint32_t symbol) {
    const Iv41Code& code = codes.at(symbol);
    w.put_code(code.code, code.length);
}

void put_le32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Identifiers take exactly four bytes: shorter ones are filled with spaces, longer ones cut.
void put_id(std::vector<std::uint8_t>& out, std::string_view id) {
    for (std::size_t i = 0; i < 4; ++i) out.push_back(i < id.size() ? static_cast<std::uint8_t>(id[i]) : ' ');
}

void write_iv41_band_header(LsbBitWriter& w, std::uint32_t plane, const Iv41Band& band, std::uint32_t kind) {
    w.put(plane, 2);
    w.put(0, 4);
    w.put(0, 1);  // not empty
    w.put(0, 1);
    w.put(band.half_pel ? 1 : 0, 2);
    w.put(0, 1);
    w.put(band.block_code, 2);
    w.put(band.inherit_mv, 1);
    w.put(band.inherit_quant, 1);
    w.put(band.quant, 5);
    w.put(band.keep_transform, 1);
    // A frame of kind 0 carries these three fields even if the band asks to keep its transform,
    // since the condition looks at the kind as well as the bit.
    if (!band.keep_transform || kind == 0) {
        w.put(band.transform, 5);
        w.put(band.scan, 4);
        w.put(band.matrix, 5);
    }
    w.put(!band.block_rows.empty(), 1);
    if (!band.block_rows.empty()) put_iv41_custom_book(w, band.block_rows);
    w.put(band.map_number.has_value(), 1);
    if (band.map_number) w.put(*band.map_number, 3);
    w.put(!band.corrections.empty(), 1);
    if (!band.corrections.empty()) {
        w.put(static_cast<std::uint32_t>(band.corrections.size()), 8);
        for (const auto& [a, b] : band.corrections) {
            w.put(a, 8);
            w.put(b, 8);
        }
    }
    // The tiles that follow measure their sizes in whole bytes, so the header must end on a byte
    // boundary.
    w.align();
}

// A coded tile's macroblock information and blocks, from a byte boundary.
std::vector<std::uint8_t> write_iv41_tile_body(const Iv41Tile& tile, std::uint32_t plane, const Iv41Band& band,
                                               const Iv41Frame& frame) {
    LsbBitWriter w;
    const std::vector<Iv41Code> mb_codes =
        frame.macroblock_rows.empty() ? iv41_macroblock_codes() : iv41_codes(frame.macroblock_rows);
    // The band's own book comes before the frame's, and the frame's before the default.
    const std::vector<Iv41Code> block_codes = !band.block_rows.empty() ? iv41_codes(band.block_rows)
                                              : !frame.block_rows.empty() ? iv41_codes(frame.block_rows)
                                                                          : iv41_block_codes();
    const auto [end_of_block, escape] = iv41_band_symbols(band);
    const bool one_block = band.block_code != 0;
    // Vectors are written as differences from the last one written in this tile, y before x.
    // Vectors (2, 1) and then (3, 1) are stored as 1, 2 and then 0, 1. Empty macroblocks and those
    // of type 0 leave the predictor as it was.
    int predictor_x = 0, predictor_y = 0;
    for (const Iv41Macroblock& mb : tile.macroblocks) {
        w.put(mb.empty, 1);
        if (mb.empty) {
            // An empty luma macroblock still has its quantiser difference when the frame header
            // announces them.
            if (plane == 0 && frame.quant_delta) put_iv41_symbol(w, mb_codes, iv41_symbol_of(mb.quant_delta));
            continue;
        }
        // The type is stored just for frames of kind 2 and up in bands that do not inherit their
        // vectors. For kinds 0 and 1 it counts as 0 whatever the macroblock says, so no vector is
        // written.
        const std::uint8_t type = band.inherit_mv ? mb.type : frame.kind <= 1 ? 0 : mb.type;
        if (!band.inherit_mv && frame.kind >= 2) w.put(mb.type, 1);
        w.put(mb.pattern, one_block ? 1 : 4);
        // The difference is left out where there is nothing to quantise, except in luma when the
        // frame header announces it.
        if (!band.inherit_quant && (mb.pattern != 0 || (plane == 0 && frame.quant_delta)))
            put_iv41_symbol(w, mb_codes, iv41_symbol_of(mb.quant_delta));
        if (type == 1 && !band.inherit_mv) {
            put_iv41_symbol(w, mb_codes, iv41_symbol_of(mb.mv_y - predictor_y));
            put_iv41_symbol(w, mb_codes, iv41_symbol_of(mb.mv_x - predictor_x));
            predictor_x = mb.mv_x;
            predictor_y = mb.mv_y;
        }
    }
    // The macroblock information of the whole tile comes first; the coefficients start on a fresh
    // byte.
    w.align();
    // This loop writes whatever blocks it finds, so the caller must keep their number equal to the
    // bits set in the pattern, and give an empty macroblock none.
    for (const Iv41Macroblock& mb : tile.macroblocks) {
        for (const Iv41Coefficients& block : mb.blocks) {
            // Starting at -1 makes the first run equal to the first position. Positions must rise
            // within a block: coefficients at 0 and 5 have runs 0 and 4.
            int position = -1;
            for (const auto& [at, value] : block) {
                const std::uint32_t code = iv41_symbol_of(value);
                // Each coefficient goes through the escape symbol, so the map's ordinary run and
                // value pairs are not needed. After the run come the low six bits of the folded
                // value and then the rest: -50 folds to 100, written as 36 and 1.
                put_iv41_symbol(w, block_codes, escape);
                put_iv41_symbol(w, block_codes, static_cast<std::uint32_t>(at - position - 1));
                put_iv41_symbol(w, block_codes, code & 63);
                put_iv41_symbol(w, block_codes, code >> 6);
                position = at;
            }
            put_iv41_symbol(w, block_codes, end_of_block);
        }
    }
    w.align();
    return w.bytes();
}

void write_iv41_tiles(LsbBitWriter& w, std::uint32_t plane, const Iv41Band& band, const Iv41Frame& frame) {
    std::size_t tile_start = w.bit_count() / 8;
    for (const Iv41Tile& tile : band.tiles) {
        if (tile.empty) {
            w.put(1, 1);
            continue;
        }
        // The body is built apart because its length goes into the tile header before it.
        const std::vector<std::uint8_t> body = write_iv41_tile_body(tile, plane, band, frame);
        const std::size_t at = w.bit_count();
        // The size runs from the tile's start to the end of its body and includes the header of 10
        // bits, rounded up to a byte. With the start at byte 20, bit 160 and a body of 50 bytes,
        // it is 22 - 20 + 50 = 52.
        std::size_t size = (at + 10 + 7) / 8 - tile_start + body.size();
        const bool long_size = size >= 255;
        // A size byte of 255 means that 24 more bits hold the real size, so sizes from 255 up need
        // this form. Its header has 34 bits, and the size is worked out again to include them.
        if (long_size) size = (at + 34 + 7) / 8 - tile_start + body.size();
        size += static_cast<std::size_t>(tile.size_error);
        w.put(0, 1);
        w.put(1, 1);
        if (long_size) {
            w.put(255, 8);
            w.put(static_cast<std::uint32_t>(size), 24);
        } else {
            w.put(static_cast<std::uint32_t>(size), 8);
        }
        w.align();
        for (std::uint8_t byte : body) w.put(byte, 8);
        // The deliberate error is taken out again, so that a wrong size in one tile does not shift
        // the start from which the next one is measured.
        tile_start += size - static_cast<std::size_t>(tile.size_error);
    }
    w.align();
}

void write_iv41_header_start(LsbBitWriter& w, std::uint32_t kind) {
    w.put(0x3FFF8, 18);
    w.put(kind, 3);
    w.put(0, 1);
    w.put(0, 1);  // the zero bit
    w.put(0, 1);
}

}  // namespace

// Bits fill each byte from its lowest bit, and the lowest bit of the value goes first. Bits of the
// value above count are dropped.
void LsbBitWriter::put(std::uint32_t value, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        if (bits_ % 8 == 0) bytes_.push_back(0);
        if ((value >> i) & 1u) bytes_.back() |= static_cast<std::uint8_t>(1u << (bits_ % 8));
        ++bits_;
    }
}

void LsbBitWriter::put_code(std::uint32_t code, unsigned length) {
    // Codes go in highest bit first, so that their prefix of ones leads: code 6 of length 3 is
    // written 1, 1, 0, where put(6, 3) would write 0, 1, 1.
    for (unsigned i = length; i-- > 0;) put((code >> i) & 1u, 1);
}

void LsbBitWriter::align() {
    while (bits_ % 8 != 0) put(0, 1);
}

// A code's place in the list is its symbol. Rows {1, 0} give 00, 01 and 1 for symbols 0, 1 and 2.
// The last row needs no zero bit, as no longer run of ones can follow it. The list stops at 256
// codes even in the middle of a row.
std::vector<Iv41Code> iv41_codes(std::span<const std::uint8_t> rows) {
    std::vector<Iv41Code> codes;
    for (std::size_t i = 0; i < rows.size() && codes.size() < 256; ++i) {
        const unsigned x = rows[i];
        const bool last = i + 1 == rows.size();
        const unsigned ones = static_cast<unsigned>(i);
        for (std::uint32_t j = 0; j < (1u << x) && codes.size() < 256; ++j) {
            // i one bits, a zero bit (but in the last row), then j in x bits
            const std::uint32_t prefix = ((1u << ones) - 1) << (last ? 0 : 1);
            codes.push_back({(prefix << x) | j, ones + (last ? 0 : 1) + x});
        }
    }
    return codes;
}

const std::vector<Iv41Code>& iv41_macroblock_codes() {
    // Built at the first call and kept, so the reference stays valid for later callers.
    static const std::vector<Iv41Code> codes = iv41_codes(iv41_default_mb_rows);
    return codes;
}

const std::vector<Iv41Code>& iv41_block_codes() {
    static const std::vector<Iv41Code> codes = iv41_codes(iv41_default_block_rows);
    return codes;
}

std::vector<std::uint8_t> write_iv41_frame(const Iv41Frame& frame) {
    LsbBitWriter w;
    write_iv41_header_start(w, frame.kind);
    w.put(0, 1);
    // This one size has a short code; other sizes are spelled out, height before width.
    if (frame.width == 160 && frame.height == 120) {
        w.put(2, 3);
    } else {
        w.put(7, 3);
        w.put(frame.height, 16);
        w.put(frame.width, 16);
    }
    if (frame.tile_codes) {
        w.put(1, 1);
        w.put(frame.tile_codes->first, 4);
        w.put(frame.tile_codes->second, 4);
    } else {
        w.put(0, 1);
    }
    w.put(0, 2);  // one chroma sample a 4 x 4 square
    w.put(3, 2);  // one luma band
    w.put(3, 2);  // one chroma band
    w.put(0, 1);
    w.put(0, 1);
    w.put(!frame.macroblock_rows.empty(), 1);
    if (!frame.macroblock_rows.empty()) put_iv41_custom_book(w, frame.macroblock_rows);
    w.put(!frame.block_rows.empty(), 1);
    if (!frame.block_rows.empty()) put_iv41_custom_book(w, frame.block_rows);
    w.put(0, 1);
    w.put(0, 1);
    // write_iv41_tile_body reads the same flag, so the header and the luma macroblocks agree on
    // whether differences are present.
    w.put(frame.quant_delta, 1);
    w.put(0, 5);
    w.put(0, 1);
    w.put(0, 1);
    w.put(0, 1);  // no extension
    w.put(0, 1);
    w.align();
    // Plane 0 is luma; planes 1 and 2 are chroma.
    for (std::uint32_t plane = 0; plane < 3; ++plane) {
        write_iv41_band_header(w, plane, frame.bands[plane], frame.kind);
        write_iv41_tiles(w, plane, frame.bands[plane], frame);
    }
    return w.bytes();
}

// An empty frame is just the start that other frames share, filled up to a byte.
std::vector<std::uint8_t> write_iv41_empty_frame(std::uint32_t kind) {
    LsbBitWriter w;
    write_iv41_header_start(w, kind);
    w.align();
    return w.bytes();
}

std::vector<std::uint8_t> iv41_packet_with_second(const std::vector<std::uint8_t>& intra, std::string_view text,
                                                  const std::vector<std::uint8_t>& inter) {
    std::vector<std::uint8_t> packet = intra;
    packet.insert(packet.end(), text.begin(), text.end());
    packet.push_back(0);
    // Adds 5 to 8 bytes, so the second frame starts at a multiple of four with filler before it in
    // each case: 10 bytes get 6 more, and 12 get 8.
    const std::size_t filler = 8 - packet.size() % 4;
    packet.insert(packet.end(), filler, 0x55);
    packet.insert(packet.end(), inter.begin(), inter.end());
    return packet;
}

std::vector<std::uint8_t> riff_chunk(std::string_view id, std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> out;
    put_id(out, id);
    // The size leaves out the zero byte that pads an odd payload, as RIFF asks: 5 bytes of payload
    // are announced as 5 but take 6.
    put_le32(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    if (payload.size() % 2) out.push_back(0);
    return out;
}

// Adds no padding of its own; chunks from riff_chunk already have an even length.
std::vector<std::uint8_t> riff_join(std::initializer_list<std::vector<std::uint8_t>> chunks) {
    std::vector<std::uint8_t> out;
    for (const auto& chunk : chunks) out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

std::vector<std::uint8_t> riff_list(std::string_view id, std::string_view form,
                                    std::initializer_list<std::vector<std::uint8_t>> chunks) {
    std::vector<std::uint8_t> payload;
    // The form name is part of the payload, so the list's size includes its four bytes.
    put_id(payload, form);
    const std::vector<std::uint8_t> joined = riff_join(chunks);
    payload.insert(payload.end(), joined.begin(), joined.end());
    return riff_chunk(id, payload);
}

std::vector<std::uint8_t> avi_main_header(std::uint32_t micros_per_frame, std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out(56, 0);
    auto at = [&](std::size_t offset, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    at(0, micros_per_frame);
    at(32, width);
    at(36, height);
    return out;
}

std::vector<std::uint8_t> avi_stream_header(std::string_view type, std::string_view handler, std::uint32_t scale,
                                            std::uint32_t rate) {
    std::vector<std::uint8_t> out;
    put_id(out, type);
    put_id(out, handler);
    // Fills with zeros up to offset 20, where the scale belongs; the rate follows at 24.
    out.resize(20, 0);
    put_le32(out, scale);
    put_le32(out, rate);
    out.resize(56, 0);
    return out;
}

std::vector<std::uint8_t> iv41_avi(const std::vector<std::vector<std::uint8_t>>& frames, std::uint32_t width,
                                   std::uint32_t height, std::uint32_t micros_per_frame, std::string_view handler) {
    // The frame list is gathered by hand and wrapped as a LIST chunk below, because riff_list
    // takes a fixed list of chunks and the number of frames is known only at run time.
    std::vector<std::uint8_t> movi;
    put_id(movi, "movi");
    for (const auto& frame : frames) {
        const std::vector<std::uint8_t> chunk = riff_chunk("00dc", frame);
        movi.insert(movi.end(), chunk.begin(), chunk.end());
    }
    // A stream format record as players expect one: a bitmap header of the picture.
    std::vector<std::uint8_t> format;
    put_le32(format, 40);
    put_le32(format, width);
    put_le32(format, height);
    format.push_back(1);
    format.push_back(0);
    format.push_back(24);
    format.push_back(0);
    put_id(format, handler);
    put_le32(format, width * height * 3);
    format.resize(40, 0);
    // Frames per second are rate / scale. With the scale in microseconds per frame, 40,000 gives
    // 25 frames a second.
    const std::uint32_t rate = 1'000'000;
    return riff_list("RIFF", "AVI ",
                     {riff_list("LIST", "hdrl",
                                {riff_chunk("avih", avi_main_header(micros_per_frame, width, height)),
                                 riff_list("LIST", "strl",
                                           {riff_chunk("strh", avi_stream_header("vids", handler, micros_per_frame, rate)),
                                            riff_chunk("strf", format)})}),
                      riff_chunk("LIST", movi)});
}

}  // namespace zelk::test

namespace zelk::test {
namespace {

// Rounds a side up to a multiple of pad: 120 by 16 gives 128, and 160 stays 160.
std::uint32_t iv41_padded(std::uint32_t side, std::uint32_t pad) { return (side + pad - 1) / pad * pad; }

Iv41Band iv41_chroma_band() {
    Iv41Band band;
    band.transform = 11;
    band.scan = 8;
    // A code other than 0 means one block a macroblock, so the tile writer puts a single pattern
    // bit.
    band.block_code = 2;
    return band;
}

}  // namespace

Iv41Frame iv41_intra(std::uint32_t width, std::uint32_t height, const Iv41Samples& luma, int red, int blue,
                     std::uint32_t chroma_quant) {
    Iv41Frame frame;
    frame.kind = 0;
    frame.width = width;
    frame.height = height;
    Iv41Band& y = frame.bands[0];
    y.transform = 3;
    y.scan = 2;
    y.tiles.resize(1);
    const std::uint32_t across = iv41_padded(width, 16) / 16, down = iv41_padded(height, 16) / 16;
    // The first value of each block is stored as the difference from that of the block before, and
    // this runs on across macroblocks. First samples 130 and 133 become 2 and 5 after subtracting
    // 128, and are stored as 2 and 3.
    int dc = 0;
    for (std::uint32_t row = 0; row < down; ++row) {
        for (std::uint32_t column = 0; column < across; ++column) {
            Iv41Macroblock mb;
            mb.pattern = 0xF;
            for (unsigned k = 0; k < 4; ++k) {
                // The four blocks go left to right, then down: k = 3 starts 8 samples right and 8
                // down. Since the sides are rounded up to 16, luma must also answer for places
                // beyond the picture: up to row 127 for a height of 120.
                const std::uint32_t x0 = column * 16 + (k & 1) * 8, y0 = row * 16 + (k & 2) * 4;
                Iv41Coefficients block;
                for (int i = 0; i < 64; ++i) {
                    const int value = luma(x0 + i % 8, y0 + i / 8) - 128;
                    if (i == 0) {
                        // Position 0 is listed even when its difference is 0; other zeros are
                        // skipped.
                        block.emplace_back(0, value - dc);
                        dc = value;
                    } else if (value != 0) {
                        block.emplace_back(i, value);
                    }
                }
                mb.blocks.push_back(std::move(block));
            }
            y.tiles[0].macroblocks.push_back(std::move(mb));
        }
    }
    const int flat[3] = {0, red, blue};
    // Chroma has a quarter of the samples each way, rounded up, in macroblocks of 4. For 160 x 120
    // that is 10 x 8, the same number as in luma.
    const std::uint32_t chroma_across = iv41_padded((width + 3) / 4, 4) / 4;
    const std::uint32_t chroma_down = iv41_padded((height + 3) / 4, 4) / 4;
    for (int plane = 1; plane < 3; ++plane) {
        Iv41Band& band = frame.bands[plane];
        band = iv41_chroma_band();
        band.quant = chroma_quant;
        band.tiles.resize(1);
        band.tiles[0].macroblocks.resize(std::size_t{chroma_across} * chroma_down);
        Iv41Macroblock& first = band.tiles[0].macroblocks[0];
        first.pattern = 1;
        // One coefficient in the first macroblock is all that is given for the plane; the others
        // hold no blocks. A level of 148 is stored as 2 * 20 = 40.
        first.blocks.push_back({{0, 2 * (flat[plane] - 128)}});
    }
    return frame;
}

// Describes a frame made of motion alone: its macroblocks have vectors but no blocks. The kind
// must be 2 or more, because the tile writer leaves vectors out for kinds 0 and 1.
Iv41Frame iv41_moved(std::uint32_t kind, std::uint32_t width, std::uint32_t height, const Iv41Vectors& vectors,
                     bool half_pel) {
    Iv41Frame frame;
    frame.kind = kind;
    frame.width = width;
    frame.height = height;
    Iv41Band& y = frame.bands[0];
    y.transform = 3;
    y.scan = 2;
    y.half_pel = half_pel;
    y.keep_transform = true;
    y.tiles.resize(1);
    const std::uint32_t across = iv41_padded(width, 16) / 16, down = iv41_padded(height, 16) / 16;
    for (std::uint32_t row = 0; row < down; ++row) {
        for (std::uint32_t column = 0; column < across; ++column) {
            Iv41Macroblock mb;
            mb.type = 1;
            // The callback is given macroblock columns and rows, not samples, and returns x before
            // y.
            std::tie(mb.mv_x, mb.mv_y) = vectors(column, row);
            y.tiles[0].macroblocks.push_back(mb);
        }
    }
    for (int plane = 1; plane < 3; ++plane) {
        Iv41Band& band = frame.bands[plane];
        band = iv41_chroma_band();
        band.half_pel = half_pel;
        // Chroma follows the luma vectors, so none are written for it, and its macroblocks must
        // match luma's in number.
        band.inherit_mv = true;
        band.tiles.resize(1);
        Iv41Macroblock mb;
        mb.type = 1;
        band.tiles[0].macroblocks.assign(y.tiles[0].macroblocks.size(), mb);
    }
    return frame;
}

}  // namespace zelk::test
