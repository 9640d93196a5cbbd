// The code tables of MPEG-1 video (ISO/IEC 11172-2 Annex B, the DC size tables with the longer
// codes of ISO/IEC 13818-2), each code standing for its position in its list; the DCT
// coefficients' runs and levels, the zigzag scan and the default intra quantiser matrix.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "zelk/core/film/mpeg_bits.hpp"

namespace zelk::film {

enum class Mpeg1Code : std::uint8_t {
    dc_size_luma,       // sizes 0-11
    dc_size_chroma,     // sizes 0-11
    dct_coefficient,    // runs and levels, then escape and end of block
    address_increment,  // increments 1-33, escape, stuffing, the zeros before a start code
    block_pattern,      // patterns 0-63
    motion_magnitude,   // 0-16, the sign bit not included
    p_macroblock_type,
    b_macroblock_type,
};
inline constexpr std::size_t mpeg1_code_lists = 8;

// The list in its order, and the width of its first-level lookup.
std::vector<VlcCode> mpeg1_code_list(Mpeg1Code which);
unsigned mpeg1_code_width(Mpeg1Code which);

// Values of the DCT coefficient table past its runs and levels.
inline constexpr int dct_run_levels = 111;
inline constexpr int dct_escape = 111;
inline constexpr int dct_end_of_block = 112;

// Values of the macroblock address increment table past the increments 1-33.
inline constexpr int address_escape = 33;
inline constexpr int address_stuffing = 34;
inline constexpr int address_zeros = 35;

// The macroblock kinds that a type code stands for.
struct MacroblockKind {
    bool quantiser = false, forward = false, backward = false, pattern = false, intra = false;
};

struct Mpeg1Tables {
    VlcTable dc_size_luma, dc_size_chroma, dct_coefficient, address_increment, block_pattern,
        motion_magnitude, p_macroblock_type, b_macroblock_type;
    std::array<std::uint8_t, dct_run_levels> dct_run{}, dct_level{};
    std::array<MacroblockKind, 7> p_kinds{};
    std::array<MacroblockKind, 11> b_kinds{};
};

Mpeg1Tables build_mpeg1_tables();

// Raster index of each scan position.
extern const std::array<std::uint8_t, 64> mpeg1_zigzag;
// Raster order.
extern const std::array<std::uint16_t, 64> mpeg1_default_intra_matrix;

}  // namespace zelk::film
