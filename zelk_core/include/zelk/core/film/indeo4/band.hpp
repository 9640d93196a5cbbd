// One band of an Indeo Video 4 plane: its header, its tiles (empty or coded), the macroblock
// records and the blocks with their run/value coefficients, dequantisation and DC prediction,
// decoded into the plane's current sample buffer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "zelk/core/film/indeo4/bits.hpp"
#include "zelk/core/film/indeo4/code_books.hpp"
#include "zelk/core/film/indeo4/tables.hpp"

namespace zelk::film::indeo4 {

struct Indeo4Macroblock {
    std::uint32_t offset = 0;  // of its top-left sample in the buffer
    std::int16_t x = 0, y = 0;
    std::uint8_t pattern = 0;  // bit k: block k coded
    std::int8_t quant_delta = 0;
    std::int8_t mv_x = 0, mv_y = 0;  // half samples in half-sample bands
    std::uint8_t type = 0;           // 0 intra, 1 inter
};

struct Indeo4Tile {
    std::uint32_t x = 0, y = 0, width = 0, height = 0, mb_size = 0;
    std::vector<Indeo4Macroblock> macroblocks;  // raster order within the tile
};

// What a band header sets; transform, scan and matrix may be kept from the picture before.
struct BandParams {
    unsigned mb_size = 0, block_size = 0;
    bool half_pel = false, inherit_mv = false, inherit_quant = false;
    std::uint32_t quant = 0;
    std::optional<std::uint32_t> transform;
    std::optional<std::uint32_t> scan;
    std::uint32_t matrix = 0;
    CodeBookRef block_book;
    std::uint32_t map_number = 8;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> corrections;
    bool empty = false;
};

// A plane's single band: its geometry, four sample buffers, tiles and parameters.
struct Indeo4Band {
    std::uint32_t plane = 0;
    std::uint32_t width = 0, height = 0, pitch = 0, padded_height = 0;
    std::array<std::vector<std::int16_t>, 4> buffers;  // pitch x padded height once allocated
    std::vector<Indeo4Tile> tiles;
    BandParams params;
    CodeBookChoice own_block_choice;
    bool decoded = false;  // since the layout was planned
};

// What a band needs of its picture.
struct PictureFacts {
    std::uint32_t frame_kind = 0;
    bool quant_delta = false;
    const Indeo4CodeBook* macroblock_book = nullptr;
    CodeBookRef picture_block_book;
    const CodeBookSet* block_books = nullptr;  // the predefined set
    std::uint8_t current = 0, reference = 1;
};

inline constexpr std::size_t most_run_value_corrections = 61;

// The band header; the parameters are stored once it reaches its end.
Indeo4Status read_band_header(Indeo4Band& band, Indeo4Bits& bits, const PictureFacts& facts);
// The header and the tiles; a chroma band takes the luma band for its tiles and macroblocks.
Indeo4Status decode_indeo4_band(Indeo4Band& band, Indeo4Bits& bits, const PictureFacts& facts,
                                const Indeo4Band* luma);
// One tile from `tile_start` (bytes); moves it on by the tile's data size.
Indeo4Status decode_indeo4_tile(Indeo4Band& band, Indeo4Bits& bits, const PictureFacts& facts, Indeo4Tile& tile,
                                const std::vector<Indeo4Macroblock>* luma_macroblocks, unsigned luma_mb_size,
                                const RunValueMap& map, std::size_t& tile_start);

// The band's copy of a map with its corrections applied in order.
RunValueMap corrected_map(const RunValueMap& map, std::span<const std::pair<std::uint8_t, std::uint8_t>> corrections);
// A luma vector component for a band whose macroblocks are `shift` eighths smaller.
std::int32_t inherited_component(std::int32_t v, std::int32_t shift);
// A decoded value times step m, plus or minus the rounding term.
std::int32_t dequantised(std::int32_t value, std::int32_t m);

}  // namespace zelk::film::indeo4
