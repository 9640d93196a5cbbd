/*
 * Decodes one band of an Indeo 4 picture: first its header, then each of its tiles. Header
 * settings persist in the band, because a later header may keep the transform, scan and matrix of
 * an earlier one. They are therefore edited in a copy that replaces the old settings only once
 * parsing has succeeded. The small arithmetic helpers scale inherited motion vectors and restore
 * quantised values.
 */
#include "zelk/core/film/indeo4/band.hpp"

#include "zelk/core/film/indeo4/transforms.hpp"

namespace zelk::film::indeo4 {
namespace {

bool scan_is_4x4(std::uint32_t scan) { return scan >= 5 && scan <= 9; }
unsigned scan_block_size(std::uint32_t scan) { return scan_is_4x4(scan) ? 4 : 8; }

// The transform, scan order and quantisation matrix a header that does not keep them sends.
Indeo4Status read_band_transform(Indeo4Bits& bits, unsigned block_code, BandParams& p) {
    const std::uint32_t transform = bits.read(5);
    if (!is_decoded_transform(transform)) return unsupported("this transform");
    if (transform_size(transform) == 8 && block_code >= 2) return damaged("an 8x8 transform for 4x4 blocks");
    if (transform_size(transform) != p.block_size) return damaged("transform and block size differ");
    const std::uint32_t scan = bits.read(4);
    if (scan == 15) return damaged("a custom scan order");
    if (scan_block_size(scan) != p.block_size) return damaged("a scan order of another block size");
    const std::uint32_t matrix = bits.read(5);
    if (matrix == 31) return damaged("a custom quantisation matrix");
    if (matrix >= quant_matrix_count) return damaged("an unknown quantisation matrix");
    p.transform = transform;
    p.scan = scan;
    p.matrix = matrix;
    return {};
}

// The fields have no markers of their own, so every read and skip must stay in this order or all
// later fields shift.
Indeo4Status read_band_body(Indeo4Band& band, Indeo4Bits& bits, const PictureFacts& facts, BandParams& p) {
    if (bits.read_bit()) bits.skip(16);
    const std::uint32_t resolution = bits.read(2);
    if (resolution >= 2) return damaged("an unknown motion vector resolution");
    p.half_pel = resolution == 1;
    if (bits.read_bit()) bits.skip(16);
    const std::uint32_t block_code = bits.read(2);
    if (block_code == 3) return damaged("an unknown block size");
    // Saved before the new size replaces it, for the comparison made when the old transform is
    // kept.
    const unsigned kept_block_size = p.block_size;
    // Codes 0, 1 and 2 give macroblocks of 16, 8 and 4. Blocks are 8 for codes 0 and 1, and 4 for
    // code 2.
    p.mb_size = 16u >> block_code;
    p.block_size = 8u >> (block_code >> 1);
    p.inherit_mv = bits.read_bit();
    p.inherit_quant = bits.read_bit();
    p.quant = bits.read(5);
    // The bit must be read before the frame kind is tested, or a frame of kind 0 would leave it in
    // the stream. Such a frame always reads its transform anew.
    if (bits.read_bit() && facts.frame_kind != 0) {
        if (p.block_size != kept_block_size) return damaged("a block size other than the one kept");
    } else {
        ZELK_TRY(read_band_transform(bits, block_code, p));
    }
    // These checks matter when the settings are kept, since they then come from an earlier header
    // and skip the checks in read_band_transform.
    if (p.block_size == 4 && matrix_is_8x8_only(p.matrix)) return damaged("an 8x8 quantisation matrix for 4x4 blocks");
    if (p.scan && scan_block_size(*p.scan) != p.block_size) return damaged("a scan order of another block size");
    if (p.block_size == 4 && p.transform && transform_size(*p.transform) == 8)
        return damaged("an 8x8 transform for 4x4 blocks");
    if (bits.read_bit()) {
        // The choice lives in the band rather than in p, so a custom book cached here outlasts
        // this header, even one refused further on.
        ZELK_TRY(read_code_book_choice(bits, true, *facts.block_books, band.own_block_choice));
        p.block_book = band.own_block_choice.chosen;
    } else {
        p.block_book = facts.picture_block_book;
    }
    p.map_number = bits.read_bit() ? bits.read(3) : 8;
    // p starts as a copy of the last header's settings, so the old corrections must go even when
    // this header sends none.
    p.corrections.clear();
    if (bits.read_bit()) {
        const std::uint32_t count = bits.read(8);
        if (count > most_run_value_corrections) return damaged("too many run / value corrections");
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto a = static_cast<std::uint8_t>(bits.read(8));
            const auto b = static_cast<std::uint8_t>(bits.read(8));
            p.corrections.emplace_back(a, b);
        }
    }
    return {};
}

}  // namespace

Indeo4Status read_band_header(Indeo4Band& band, Indeo4Bits& bits, const PictureFacts& facts) {
    const std::uint32_t plane = bits.read(2);
    const std::uint32_t number = bits.read(4);
    if (plane != band.plane || number != 0) return damaged("a band header out of sequence");
    BandParams p = band.params;
    p.empty = bits.read_bit();
    if (!p.empty) ZELK_TRY(read_band_body(band, bits, facts, p));
    bits.align();
    if (!p.scan) return damaged("a band with no scan order yet");
    // Stored before the empty band is refused, so the band records that it was empty and otherwise
    // keeps its former settings.
    band.params = std::move(p);
    if (band.params.empty) return damaged("an empty band");
    return {};
}

RunValueMap corrected_map(const RunValueMap& map, std::span<const std::pair<std::uint8_t, std::uint8_t>> corrections) {
    RunValueMap out = map;
    // Swaps apply in the order sent, each acting on the result of those before it.
    for (const auto& [a, b] : corrections) {
        std::swap(out.runs[a], out.runs[b]);
        std::swap(out.values[a], out.values[b]);
        const bool known_a = out.known[a];
        out.known[a] = out.known[b];
        out.known[b] = known_a;
        // The two special symbols move with their entries: if end_of_block is 5 and escape is 9,
        // the pair (5, 9) makes them 9 and 5.
        for (std::uint8_t* symbol : {&out.end_of_block, &out.escape}) {
            if (*symbol == a)
                *symbol = b;
            else if (*symbol == b)
                *symbol = a;
        }
    }
    return out;
}

std::int32_t inherited_component(std::int32_t v, std::int32_t shift) {
    if (shift == 0) return v;
    // Divides by a power of two, rounding to nearest with halves away from zero. For shift 2, 6
    // becomes 8 >> 2 = 2 and -6 becomes -5 >> 2 = -2; without the extra 1 for positive values, 6
    // would give 1.
    return (v + (v > 0 ? 1 : 0) + shift - 1) >> shift;
}

std::int32_t dequantised(std::int32_t value, std::int32_t m) {
    if (m <= 1) return value;
    // c is m / 2 for an even m and (m - 1) / 2 - 1 for an odd one. With m = 5, c is 1 and 3
    // becomes 16; with m = 4, c is 2 and 3 becomes 14.
    const std::int32_t c = ((m ^ 1) - 1) >> 1;
    return value > 0 ? value * m + c : value * m - c;
}

Indeo4Status decode_indeo4_band(Indeo4Band& band, Indeo4Bits& bits, const PictureFacts& facts,
                                const Indeo4Band* luma) {
    ZELK_TRY(read_band_header(band, bits, facts));
    const RunValueMap map = corrected_map(run_value_map(band.params.map_number), band.params.corrections);
    const std::size_t samples = std::size_t{band.pitch} * band.padded_height;
    // Buffers are made on first use and filled with zeros, so a reference that was never decoded
    // reads as zeros.
    for (std::uint8_t number : {facts.current, facts.reference})
        if (band.buffers[number].empty()) band.buffers[number].assign(samples, 0);
    // A whole byte position, because read_band_header aligns the stream before it succeeds.
    std::size_t tile_start = bits.position() / 8;
    for (std::size_t k = 0; k < band.tiles.size(); ++k) {
        // Tiles pair with luma tiles by index. The luma band's macroblock size and lists are used
        // as its last decode left them, so it has to be decoded first.
        if (luma && k >= luma->tiles.size()) return damaged("a tile without its luma tile");
        const unsigned luma_mb_size = luma ? luma->params.mb_size : band.params.mb_size;
        ZELK_TRY(decode_indeo4_tile(band, bits, facts, band.tiles[k], luma ? &luma->tiles[k].macroblocks : nullptr,
                                    luma_mb_size, map, tile_start));
    }
    bits.align();
    // Reached only when all tiles have succeeded; an earlier return leaves the flag as it was.
    band.decoded = true;
    return {};
}

}  // namespace zelk::film::indeo4
