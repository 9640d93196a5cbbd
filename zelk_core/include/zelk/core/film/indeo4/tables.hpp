// The Indeo Video 4 decoder's fixed tables: the run/value maps, the scan orders, the
// quantisation base tables with their index, and the common picture sizes. Of the maps and of
// the 8x8 base tables the decoder holds only the entries it knows; every other entry is marked
// unknown, and a block that needs one cannot be decoded.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

namespace zelk::film::indeo4 {

// Each symbol's run and value, the entries known, and the end-of-block and escape symbols.
struct RunValueMap {
    std::array<std::uint8_t, 256> runs{};
    std::array<std::int8_t, 256> values{};
    std::bitset<256> known;
    std::uint8_t end_of_block = 0;
    std::uint8_t escape = 0;
};

inline constexpr std::size_t run_value_map_count = 9;
const RunValueMap& run_value_map(std::size_t number);  // 0-8

// The coefficient index in row order for each scan position; none for the custom number 15.
std::optional<std::span<const std::uint8_t>> scan_order(std::uint32_t number);

// Steps per coefficient in row order; a step of 0 is one the decoder does not hold.
struct QuantTable {
    std::span<const std::uint16_t> steps;
};
// The table the band's matrix number (0-21) names, for 8x8 or 4x4 blocks and intra or inter
// macroblocks; none for an 8x8-only matrix with 4x4 blocks.
std::optional<QuantTable> quant_table(std::uint32_t matrix, unsigned block_size, bool intra);
inline constexpr std::uint32_t quant_matrix_count = 22;
bool matrix_is_8x8_only(std::uint32_t matrix);

struct PictureSize {
    std::uint32_t width, height;
};
inline constexpr std::array<PictureSize, 7> common_picture_sizes{
    {{640, 480}, {320, 240}, {160, 120}, {704, 480}, {352, 240}, {352, 288}, {176, 144}}};

}  // namespace zelk::film::indeo4
