/*
 * Supplies the constants that block decoding looks up: what a symbol stands for, where a
 * coefficient goes and by how much it is scaled. Some maps and 8x8 step tables are held in part.
 * The gaps are marked, by a clear bit in known or by a step of 0, and the tile decoder answers
 * them with an unsupported status instead of computing with them. The maps and 8x8 steps are built
 * on first use and then shared unchanged by all callers.
 */
#include "zelk/core/film/indeo4/tables.hpp"

#include <initializer_list>

namespace zelk::film::indeo4 {
namespace {

// Entry i of runs and entry i of values describe symbol i, so the two lists must be equally long.
// In map 0, symbol 3 means a run of 1 and the value 2. The zeros at symbols 2 and 5 merely fill
// the places of its escape and end-of-block symbols.
struct MapStart {
    std::uint8_t end_of_block, escape;
    std::initializer_list<std::uint8_t> runs;
    std::initializer_list<std::int8_t> values;
};

// What the decoder knows of the nine maps: their end-of-block and escape symbols, and the first
// twelve entries of maps 0 and 1.
const MapStart map_starts[run_value_map_count] = {
    {5, 2, {1, 1, 0, 1, 1, 0, 1, 1, 2, 2, 1, 1}, {1, -1, 0, 2, -2, 0, 3, -3, 1, -1, 4, -4}},
    {0, 38, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6}, {0, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1}},
    {2, 11, {}, {}},
    {0, 35, {}, {}},
    {0, 34, {}, {}},
    {2, 33, {}, {}},
    {2, 13, {}, {}},
    {2, 38, {}, {}},
    {4, 11, {}, {}},
};

std::array<RunValueMap, run_value_map_count> make_maps() {
    std::array<RunValueMap, run_value_map_count> maps;
    for (std::size_t m = 0; m < maps.size(); ++m) {
        RunValueMap& map = maps[m];
        map.end_of_block = map_starts[m].end_of_block;
        map.escape = map_starts[m].escape;
        std::size_t i = 0;
        for (std::uint8_t run : map_starts[m].runs) map.runs[i++] = run;
        // Starts over so that value i joins run i.
        i = 0;
        for (std::int8_t value : map_starts[m].values) {
            map.values[i] = value;
            // The values loop alone sets known. It also sets it for the filler entries, which does
            // no harm because the block reader tests for end of block and escape before it looks
            // here. Maps with empty lists can still decode escaped coefficients.
            map.known.set(i++);
        }
    }
    return maps;
}

// Entry i is the place, row * 8 + column, of the i-th coefficient in stream order: entry 2 is 8,
// which is row 1, column 0.
constexpr std::uint8_t zigzag8[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                      12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                      35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                      58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
constexpr std::uint8_t pairs8[64] = {0,  8,  1,  9,  16, 24, 2,  3,  17, 25, 10, 11, 32, 40, 48, 56,
                                     4,  5,  6,  7,  33, 41, 49, 57, 18, 19, 26, 27, 12, 13, 14, 15,
                                     34, 35, 43, 42, 50, 51, 59, 58, 20, 21, 22, 23, 31, 30, 29, 28,
                                     36, 37, 38, 39, 47, 46, 45, 44, 52, 53, 54, 55, 63, 62, 61, 60};
// The 4x4 orders count places in rows of four, so here 4 is row 1, column 0.
constexpr std::uint8_t zigzag4[16] = {0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15};
constexpr std::uint8_t pairs4[16] = {0, 1, 4, 5, 8, 12, 2, 3, 9, 13, 6, 7, 10, 11, 14, 15};

// Rows are the identity. For columns with N = 8, i = 1 gives 8, one row down, and i = 8 gives 1,
// the top of the second column.
template <std::size_t N, bool Columns>
constexpr std::array<std::uint8_t, N * N> straight_scan() {
    std::array<std::uint8_t, N * N> order{};
    for (std::size_t i = 0; i < N * N; ++i)
        order[i] = static_cast<std::uint8_t>(Columns ? (i % N) * N + i / N : i);
    return order;
}
constexpr auto rows8 = straight_scan<8, false>();
constexpr auto columns8 = straight_scan<8, true>();
constexpr auto rows4 = straight_scan<4, false>();
constexpr auto columns4 = straight_scan<4, true>();

// Takes a matrix number to its step table; several matrices share one. Entries above 4 exist for
// the 8x8 tables alone, at matrices 9, 12, 13 and 14.
constexpr std::uint8_t quant_index[quant_matrix_count] = {0, 1, 0, 2, 1, 3, 0, 4, 1, 5, 0,
                                                          1, 6, 7, 8, 0, 1, 2, 2, 3, 3, 4};

using Table4 = std::array<std::uint16_t, 16>;
// Steps in row order, in units of 1/512 of the quantiser: a step of 257 at quantiser 12 scales by
// (257 * 12) >> 9 = 6.
constexpr Table4 intra4[5] = {
    {22, 214, 257, 299, 214, 257, 299, 342, 257, 299, 342, 427, 299, 342, 427, 513},
    {129, 1025, 1451, 1451, 1025, 1025, 1451, 1451, 1451, 1451, 2049, 2049, 1451, 1451, 2049, 2049},
    {43, 171, 171, 171, 43, 171, 171, 171, 43, 171, 171, 171, 43, 171, 171, 171},
    {43, 43, 43, 43, 171, 171, 171, 171, 171, 171, 171, 171, 171, 171, 171, 171},
    {43, 43, 43, 43, 43, 43, 43, 43, 43, 43, 43, 43, 43, 43, 43, 43},
};
constexpr Table4 inter4[5] = {
    {107, 214, 257, 299, 214, 257, 299, 299, 257, 299, 299, 342, 299, 299, 342, 342},
    {513, 1025, 1238, 1238, 1025, 1025, 1238, 1238, 1238, 1238, 1451, 1451, 1238, 1238, 1451, 1451},
    intra4[2],
    intra4[3],
    intra4[4],
};

// The 8x8 steps the decoder holds: the first rows of intra tables 0 and 7 and of inter table
// 0, and inter table 6 whole; 0 elsewhere.
using Table8 = std::array<std::uint16_t, 64>;
// The empty braces matter: they set all steps to 0, the mark for a step that is not held.
struct Tables8 {
    std::array<Table8, 9> intra{}, inter{};
};
Tables8 make_tables8() {
    Tables8 t;
    const std::uint16_t intra0[8] = {43, 342, 385, 470, 555, 555, 598, 726};
    const std::uint16_t intra7[8] = {22, 171, 214, 257, 257, 299, 299, 342};
    const std::uint16_t inter0[8] = {427, 427, 470, 427, 427, 427, 470, 470};
    // Indices 0 to 7 are the top row, so a coefficient in a lower row of these tables meets a step
    // of 0.
    for (std::size_t i = 0; i < 8; ++i) {
        t.intra[0][i] = intra0[i];
        t.intra[7][i] = intra7[i];
        t.inter[0][i] = inter0[i];
    }
    t.inter[6].fill(1707);
    return t;
}

}  // namespace

// The reference stays valid for the rest of the program. A number outside the maps makes at()
// throw.
const RunValueMap& run_value_map(std::size_t number) {
    static const std::array<RunValueMap, run_value_map_count> maps = make_maps();
    return maps.at(number);
}

// The spans view constants, so they may be kept. Their length, 64 or 16, tells which block size
// the order suits, and decode_blocks compares it with the band's.
std::optional<std::span<const std::uint8_t>> scan_order(std::uint32_t number) {
    switch (number) {
        case 0: case 4: return std::span<const std::uint8_t>(zigzag8);
        case 1: return std::span<const std::uint8_t>(pairs8);
        case 2: case 10: case 11: case 12: case 13: case 14: return std::span<const std::uint8_t>(rows8);
        case 3: return std::span<const std::uint8_t>(columns8);
        case 5: case 9: return std::span<const std::uint8_t>(zigzag4);
        case 6: return std::span<const std::uint8_t>(pairs4);
        case 7: return std::span<const std::uint8_t>(columns4);
        case 8: return std::span<const std::uint8_t>(rows4);
        default: return std::nullopt;
    }
}

// These are the matrices whose quant_index entry lies beyond the five 4x4 tables. A change to
// quant_index must be matched here.
bool matrix_is_8x8_only(std::uint32_t matrix) {
    return matrix == 9 || matrix == 12 || matrix == 13 || matrix == 14;
}

std::optional<QuantTable> quant_table(std::uint32_t matrix, unsigned block_size, bool intra) {
    static const Tables8 tables8 = make_tables8();
    // Tested before the number is used as an index.
    if (matrix >= quant_matrix_count) return std::nullopt;
    const std::uint8_t table = quant_index[matrix];
    // Returns before the 8x8-only test, which concerns the 4x4 tables. Block sizes other than 8
    // are treated as 4.
    if (block_size == 8) return QuantTable{intra ? tables8.intra[table] : tables8.inter[table]};
    if (matrix_is_8x8_only(matrix)) return std::nullopt;
    return QuantTable{intra ? intra4[table] : inter4[table]};
}

}  // namespace zelk::film::indeo4
