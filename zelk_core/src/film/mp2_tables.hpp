// The tables of Layer II decoding: quantisation classes, the bit-allocation rows of each table,
// the dequantisation multipliers of grouped classes, the matrixing factors and the synthesis
// window (11172-3 B.2a to B.2d and B.3, 13818-3 B.1).
#pragma once

#include <array>
#include <cstdint>

#include "zelk/core/film/mp2_frames.hpp"

namespace zelk::film::mp2 {

struct QuantClass {
    std::uint32_t levels;
    std::uint32_t bits;  // the grouped code's bits, or each sample's
    bool grouped;
};
extern const std::array<QuantClass, 17> quant_classes;

// One sub-band's row: its allocation field's width and the class of each allocation value
// (value 0: not allocated; value v: classes[v - 1]).
struct AllocationRow {
    std::uint32_t bits;
    std::array<std::uint8_t, 15> classes;
};
// The row of sub-band `band` (below the table's sub-band count) of a table.
const AllocationRow& allocation_row(AllocationTable table, std::uint32_t band);

// round(2 / L x 2^(-r/3) x 2^24) for the grouped classes of 3, 5 and 9 levels, r = 0 to 2.
std::int32_t grouped_multiplier(std::uint32_t levels, std::uint32_t r);

// 1 / (2 cos((2i + 1) pi / 2n)) as (round(f x 2^k), k) for n = 32, 16, 8, 4, 2.
struct DctFactor {
    std::int32_t value;
    std::uint32_t bits;
};
const DctFactor* dct_factors(std::uint32_t n);

// The synthesis window D[0..256] times 65536; the rest mirrors it.
extern const std::array<std::int32_t, 257> window_head;

}  // namespace zelk::film::mp2
