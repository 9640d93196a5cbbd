// The tiles of a band: empty tiles copied or moved from the reference buffer, and coded tiles
// with their macroblock records and their blocks.
#include <algorithm>

#include "zelk/core/film/indeo4/band.hpp"
#include "zelk/core/film/indeo4/transforms.hpp"

namespace zelk::film::indeo4 {
namespace {

constexpr std::string_view vector_out_of_picture = "a motion vector out of the picture";

// What the helpers share while one tile is decoded; it owns nothing. A null luma means there is
// nothing to inherit from, so it is tested before use.
struct TileContext {
    Indeo4Band& band;
    Indeo4Bits& bits;
    const PictureFacts& facts;
    Indeo4Tile& tile;
    const std::vector<Indeo4Macroblock>* luma;
    unsigned luma_mb_size;
};

// Both spans view buffers of the same band, chosen by the picture's buffer indices, and hold as
// long as those vectors are not resized.
std::span<std::int16_t> current_buffer(const TileContext& t) { return t.band.buffers[t.facts.current]; }
std::span<const std::int16_t> reference_buffer(const TileContext& t) { return t.band.buffers[t.facts.reference]; }

Indeo4Status check_macroblock_count(const Indeo4Tile& tile) {
    const std::size_t size = tile.mb_size;
    // Partial macroblocks count as whole: a tile of 40 by 24 with size 16 needs 2 * 3 = 6. Places
    // are computed from the index alone, so a longer list would run below the tile.
    const std::size_t count = ((tile.height + size - 1) / size) * ((tile.width + size - 1) / size);
    if (tile.macroblocks.size() != count) return damaged("a tile's macroblock count");
    return {};
}

// Each macroblock's place in the plane and the buffer.
void place_macroblocks(Indeo4Tile& tile, std::uint32_t pitch) {
    const std::uint32_t across = (tile.width + tile.mb_size - 1) / tile.mb_size;
    for (std::size_t k = 0; k < tile.macroblocks.size(); ++k) {
        Indeo4Macroblock& mb = tile.macroblocks[k];
        // Macroblocks run row by row. With three across and size 16, k = 4 is column 1, row 1, so
        // it starts 16 right of and 16 below the tile's corner.
        const std::uint32_t x = tile.x + static_cast<std::uint32_t>(k % across) * tile.mb_size;
        const std::uint32_t y = tile.y + static_cast<std::uint32_t>(k / across) * tile.mb_size;
        mb.x = static_cast<std::int16_t>(x);
        mb.y = static_cast<std::int16_t>(y);
        mb.offset = y * pitch + x;
    }
}

// A luma vector scaled to this band's macroblocks.
void inherit_vector(const TileContext& t, Indeo4Macroblock& mb, const Indeo4Macroblock& luma_mb) {
    // The shift is 2 for luma macroblocks of 16 over chroma ones of 4, 1 for 16 over 8 and 0 for
    // equal sizes. It can't be negative, because decode_indeo4_tile refuses a luma size below the
    // band's.
    const auto shift = static_cast<std::int32_t>((t.luma_mb_size >> 3) - (t.band.params.mb_size >> 3));
    mb.mv_x = static_cast<std::int8_t>(inherited_component(luma_mb.mv_x, shift));
    mb.mv_y = static_cast<std::int8_t>(inherited_component(luma_mb.mv_y, shift));
}

// The vector keeps the whole macroblock inside the padded plane, dimension by dimension.
Indeo4Status check_vector_by_dimension(const TileContext& t, const Indeo4Macroblock& mb) {
    // In a half-sample band the low bit of a component asks for the mean with the next sample,
    // which reaches one sample further. At x = 304 with size 16 and pitch 320, mv_x = 1 needs 304
    // + 16 + 1 = 321 columns and is refused.
    const std::int32_t h = t.band.params.half_pel ? 1 : 0;
    const auto size = static_cast<std::int32_t>(t.band.params.mb_size);
    const std::int32_t x = mb.x + (mb.mv_x >> h), y = mb.y + (mb.mv_y >> h);
    if (x < 0 || x + size + (mb.mv_x & h) > static_cast<std::int32_t>(t.band.pitch) || y < 0 ||
        y + size + (mb.mv_y & h) > static_cast<std::int32_t>(t.band.padded_height))
        return damaged(vector_out_of_picture);
    return {};
}

// The vector keeps the macroblock's first and last samples inside the buffer.
Indeo4Status check_vector_by_offset(const TileContext& t, const Indeo4Macroblock& mb) {
    const std::int64_t h = t.band.params.half_pel ? 1 : 0;
    const std::int64_t size = t.band.params.mb_size, pitch = t.band.pitch;
    // Works on linear positions, so a vector that runs over the left or right edge into a
    // neighbouring row can pass. decode_blocks applies the stricter check by dimension before it
    // predicts.
    const std::int64_t first = mb.x + (mb.mv_x >> h) + (mb.y + (mb.mv_y >> h)) * pitch;
    // A half component is rounded up here and down for the first sample: 3 half samples count as 1
    // for first and 2 for last.
    const std::int64_t last = mb.x + ((mb.mv_x + h) >> h) + size - 1 + (mb.y + size - 1 + ((mb.mv_y + h) >> h)) * pitch;
    if (first < 0 || last >= static_cast<std::int64_t>(current_buffer(t).size())) return damaged(vector_out_of_picture);
    return {};
}

// Equal sizes mean one block; otherwise the macroblock is two blocks by two.
unsigned blocks_in(const BandParams& p) { return p.mb_size == p.block_size ? 1 : 4; }

std::size_t block_offset(const Indeo4Macroblock& mb, unsigned k, unsigned b, std::size_t pitch) {
    // Bit 0 of k moves right and bit 1 moves down, in the same order as the pattern bits. With b =
    // 8 and pitch 320, block 3 starts 8 * 320 + 8 = 2568 after the macroblock.
    const std::size_t dx = (k & 1) ? b : 0, dy = (k & 2) ? b : 0;
    return mb.offset + dy * pitch + dx;
}

// The macroblock's prediction from the reference buffer, stored or added, block by block.
MotionBlock motion_of(const TileContext& t, const Indeo4Macroblock& mb) {
    // The block offset is left for the caller to set for each block, as is the choice to add.
    MotionBlock move;
    move.size = t.band.params.block_size;
    move.pitch = t.band.pitch;
    move.padded_height = t.band.padded_height;
    move.mx = mb.mv_x;
    move.my = mb.mv_y;
    if (t.band.params.half_pel) {
        // Bit 0 of the kind is a half step across, bit 1 a half step down. For mv_x = 5 and mv_y =
        // -3 the kind is 3, and the shifts give 2 and -2; the shift rounds down, so -2 plus a half
        // is -1.5.
        move.kind = static_cast<unsigned>((mb.mv_y & 1) * 2 + (mb.mv_x & 1));
        move.mx = mb.mv_x >> 1;
        move.my = mb.mv_y >> 1;
    }
    return move;
}

// Fills in the records although no macroblock is coded, because a chroma tile may inherit from
// them, then takes the samples from the reference buffer.
Indeo4Status decode_empty_tile(const TileContext& t) {
    ZELK_TRY(check_macroblock_count(t.tile));
    place_macroblocks(t.tile, t.band.pitch);
    bool moved = false;
    for (std::size_t k = 0; k < t.tile.macroblocks.size(); ++k) {
        Indeo4Macroblock& mb = t.tile.macroblocks[k];
        mb.type = 1;
        mb.pattern = 0;
        // This tile has no coefficients to scale, so the value matters only to a chroma tile that
        // inherits it.
        mb.quant_delta = t.band.plane == 0 ? static_cast<std::int8_t>(t.band.params.quant) : 0;
        mb.mv_x = mb.mv_y = 0;
        if (!t.luma) continue;
        if (k >= t.luma->size()) return damaged("a macroblock without its luma macroblock");
        const Indeo4Macroblock& luma_mb = (*t.luma)[k];
        if (t.band.params.inherit_quant) mb.quant_delta = luma_mb.quant_delta;
        if (t.band.params.inherit_mv) {
            inherit_vector(t, mb, luma_mb);
            ZELK_TRY(check_vector_by_dimension(t, mb));
            // One non-zero vector is enough to send the whole tile through motion compensation,
            // where macroblocks with a zero vector are plain copies.
            moved = moved || mb.mv_x != 0 || mb.mv_y != 0;
        }
    }
    if (moved) {
        for (const Indeo4Macroblock& mb : t.tile.macroblocks) {
            MotionBlock move = motion_of(t, mb);
            for (unsigned k = 0; k < blocks_in(t.band.params); ++k) {
                move.offset = static_cast<std::int64_t>(block_offset(mb, k, move.size, move.pitch));
                ZELK_TRY(motion_compensate_block(reference_buffer(t), current_buffer(t), move));
            }
        }
        return {};
    }
    const std::span<std::int16_t> current = current_buffer(t);
    const std::span<const std::int16_t> reference = reference_buffer(t);
    for (std::uint32_t row = 0; row < t.tile.height; ++row) {
        const std::size_t at = std::size_t{t.tile.y + row} * t.band.pitch + t.tile.x;
        // Both buffers are tested for the row before it is copied, as copy_n has no bounds of its
        // own.
        if (at + t.tile.width > current.size() || at + t.tile.width > reference.size())
            return damaged("a tile out of the picture");
        std::copy_n(reference.begin() + static_cast<std::ptrdiff_t>(at), t.tile.width,
                    current.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return {};
}

// All records of the tile are read before the first block, so decode_blocks finds types, patterns,
// quantisers and vectors complete.
Indeo4Status read_macroblocks(const TileContext& t) {
    const BandParams& p = t.band.params;
    const bool luma_plane = t.band.plane == 0;
    // Vectors are coded as differences from the previous coded vector in this tile: 3 and then -1
    // give 3 and 2. Empty and inherited macroblocks leave the predictors alone.
    std::int32_t predictor_x = 0, predictor_y = 0;
    const Indeo4CodeBook& book = *t.facts.macroblock_book;
    for (std::size_t k = 0; k < t.tile.macroblocks.size(); ++k) {
        if (t.luma && k >= t.luma->size()) return damaged("a macroblock without its luma macroblock");
        if (t.bits.bits_left() == 0) return damaged("a tile that ends in its macroblocks");
        const Indeo4Macroblock* luma_mb = t.luma ? &(*t.luma)[k] : nullptr;
        Indeo4Macroblock& mb = t.tile.macroblocks[k];
        // The records are reused from picture to picture, and not all branches below set a vector.
        mb.mv_x = mb.mv_y = 0;
        if (t.bits.read_bit()) {
            // An empty macroblock is a copy from the reference, which an intra frame must not
            // depend on.
            if (t.facts.frame_kind == 0) return damaged("an empty macroblock in an intra frame");
            mb.type = 1;
            mb.pattern = 0;
            mb.quant_delta = 0;
            if (luma_plane && t.facts.quant_delta)
                mb.quant_delta = static_cast<std::int8_t>(read_signed_macroblock_symbol(t.bits, book));
            if (p.inherit_mv) {
                // Guards the dereference below: inheriting needs a luma macroblock.
                if (!luma_mb) return damaged("a luma band that inherits");
                inherit_vector(t, mb, *luma_mb);
            }
        } else {
            if (p.inherit_mv) {
                if (!luma_mb) return damaged("a luma band that inherits");
                // The type comes along with the vector, so no type bit is read.
                mb.type = luma_mb->type;
            } else if (t.facts.frame_kind == 0 || t.facts.frame_kind == 1) {
                mb.type = 0;
            } else {
                mb.type = t.bits.read_bit() ? 1 : 0;
            }
            // One bit for each block, the lowest for block 0.
            mb.pattern = static_cast<std::uint8_t>(t.bits.read(p.mb_size == p.block_size ? 1 : 4));
            if (p.inherit_quant) {
                if (!luma_mb) return damaged("a luma band that inherits");
                mb.quant_delta = luma_mb->quant_delta;
            } else if (mb.pattern != 0 || (luma_plane && t.facts.quant_delta)) {
                // The difference is in the stream when some block is coded, or for luma whenever
                // the picture header announced differences. Reading it in other cases would put
                // the following symbols out of step.
                mb.quant_delta = static_cast<std::int8_t>(read_signed_macroblock_symbol(t.bits, book));
            } else {
                mb.quant_delta = 0;
            }
            if (mb.type == 1 && p.inherit_mv) {
                // luma_mb can't be null here, as the type branch above has already returned in
                // that case.
                inherit_vector(t, mb, *luma_mb);
            } else if (mb.type == 1) {
                // The vertical difference comes first in the stream.
                predictor_y += read_signed_macroblock_symbol(t.bits, book);
                predictor_x += read_signed_macroblock_symbol(t.bits, book);
                // The stored vector is narrowed to eight bits while the predictor keeps its full
                // sum: 130 is stored as -126, and the next difference is added to 130.
                mb.mv_x = static_cast<std::int8_t>(predictor_x);
                mb.mv_y = static_cast<std::int8_t>(predictor_y);
            }
        }
        if (mb.type == 1) ZELK_TRY(check_vector_by_offset(t, mb));
    }
    // Block data starts on a byte boundary.
    t.bits.align();
    return {};
}

// The coefficients of one coded block up to its end-of-block symbol, dequantised.
Indeo4Status read_block_coefficients(const TileContext& t, const RunValueMap& map, std::span<const std::uint8_t> scan,
                                     const QuantTable& base, std::int32_t q, CoefficientBlock& block) {
    const Indeo4CodeBook& book = *t.band.params.block_book;
    const unsigned n = t.band.params.block_size;
    auto symbol = [&]() -> Indeo4Result<std::uint32_t> {
        const CodeSymbol read = read_symbol(t.bits, book);
        // Symbols index the map's tables, so one above 255 is refused here for all uses below.
        if (!read.found || read.symbol > 255) return damaged("bits that are no block symbol");
        return read.symbol;
    };
    // Runs count from the coefficient before, so -1 lets a first run of 1 land on scan place 0.
    std::int64_t position = -1;
    for (;;) {
        const std::uint32_t s = ZELK_TRY(symbol());
        if (s == map.end_of_block) {
            // The pattern bit promised coefficients, so a block that ends at once is damaged.
            if (position < 0) return damaged("a block's coefficients");
            return {};
        }
        std::int32_t run = 0, value = 0;
        if (s == map.escape) {
            const std::uint32_t r = ZELK_TRY(symbol());
            const std::uint32_t lo = ZELK_TRY(symbol());
            const std::uint32_t hi = ZELK_TRY(symbol());
            // An escape spells out the coefficient in three symbols: the run less one, then six
            // low bits and the rest of the value. Symbols 2, 5 and 1 give a run of 3 and the coded
            // value 1 * 64 + 5 = 69, which still has to be turned into a signed one.
            run = static_cast<std::int32_t>(r) + 1;
            value = signed_symbol(hi * 64 + lo);
        } else {
            if (!map.known[s]) return unsupported(missing_table_entry);
            run = map.runs[s];
            value = map.values[s];
        }
        position += run;
        if (position < 0 || position >= static_cast<std::int64_t>(scan.size())) return damaged("a block's coefficients");
        const std::uint8_t at = scan[static_cast<std::size_t>(position)];
        // At quantiser 0 the value is used as read and the step table is not consulted, so a step
        // that is not held matters only above 0.
        if (q > 0) {
            const std::uint16_t step = base.steps[at];
            if (step == 0) return unsupported(missing_table_entry);
            // For example, step 342 at quantiser 16 gives (342 * 16) >> 9 = 10.
            value = dequantised(value, (static_cast<std::int32_t>(step) * q) >> 9);
        }
        block.values[at] = value;
        // Marks the column for run_passes, which skips unmarked ones: place 10 in an 8x8 block is
        // column 2.
        if (value != 0) block.columns |= static_cast<std::uint8_t>(1u << (at % n));
    }
}

Indeo4Status decode_blocks(const TileContext& t, const RunValueMap& map) {
    const BandParams& p = t.band.params;
    if (!p.transform) return damaged("a band with no transform yet");
    if (!p.scan || !p.block_book) return damaged("a band with no scan order or code book yet");
    const std::uint32_t transform = *p.transform;
    // Dereferenced without a test, so a band must hold a scan number from 0 to 14.
    const std::span<const std::uint8_t> scan = *scan_order(*p.scan);
    const unsigned n = p.block_size;
    const std::span<std::int16_t> current = current_buffer(t);
    // The running DC of the tile's intra blocks, in stream order. It starts at 0 in each tile, so
    // tiles don't depend on one another for it.
    std::int32_t dc = 0;
    for (const Indeo4Macroblock& mb : t.tile.macroblocks) {
        // The clamp keeps the sum within 0 to 31: a band quantiser of 30 with a difference of 5
        // gives 31.
        const std::int32_t q = std::clamp<std::int32_t>(static_cast<std::int32_t>(p.quant) + mb.quant_delta, 0, 31);
        const bool intra = mb.type == 0;
        MotionBlock move = motion_of(t, mb);
        if (!intra) ZELK_TRY(check_vector_by_dimension(t, mb));
        for (unsigned k = 0; k < blocks_in(p); ++k) {
            const std::size_t offset = block_offset(mb, k, n, t.band.pitch);
            // The last row of the block must end inside the buffer. The transforms write without
            // checking, so this test has to come before them.
            if (offset + std::size_t{n - 1} * t.band.pitch + n > current.size())
                return damaged("a block out of the picture");
            move.offset = static_cast<std::int64_t>(offset);
            // An uncoded intra block is filled from the running DC; an uncoded inter block is the
            // bare prediction.
            if (!(mb.pattern & (1u << k))) {
                if (intra)
                    dc_only_transform(transform, dc, current, offset, t.band.pitch);
                else
                    ZELK_TRY(motion_compensate_block(reference_buffer(t), current, move));
                continue;
            }
            const std::optional<QuantTable> base = quant_table(p.matrix, n, intra);
            if (!base) return damaged("a quantisation matrix of another block size");
            // The offset test above assumed n by n samples, so a transform of another size would
            // write a different square.
            if (transform_size(transform) != n || scan.size() != std::size_t{n} * n)
                return damaged("a scan order of another block size");
            CoefficientBlock block;
            ZELK_TRY(read_block_coefficients(t, map, scan, *base, q, block));
            if (intra && is_dc_predicted(transform)) {
                // The stream holds differences here: 12 and then -4 give a DC of 12 and 8.
                dc += block.values[0];
                block.values[0] = dc;
                // Column 0 may hold no coefficient of its own, and the column pass would then skip
                // it and lose the predicted DC.
                if (dc != 0) block.columns |= 1;
            }
            // The residual is written first and the prediction added on top of it, hence add =
            // true below.
            inverse_transform(transform, block, current, offset, t.band.pitch);
            if (!intra) {
                move.add = true;
                ZELK_TRY(motion_compensate_block(reference_buffer(t), current, move));
                // The same record serves the next block, which stores its prediction if it is
                // uncoded.
                move.add = false;
            }
        }
    }
    return {};
}

}  // namespace

Indeo4Status decode_indeo4_tile(Indeo4Band& band, Indeo4Bits& bits, const PictureFacts& facts, Indeo4Tile& tile,
                                const std::vector<Indeo4Macroblock>* luma_macroblocks, unsigned luma_mb_size,
                                const RunValueMap& map, std::size_t& tile_start) {
    const TileContext t{band, bits, facts, tile, luma_macroblocks, luma_mb_size};
    if (luma_mb_size < band.params.mb_size || tile.mb_size != band.params.mb_size)
        return damaged("macroblock sizes that do not match");
    // An empty tile has no size field; it returns without aligning the reader or moving
    // tile_start.
    if (bits.read_bit()) return decode_empty_tile(t);
    std::size_t data_size = 0;
    if (bits.read_bit()) {
        data_size = bits.read(8);
        // The byte 255 is a marker, not a size: the true size follows in 24 bits.
        if (data_size == 255) data_size = bits.read(24);
    }
    bits.align();
    if (data_size == 0) return damaged("a tile with no data");
    ZELK_TRY(check_macroblock_count(tile));
    place_macroblocks(tile, band.pitch);
    ZELK_TRY(read_macroblocks(t));
    ZELK_TRY(decode_blocks(t, map));
    bits.align();
    // The size counts from tile_start, so it includes the tile's own header and padding. From byte
    // 100 to byte 160 it must say 60.
    if (bits.position() / 8 - tile_start != data_size) return damaged("a tile of another size than its header says");
    // The caller's variable moves on, ready for the next tile's size test.
    tile_start += data_size;
    return {};
}

}  // namespace zelk::film::indeo4
