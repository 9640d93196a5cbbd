// Indeo Video 4 block reconstruction: the one-dimensional Haar and slant kernels, the 13
// inverse transforms a band may choose with their DC-only forms, and motion compensation from
// the reference buffer with half-sample interpolation. Every shift is arithmetic; samples are
// 16 bits and wrap when stored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "zelk/core/film/indeo4/bits.hpp"

namespace zelk::film::indeo4 {

// 64 (8x8) or 16 (4x4) coefficients in row order and one flag bit a column holding a nonzero one.
struct CoefficientBlock {
    std::array<std::int32_t, 64> values{};
    std::uint8_t columns = 0;
};

// The kernels, in place on 8 or 4 values.
void haar8(std::int32_t* x);
void haar4(std::int32_t* x);
void slant8(std::int32_t* x);
void slant4(std::int32_t* x);

// The 13 transform numbers a band may choose: 0-6 on 8x8 blocks, 10, 11 and 13-16 on 4x4.
bool is_decoded_transform(std::uint32_t number);
unsigned transform_size(std::uint32_t number);
// Transforms whose intra blocks carry their DC as a difference from the running predictor.
bool is_dc_predicted(std::uint32_t number);

// Writes the block at `offset` in a buffer of rows `pitch` apart; the caller has checked that it
// fits. The transform number is one of the 13.
void inverse_transform(std::uint32_t number, const CoefficientBlock& block, std::span<std::int16_t> buffer,
                       std::size_t offset, std::size_t pitch);
// The DC-only form of an uncoded intra block with DC value `dc`.
void dc_only_transform(std::uint32_t number, std::int32_t dc, std::span<std::int16_t> buffer, std::size_t offset,
                       std::size_t pitch);
// Transforms 4 and 11.
void inverse_slant(const CoefficientBlock& block, std::span<std::int16_t> buffer, std::size_t offset,
                   std::size_t pitch, unsigned size);
// 8 rows of 8 values through the Haar row pass.
void inverse_haar8_rows(const std::int32_t* rows, std::span<std::int16_t> buffer, std::size_t offset,
                        std::size_t pitch);

// Where a block of size n moves from and to, in buffers of `pitch` by `padded_height` samples.
struct MotionBlock {
    std::int64_t offset = 0;  // the block's top-left sample in the current buffer
    std::int32_t mx = 0, my = 0;  // the whole-sample vector
    unsigned kind = 0;            // 0 whole, 1 half across, 2 half down, 3 both
    bool add = false;             // added to what is there instead of stored
    unsigned size = 8;
    std::size_t pitch = 0, padded_height = 0;
};
// The prediction from the reference buffer into the current one, or "a moved block out of the
// picture".
Indeo4Status motion_compensate_block(std::span<const std::int16_t> reference, std::span<std::int16_t> current,
                                     const MotionBlock& block);

}  // namespace zelk::film::indeo4
