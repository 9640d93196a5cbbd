// MPEG-1 video below the macroblock: a block's coefficients read and dequantised, the integer
// inverse DCT written into (or added onto) a picture plane, and a block's motion-compensated
// prediction at half-sample precision.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "zelk/base/error.hpp"
#include "zelk/core/film/mpeg1_tables.hpp"
#include "zelk/core/film/mpeg_bits.hpp"

namespace zelk::film {

using Mpeg1Block = std::array<std::int16_t, 64>;        // raster order
using QuantiserMatrix = std::array<std::uint16_t, 64>;  // raster order

// Reads the block's coefficients up to its end of block into the cleared block (an intra
// block's DC term already set), dequantised with the matrix and the quantiser value (twice
// the quantiser scale).
Status decode_block_coefficients(MpegBits& bits, const Mpeg1Tables& tables, Mpeg1Block& block,
                                 const QuantiserMatrix& matrix, int quantiser_value, bool intra);

// Transforms the block and writes it at the offset, rows `pitch` bytes apart: stored (clamped
// to 0-255), or added onto the prediction already there.
Status inverse_dct_block(Mpeg1Block& block, std::span<std::uint8_t> plane, std::size_t offset,
                         std::size_t pitch, bool add);

struct BlockPrediction {
    std::size_t size = 16;  // 16 (luma) or 8 (chroma)
    bool half_x = false, half_y = false;
    bool average = false;  // averaged into what the target holds (a second direction)
};

// Predicts the block at the target offset from the reference at the source offset (both planes
// of one pitch).
Status predict_block(std::span<std::uint8_t> target, std::size_t target_offset,
                     std::span<const std::uint8_t> reference, std::size_t source_offset, std::size_t pitch,
                     const BlockPrediction& how);

}  // namespace zelk::film
