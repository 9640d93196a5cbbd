/*
 * Turns one Indeo 4 packet into at most one picture for the sink. The picture header comes first:
 * it records the frame kind, replans the planes when the layout changes and picks the code books.
 * The buffer roles are then switched and the three planes decoded, luma first, because chroma
 * inherits from it. The state in Indeo4Decoder outlives a packet: layout, buffers, code books and
 * a pending picture all serve later frames, so packets must arrive in stream order. An intra
 * packet may carry a second picture, which is decoded at once and held until a frame of kind 6.
 */
#include "zelk/core/film/indeo4/decoder.hpp"

#include <algorithm>

namespace zelk::film::indeo4 {
namespace {

constexpr std::uint32_t picture_start_code = 0x3FFF8;
// The kind sits above the 18 bits of the start code: 0x3FFF8 + (2 << 18) = 0xBFFF8, compared with
// a peek of 21 bits.
constexpr std::uint32_t inter_picture_start = 0xBFFF8;  // a start code and kind 2

bool is_reference_kind(std::uint32_t kind) { return kind <= 2; }

// The field's content is dropped, but its flag and width must still be consumed or the fields
// after it would be read from the wrong bits.
void skip_if_flagged(Indeo4Bits& bits, unsigned width) {
    if (bits.read_bit()) bits.skip(width);
}

// How many bands a split code gives: 1, 4, or none (0).
unsigned read_band_split(Indeo4Bits& bits) {
    const std::uint32_t split = bits.read(2);
    if (split == 3) return 1;
    if (split != 2) return 0;
    bool all_three = true;
    // The read stands before the && so that all four codes are consumed even after one that is not
    // 3.
    for (int i = 0; i < 4; ++i) all_three = bits.read(2) == 3 && all_three;
    return all_three ? 4 : 0;
}

// Code 0 gives 32 and code 3 gives 128; code 15 makes one tile span the whole side.
std::uint32_t tile_side(std::uint32_t code, std::uint32_t whole) { return code == 15 ? whole : (code + 1) * 32; }

// The picture header up to its end (kinds 5 and 6 end early). Plans the layout when the size
// or tiles changed.
Indeo4Status read_picture_header(Indeo4Decoder& d, Indeo4Bits& bits) {
    if (bits.read(18) != picture_start_code) return damaged("no picture start code");
    // The kinds move on only once the start code is found. A later failure in the header leaves
    // them moved, and switch_buffers works from this pair.
    d.previous_kind = d.frame_kind;
    d.frame_kind = bits.read(3);
    if (d.frame_kind == 7) return damaged("an unknown frame kind");
    if (d.frame_kind == 3) return unsupported("a bidirectional frame");
    bits.skip(1);
    if (bits.read_bit()) return damaged("the picture header's zero bit is set");
    skip_if_flagged(bits, 24);
    // These kinds carry no layout or code book choice, so what the last full header set stays in
    // force.
    if (d.frame_kind == 5 || d.frame_kind == 6) return {};
    skip_if_flagged(bits, 32);
    const std::uint32_t size_code = bits.read(3);
    std::uint32_t width = 0, height = 0;
    // Codes 0 to 6 index the table of common sizes; 7 means both sides are written out, height
    // before width.
    if (size_code < 7) {
        width = common_picture_sizes[size_code].width;
        height = common_picture_sizes[size_code].height;
    } else {
        height = bits.read(16);
        width = bits.read(16);
    }
    // Without tile codes, one tile covers the picture.
    std::uint32_t tile_width = width, tile_height = height;
    if (bits.read_bit()) {
        const std::uint32_t height_code = bits.read(4);
        const std::uint32_t width_code = bits.read(4);
        tile_height = tile_side(height_code, height);
        tile_width = tile_side(width_code, width);
    }
    if (bits.read(2) != 0) return damaged("a chroma format other than one in four by four");
    const unsigned luma_bands = read_band_split(bits);
    const unsigned chroma_bands = luma_bands != 0 ? read_band_split(bits) : 0;
    if (width == 0 || height == 0) return damaged("a picture with no size");
    if (luma_bands == 4 && chroma_bands == 1) return unsupported("a picture in four luma bands");
    if (luma_bands != 1 || chroma_bands != 1) return damaged("an unknown split into bands");
    const Indeo4Layout wanted{width, height, tile_width, tile_height};
    // Planning replaces the bands, and with them the sample buffers that inter frames predict
    // from, so an unchanged layout must not be planned again.
    if (!d.layout || !(*d.layout == wanted)) ZELK_TRY(plan_indeo4_picture(d, width, height, tile_width, tile_height));
    skip_if_flagged(bits, 20);
    skip_if_flagged(bits, 8);
    {
        const bool present = bits.read_bit();
        ZELK_TRY(read_code_book_choice(bits, present, d.macroblock_books, d.macroblock_choice));
    }
    {
        const bool present = bits.read_bit();
        ZELK_TRY(read_code_book_choice(bits, present, d.block_books, d.block_choice));
    }
    skip_if_flagged(bits, 3);
    bits.skip(1);
    d.quant_delta = bits.read_bit();
    bits.skip(5);
    skip_if_flagged(bits, 3);
    skip_if_flagged(bits, 16);
    while (bits.read_bit()) {
        // A pass uses nine bits, a byte and the next flag. Asking for more than nine before the
        // skip keeps a run of set flags from carrying the loop past the end.
        if (bits.bits_left() <= 9) return damaged("a picture header that does not end");
        bits.skip(8);
    }
    bits.skip(1);
    bits.align();
    return {};
}

// Makes the last reference picture the reference and picks a buffer to overwrite. With current 0,
// reference 1, spare 2, a reference kind gives current 1, reference 0. Another kind gives current
// 2, reference 0, spare 1, so the older reference survives. After a non-reference kind nothing
// moves: its buffer is simply overwritten.
void switch_buffers(Indeo4Decoder& d) {
    if (!is_reference_kind(d.previous_kind)) return;
    if (!is_reference_kind(d.frame_kind)) std::swap(d.reference, d.spare);
    std::swap(d.current, d.reference);
}

Indeo4Result<Indeo4Picture> decode_planes(Indeo4Decoder& d, Indeo4Bits& bits) {
    // The mark goes up before the first sample is written and comes down after the last plane, so
    // an early return leaves the buffer marked and an empty frame can refuse it.
    d.damaged_buffers[d.current] = true;
    // Macroblock records can't be read without this book. The block book may still be empty here,
    // since decode_blocks tests the one its band holds.
    if (!d.macroblock_choice.chosen) return damaged("no macroblock code book");
    PictureFacts facts;
    facts.frame_kind = d.frame_kind;
    facts.quant_delta = d.quant_delta;
    facts.macroblock_book = d.macroblock_choice.chosen.get();
    facts.picture_block_book = d.block_choice.chosen;
    facts.block_books = &d.block_books;
    facts.current = d.current;
    facts.reference = d.reference;
    // Plane 0 must be finished first: the chroma bands take vectors, types and quantisers from its
    // macroblocks of this same picture.
    for (std::size_t plane = 0; plane < d.planes.size(); ++plane)
        ZELK_TRY(decode_indeo4_band(d.planes[plane], bits, facts, plane == 0 ? nullptr : &d.planes[0]));
    d.damaged_buffers[d.current] = false;
    Indeo4Picture picture;
    picture.luma = ZELK_TRY(output_indeo4_plane(d.planes[0], d.current));
    // Plane 1 goes out as red and plane 2 as blue. Both have the same size, so plane 1 gives the
    // chroma size for the two.
    picture.blue = ZELK_TRY(output_indeo4_plane(d.planes[2], d.current));
    picture.red = ZELK_TRY(output_indeo4_plane(d.planes[1], d.current));
    picture.width = d.planes[0].width;
    picture.height = d.planes[0].height;
    picture.chroma_width = d.planes[1].width;
    picture.chroma_height = d.planes[1].height;
    return picture;
}

// After an intra picture: text up to a zero byte, filler, and perhaps an inter picture to show
// at the next empty frame of kind 6.
void take_second_picture(Indeo4Decoder& d, Indeo4Bits& bits) {
    for (;;) {
        if (bits.bits_left() < 8) return;
        if (bits.read(8) == 0) break;
    }
    // Skips 40 to 64 bits and lands on a multiple of 32 when the position is on a byte. At bit 40,
    // 40 % 32 = 8, so 56 bits are skipped, to bit 96; at bit 64 the full 64 are.
    bits.skip(64 - ((bits.position() % 32) / 8) * 8);
    // The peek consumes nothing, so the nested call finds the start code at the beginning of its
    // own span.
    if (bits.bits_left() <= 18 || bits.peek(21) != inter_picture_start) return;
    // Cleared first, so that a second picture that fails leaves no older one to be shown in its
    // place.
    d.pending.reset();
    const std::span<const std::uint8_t> rest = bits.bytes().subspan(bits.position() / 8);
    // The intra picture has already been copied out, so the nested decode may switch buffers and
    // predict from it. Passing false keeps it from looking for a further picture, and its failure
    // does not spoil the intra picture.
    Indeo4Result<std::optional<Indeo4Picture>> second = decode_indeo4_frame(d, rest, false);
    if (second && second.value()) d.pending = std::move(*second.value());
}

}  // namespace

Indeo4Decoder new_indeo4_decoder() {
    Indeo4Decoder d;
    d.macroblock_books = build_code_book_set(macroblock_row_descriptors());
    d.block_books = build_code_book_set(block_row_descriptors());
    for (std::uint32_t plane = 0; plane < d.planes.size(); ++plane) d.planes[plane].plane = plane;
    return d;
}

Indeo4Status plan_indeo4_picture(Indeo4Decoder& d, std::uint32_t width, std::uint32_t height,
                                 std::uint32_t tile_width, std::uint32_t tile_height) {
    // The layout goes first and returns last, so a failed plan leaves none and the next full
    // header plans again.
    d.layout.reset();
    for (std::uint32_t plane = 0; plane < d.planes.size(); ++plane) {
        d.planes[plane] = Indeo4Band{};
        d.planes[plane].plane = plane;
    }
    if (width == 0 || height == 0) return damaged("a picture with no size");
    if (width > largest_indeo4_side || height > largest_indeo4_side)
        return unsupported("a picture larger than 2048 a side");
    if (tile_width == 0 || tile_height == 0) return damaged("tiles with no size");
    for (std::uint32_t plane = 0; plane < d.planes.size(); ++plane) {
        Indeo4Band& band = d.planes[plane];
        const bool luma = plane == 0;
        // Chroma sides are a quarter, rounded up. A 240 by 180 picture has chroma of 60 by 45,
        // held in a padded buffer of 64 by 48, while its luma is padded to 240 by 192.
        band.width = luma ? width : (width + 3) / 4;
        band.height = luma ? height : (height + 3) / 4;
        const std::uint32_t tw = luma ? tile_width : (tile_width + 3) / 4;
        const std::uint32_t th = luma ? tile_height : (tile_height + 3) / 4;
        const std::uint32_t mb = luma ? 16 : 4, pad = luma ? 16 : 8;
        band.pitch = (band.width + pad - 1) / pad * pad;
        band.padded_height = (band.height + pad - 1) / pad * pad;
        for (std::uint32_t y = 0; y < band.height; y += th) {
            for (std::uint32_t x = 0; x < band.width; x += tw) {
                Indeo4Tile tile;
                tile.x = x;
                tile.y = y;
                // The last tile of a row or column is cut at the edge: a width of 320 in tiles of
                // 128 gives 128, 128 and 64.
                tile.width = std::min(tw, band.width - x);
                tile.height = std::min(th, band.height - y);
                tile.mb_size = mb;
                // Partial macroblocks count as whole ones. A luma tile of 128 by 96 has 8 * 6 =
                // 48, and so has its chroma tile of 32 by 24 with macroblocks of 4.
                tile.macroblocks.resize(std::size_t{(tile.height + mb - 1) / mb} * ((tile.width + mb - 1) / mb));
                band.tiles.push_back(std::move(tile));
            }
        }
    }
    for (std::uint32_t plane = 1; plane < d.planes.size(); ++plane) {
        const std::vector<Indeo4Tile>& luma_tiles = d.planes[0].tiles;
        const std::vector<Indeo4Tile>& tiles = d.planes[plane].tiles;
        for (std::size_t k = 0; k < tiles.size(); ++k) {
            // Chroma macroblock k inherits from luma macroblock k, so tiles of the same index must
            // hold equally many.
            if (k >= luma_tiles.size() || luma_tiles[k].macroblocks.size() != tiles[k].macroblocks.size()) {
                for (Indeo4Band& band : d.planes) band.tiles.clear();
                return damaged("chroma tiles that do not match the luma tiles");
            }
        }
    }
    d.layout = Indeo4Layout{width, height, tile_width, tile_height};
    return {};
}

Indeo4Result<std::vector<std::uint8_t>> output_indeo4_plane(const Indeo4Band& band, std::uint8_t current) {
    const std::vector<std::int16_t>& buffer = band.buffers[current];
    // A buffer that was never allocated, or that has another size than the plan, is refused before
    // it is indexed by pitch.
    if (buffer.size() != std::size_t{band.pitch} * band.padded_height || buffer.empty())
        return damaged("a plane never decoded");
    // The output is packed without padding. Samples are centred on zero: 0 becomes 128, and 200 is
    // clamped to 127 and becomes 255.
    std::vector<std::uint8_t> out(std::size_t{band.width} * band.height);
    for (std::uint32_t y = 0; y < band.height; ++y)
        for (std::uint32_t x = 0; x < band.width; ++x)
            out[std::size_t{y} * band.width + x] =
                static_cast<std::uint8_t>(std::clamp<std::int32_t>(buffer[std::size_t{y} * band.pitch + x], -128, 127) + 128);
    return out;
}

Indeo4Result<std::optional<Indeo4Picture>> decode_indeo4_frame(Indeo4Decoder& d, std::span<const std::uint8_t> bytes,
                                                               bool top_level) {
    Indeo4Bits bits(bytes);
    ZELK_TRY(read_picture_header(d, bits));
    if (d.frame_kind == 6) {
        std::optional<Indeo4Picture> pending = std::move(d.pending);
        // Moving from an optional leaves it engaged, so without this reset the next frame of kind
        // 6 would show a hollow picture.
        d.pending.reset();
        return pending;
    }
    // Kind 5 skips the layout part of the header, so it can get here before any picture has been
    // planned.
    if (!d.layout) return damaged("no picture layout yet");
    switch_buffers(d);
    if (d.frame_kind == 5) {
        for (const Indeo4Band& band : d.planes)
            if (!band.decoded) return damaged("an empty frame before any picture");
        if (d.damaged_buffers[d.current]) return damaged("an empty frame after a damaged one");
        // Success without a picture: nothing new is shown.
        return std::optional<Indeo4Picture>();
    }
    Indeo4Picture picture = ZELK_TRY(decode_planes(d, bits));
    if (top_level && d.frame_kind == 0) take_second_picture(d, bits);
    return std::optional<Indeo4Picture>(std::move(picture));
}

// A decoding error ends here and the sink is simply not called; an absent packet does nothing, and
// in particular does not bring out a pending picture.
void decode_indeo4_packet(Indeo4Decoder& decoder, std::optional<std::span<const std::uint8_t>> packet,
                          const Indeo4Sink& sink) {
    if (!packet) return;
    Indeo4Result<std::optional<Indeo4Picture>> frame = decode_indeo4_frame(decoder, *packet, true);
    if (frame && frame.value()) sink(*frame.value());
}

}  // namespace zelk::film::indeo4
