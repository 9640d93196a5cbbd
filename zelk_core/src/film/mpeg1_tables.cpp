/*
 * Holds the MPEG-1 variable-length codes as readable bit strings and turns them into the lookup
 * tables the decoder reads with. A code's position in its list is the number its lookup yields, so
 * the order of rows carries meaning as much as the bits do. Building goes from text to code lists
 * and then to tables, each with its own lookup width. The values that belong to coefficient and
 * macroblock-type codes are copied into side arrays in the same row order. The zigzag scan and the
 * default intra matrix stand beside them as plain constants.
 */
#include "zelk/core/film/mpeg1_tables.hpp"

#include <string_view>

namespace zelk::film {
namespace {

// Codes are written as their bits, with blanks between groups of four for reading.
VlcCode mpeg1_code_of(std::string_view text) {
    // Bits gather at the low end and length counts them, leading zeros included: \"0010 1\" gives
    // bits 5 and length 5. The length is what tells \"01\" from \"001\", whose bits are both 1.
    VlcCode code;
    for (char c : text) {
        // Skips the blanks, which must not add to the length.
        if (c != '0' && c != '1') continue;
        code.bits = code.bits << 1 | static_cast<std::uint32_t>(c - '0');
        ++code.length;
    }
    return code;
}

// One run and level pair with its code. The row's index becomes the code's number, which later
// finds the run and level again.
struct Mpeg1DctRow {
    std::uint8_t run, level;
    std::string_view code;  // without its sign bit
};

// 11172-2 B.5c and B.5d, by run, then level.
constexpr Mpeg1DctRow mpeg1_dct_rows[dct_run_levels] = {
    {0, 1, "11"},
    {0, 2, "0100"},
    {0, 3, "0010 1"},
    {0, 4, "0000 110"},
    {0, 5, "0010 0110"},
    {0, 6, "0010 0001"},
    {0, 7, "0000 0010 10"},
    {0, 8, "0000 0001 1101"},
    {0, 9, "0000 0001 1000"},
    {0, 10, "0000 0001 0011"},
    {0, 11, "0000 0001 0000"},
    {0, 12, "0000 0000 1101 0"},
    {0, 13, "0000 0000 1100 1"},
    {0, 14, "0000 0000 1100 0"},
    {0, 15, "0000 0000 1011 1"},
    {0, 16, "0000 0000 0111 11"},
    {0, 17, "0000 0000 0111 10"},
    {0, 18, "0000 0000 0111 01"},
    {0, 19, "0000 0000 0111 00"},
    {0, 20, "0000 0000 0110 11"},
    {0, 21, "0000 0000 0110 10"},
    {0, 22, "0000 0000 0110 01"},
    {0, 23, "0000 0000 0110 00"},
    {0, 24, "0000 0000 0101 11"},
    {0, 25, "0000 0000 0101 10"},
    {0, 26, "0000 0000 0101 01"},
    {0, 27, "0000 0000 0101 00"},
    {0, 28, "0000 0000 0100 11"},
    {0, 29, "0000 0000 0100 10"},
    {0, 30, "0000 0000 0100 01"},
    {0, 31, "0000 0000 0100 00"},
    {0, 32, "0000 0000 0011 000"},
    {0, 33, "0000 0000 0010 111"},
    {0, 34, "0000 0000 0010 110"},
    {0, 35, "0000 0000 0010 101"},
    {0, 36, "0000 0000 0010 100"},
    {0, 37, "0000 0000 0010 011"},
    {0, 38, "0000 0000 0010 010"},
    {0, 39, "0000 0000 0010 001"},
    {0, 40, "0000 0000 0010 000"},
    {1, 1, "011"},
    {1, 2, "0001 10"},
    {1, 3, "0010 0101"},
    {1, 4, "0000 0011 00"},
    {1, 5, "0000 0001 1011"},
    {1, 6, "0000 0000 1011 0"},
    {1, 7, "0000 0000 1010 1"},
    {1, 8, "0000 0000 0011 111"},
    {1, 9, "0000 0000 0011 110"},
    {1, 10, "0000 0000 0011 101"},
    {1, 11, "0000 0000 0011 100"},
    {1, 12, "0000 0000 0011 011"},
    {1, 13, "0000 0000 0011 010"},
    {1, 14, "0000 0000 0011 001"},
    {1, 15, "0000 0000 0001 0011"},
    {1, 16, "0000 0000 0001 0010"},
    {1, 17, "0000 0000 0001 0001"},
    {1, 18, "0000 0000 0001 0000"},
    {2, 1, "0101"},
    {2, 2, "0000 100"},
    {2, 3, "0000 0010 11"},
    {2, 4, "0000 0001 0100"},
    {2, 5, "0000 0000 1010 0"},
    {3, 1, "0011 1"},
    {3, 2, "0010 0100"},
    {3, 3, "0000 0001 1100"},
    {3, 4, "0000 0000 1001 1"},
    {4, 1, "0011 0"},
    {4, 2, "0000 0011 11"},
    {4, 3, "0000 0001 0010"},
    {5, 1, "0001 11"},
    {5, 2, "0000 0010 01"},
    {5, 3, "0000 0000 1001 0"},
    {6, 1, "0001 01"},
    {6, 2, "0000 0001 1110"},
    {6, 3, "0000 0000 0001 0100"},
    {7, 1, "0001 00"},
    {7, 2, "0000 0001 0101"},
    {8, 1, "0000 111"},
    {8, 2, "0000 0001 0001"},
    {9, 1, "0000 101"},
    {9, 2, "0000 0000 1000 1"},
    {10, 1, "0010 0111"},
    {10, 2, "0000 0000 1000 0"},
    {11, 1, "0010 0011"},
    {11, 2, "0000 0000 0001 1010"},
    {12, 1, "0010 0010"},
    {12, 2, "0000 0000 0001 1001"},
    {13, 1, "0010 0000"},
    {13, 2, "0000 0000 0001 1000"},
    {14, 1, "0000 0011 10"},
    {14, 2, "0000 0000 0001 0111"},
    {15, 1, "0000 0011 01"},
    {15, 2, "0000 0000 0001 0110"},
    {16, 1, "0000 0010 00"},
    {16, 2, "0000 0000 0001 0101"},
    {17, 1, "0000 0001 1111"},
    {18, 1, "0000 0001 1010"},
    {19, 1, "0000 0001 1001"},
    {20, 1, "0000 0001 0111"},
    {21, 1, "0000 0001 0110"},
    {22, 1, "0000 0000 1111 1"},
    {23, 1, "0000 0000 1111 0"},
    {24, 1, "0000 0000 1110 1"},
    {25, 1, "0000 0000 1110 0"},
    {26, 1, "0000 0000 1101 1"},
    {27, 1, "0000 0000 0001 1111"},
    {28, 1, "0000 0000 0001 1110"},
    {29, 1, "0000 0000 0001 1101"},
    {30, 1, "0000 0000 0001 1100"},
    {31, 1, "0000 0000 0001 1011"},
};

// 11172-2 B.5a and B.5b, sizes 0-11.
constexpr std::string_view dc_luma_codes[] = {
    "100",    "00",      "01",       "101",       "110",         "1110",
    "1111 0", "1111 10", "1111 110", "1111 1110", "1111 1111 0", "1111 1111 1",
};
// The index is the DC size, as in the luma list, but the bits differ: \"00\" is size 0 here and
// size 1 for luma. The two lists therefore need tables of their own.
constexpr std::string_view dc_chroma_codes[] = {
    "00",      "01",       "10",        "110",         "1110",         "1111 0",
    "1111 10", "1111 110", "1111 1110", "1111 1111 0", "1111 1111 10", "1111 1111 11",
};

// 11172-2 B.1: increments 1-33, escape, stuffing, and the zeros that begin a start code.
constexpr std::string_view address_codes[] = {
    "1",
    "011",
    "010",
    "0011",
    "0010",
    "0001 1",
    "0001 0",
    "0000 111",
    "0000 110",
    "0000 1011",
    "0000 1010",
    "0000 1001",
    "0000 1000",
    "0000 0111",
    "0000 0110",
    "0000 0101 11",
    "0000 0101 10",
    "0000 0101 01",
    "0000 0101 00",
    "0000 0100 11",
    "0000 0100 10",
    "0000 0100 011",
    "0000 0100 010",
    "0000 0100 001",
    "0000 0100 000",
    "0000 0011 111",
    "0000 0011 110",
    "0000 0011 101",
    "0000 0011 100",
    "0000 0011 011",
    "0000 0011 010",
    "0000 0011 001",
    "0000 0011 000",
    "0000 0001 000",
    "0000 0001 111",
    "0000 0000",
};

// 11172-2 B.3, patterns 0-63.
constexpr std::string_view pattern_codes[] = {
    "0000 0000 1", "0101 1",    "0100 1",    "0011 01",     "1101",        "0010 111",    "0010 011",
    "0001 1111",   "1100",      "0010 110",  "0010 010",    "0001 1110",   "1001 1",      "0001 1011",
    "0001 0111",   "0001 0011", "1011",      "0010 101",    "0010 001",    "0001 1101",   "1000 1",
    "0001 1001",   "0001 0101", "0001 0001", "0011 11",     "0000 1111",   "0000 1101",   "0000 0001 1",
    "0111 1",      "0000 1011", "0000 0111", "0000 0011 1", "1010",        "0010 100",    "0010 000",
    "0001 1100",   "0011 10",   "0000 1110", "0000 1100",   "0000 0001 0", "1000 0",      "0001 1000",
    "0001 0100",   "0001 0000", "0111 0",    "0000 1010",   "0000 0110",   "0000 0011 0", "1001 0",
    "0001 1010",   "0001 0110", "0001 0010", "0110 1",      "0000 1001",   "0000 0101",   "0000 0010 1",
    "0110 0",      "0000 1000", "0000 0100", "0000 0010 0", "111",         "0101 0",      "0100 0",
    "0011 00",
};

// 11172-2 B.4, magnitudes 0-16 without the sign bit.
constexpr std::string_view motion_codes[] = {
    "1",
    "01",
    "001",
    "0001",
    "0000 11",
    "0000 101",
    "0000 100",
    "0000 011",
    "0000 0101 1",
    "0000 0101 0",
    "0000 0100 1",
    "0000 0100 01",
    "0000 0100 00",
    "0000 0011 11",
    "0000 0011 10",
    "0000 0011 01",
    "0000 0011 00",
};

// Ties a macroblock type's code to its flags in one row, so the two cannot drift apart. P and B
// pictures have separate lists because the same bits can mean different things: \"0010\" is a
// forward type in B, whereas in P \"001\" is already complete.
struct Mpeg1TypeRow {
    std::string_view code;
    MacroblockKind kind;  // quantiser, forward, backward, pattern, intra
};

// 11172-2 B.2b.
constexpr Mpeg1TypeRow mpeg1_p_type_rows[] = {
    {"0001 1", {false, false, false, false, true}}, {"01", {false, false, false, true, false}},
    {"001", {false, true, false, false, false}},    {"1", {false, true, false, true, false}},
    {"0000 01", {true, false, false, false, true}}, {"0000 1", {true, false, false, true, false}},
    {"0001 0", {true, true, false, true, false}},
};

// 11172-2 B.2c.
constexpr Mpeg1TypeRow mpeg1_b_type_rows[] = {
    {"0001 1", {false, false, false, false, true}}, {"010", {false, false, true, false, false}},
    {"011", {false, false, true, true, false}},     {"0010", {false, true, false, false, false}},
    {"0011", {false, true, false, true, false}},    {"10", {false, true, true, false, false}},
    {"11", {false, true, true, true, false}},       {"0000 01", {true, false, false, false, true}},
    {"0000 10", {true, false, true, true, false}},  {"0000 11", {true, true, false, true, false}},
    {"0001 0", {true, true, true, true, false}},
};

// Takes the array by reference so that its length comes from the type, and keeps its order, since
// positions are the code numbers.
template <std::size_t N>
std::vector<VlcCode> mpeg1_codes_of(const std::string_view (&texts)[N]) {
    std::vector<VlcCode> codes;
    for (std::string_view text : texts) codes.push_back(mpeg1_code_of(text));
    return codes;
}

// Takes only the codes from the rows. build_mpeg1_tables copies the flags separately, by the same
// index.
template <std::size_t N>
std::vector<VlcCode> mpeg1_type_codes_of(const Mpeg1TypeRow (&rows)[N]) {
    std::vector<VlcCode> codes;
    for (const Mpeg1TypeRow& row : rows) codes.push_back(mpeg1_code_of(row.code));
    return codes;
}

}  // namespace

// Entry n is the raster position, 8 * row + column, of the nth coefficient in scan order: entry 3
// is 16, which is row 2, column 0. The scan moves from low to high frequencies along the
// diagonals.
const std::array<std::uint8_t, 64> mpeg1_zigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// In raster order, not scan order, with steps growing toward the high frequencies. The first
// entry, 8, is the factor that scales intra DC values.
const std::array<std::uint16_t, 64> mpeg1_default_intra_matrix = {
    8,  16, 19, 22, 26, 27, 29, 34,  //
    16, 16, 22, 24, 27, 29, 34, 37,  //
    19, 22, 26, 27, 29, 34, 34, 38,  //
    22, 22, 26, 27, 29, 34, 37, 40,  //
    22, 26, 27, 29, 32, 35, 40, 48,  //
    26, 27, 29, 32, 35, 40, 48, 58,  //
    26, 27, 29, 34, 38, 46, 56, 69,  //
    27, 29, 35, 38, 46, 56, 69, 83,
};

// Gives the codes of one table in number order. Reordering a list changes what its decoded numbers
// mean to their readers.
std::vector<VlcCode> mpeg1_code_list(Mpeg1Code which) {
    switch (which) {
        case Mpeg1Code::dc_size_luma:
            return mpeg1_codes_of(dc_luma_codes);
        case Mpeg1Code::dc_size_chroma:
            return mpeg1_codes_of(dc_chroma_codes);
        // The run and level rows must come first, so that a number below dct_run_levels indexes
        // dct_run and dct_level directly.
        case Mpeg1Code::dct_coefficient: {
            std::vector<VlcCode> codes;
            for (const Mpeg1DctRow& row : mpeg1_dct_rows) codes.push_back(mpeg1_code_of(row.code));
            // Takes number dct_run_levels, the first one past the rows. It has no run or level of
            // its own in the side arrays.
            codes.push_back(mpeg1_code_of("0000 01"));  // escape
            // Takes number dct_run_levels + 1. The code \"10\" differs from \"11\", run 0 and
            // level 1, only in its second bit, so neither is a prefix of the other.
            codes.push_back(mpeg1_code_of("10"));       // end of block
            return codes;
        }
        // Numbers 0 to 32 stand for increments 1 to 33, then 33 is the escape, 34 stuffing and 35
        // the start-code zeros. The constants address_escape, address_stuffing and address_zeros
        // must agree with these places.
        case Mpeg1Code::address_increment:
            return mpeg1_codes_of(address_codes);
        // The number is the pattern itself, used as a bit mask without further mapping: \"111\" is
        // entry 60, binary 111100, which marks the four luma blocks.
        case Mpeg1Code::block_pattern:
            return mpeg1_codes_of(pattern_codes);
        // The number is the magnitude, 0 to 16. The sign and residual bits are not part of the
        // code and are read after it, unless the magnitude is 0.
        case Mpeg1Code::motion_magnitude:
            return mpeg1_codes_of(motion_codes);
        case Mpeg1Code::p_macroblock_type:
            return mpeg1_type_codes_of(mpeg1_p_type_rows);
        case Mpeg1Code::b_macroblock_type:
            return mpeg1_type_codes_of(mpeg1_b_type_rows);
    }
    // Reached only by a value that matches none of the cases, which gets an empty list.
    return {};
}

// The width handed to build_vlc_table along with the list. It is not always the longest code's
// length: coefficient codes run to 16 bits and address codes to 11, yet both use 9.
unsigned mpeg1_code_width(Mpeg1Code which) {
    switch (which) {
        case Mpeg1Code::motion_magnitude:
            // Spans magnitudes 0 to 7 in full, whose codes have at most 7 bits; larger magnitudes
            // have codes of 9 or 10 bits.
            return 8;
        case Mpeg1Code::p_macroblock_type:
        case Mpeg1Code::b_macroblock_type:
            // The longest type code in either list has 6 bits, so the width covers them all.
            return 6;
        default:
            // Covers all the luma DC size and block pattern codes, while the longest chroma DC
            // size codes have 10 bits.
            return 9;
    }
}

// Builds the full set from the constants above and returns it by value. It takes no input, so
// repeated calls give equal tables.
Mpeg1Tables build_mpeg1_tables() {
    // Passes the same enumerator to both lookups, so a list is not paired with another table's
    // width.
    auto table = [](Mpeg1Code which) {
        return build_vlc_table(mpeg1_code_list(which), mpeg1_code_width(which));
    };
    Mpeg1Tables tables;
    tables.dc_size_luma = table(Mpeg1Code::dc_size_luma);
    tables.dc_size_chroma = table(Mpeg1Code::dc_size_chroma);
    tables.dct_coefficient = table(Mpeg1Code::dct_coefficient);
    tables.address_increment = table(Mpeg1Code::address_increment);
    tables.block_pattern = table(Mpeg1Code::block_pattern);
    tables.motion_magnitude = table(Mpeg1Code::motion_magnitude);
    tables.p_macroblock_type = table(Mpeg1Code::p_macroblock_type);
    tables.b_macroblock_type = table(Mpeg1Code::b_macroblock_type);
    // Uses the order in which mpeg1_code_list numbers the coefficient codes. Run 0 fills indices 0
    // to 39, so index 40 is run 1, level 1, with code \"011\".
    for (int i = 0; i < dct_run_levels; ++i) {
        tables.dct_run[i] = mpeg1_dct_rows[i].run;
        tables.dct_level[i] = mpeg1_dct_rows[i].level;
    }
    // The loops run over the destination arrays, so p_kinds and b_kinds must be no longer than
    // their row lists, and must match them in length for each decoded number to find its flags.
    for (std::size_t i = 0; i < tables.p_kinds.size(); ++i) tables.p_kinds[i] = mpeg1_p_type_rows[i].kind;
    for (std::size_t i = 0; i < tables.b_kinds.size(); ++i) tables.b_kinds[i] = mpeg1_b_type_rows[i].kind;
    return tables;
}

}  // namespace zelk::film
