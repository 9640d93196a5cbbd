/*
 * Holds the constant tables of Layer II decoding and the small lookups over them. A sub-band's
 * allocation value is turned into a quantisation class in two steps: allocation_row finds the row
 * for a table and band, and the row's entry is an index into quant_classes. The arithmetic tables
 * serve dequantisation, the matrixing transform and the synthesis window, and their scales must
 * agree with the shifts in the code that uses them.
 */
#include "mp2_tables.hpp"

namespace zelk::film::mp2 {

// Rows refer to these entries by index, so their order is fixed. A grouped class packs three
// samples into one code: 3, 5 and 9 levels need 27, 125 and 729 combinations, which fit 5, 7 and
// 10 bits. An ungrouped class has 2^bits - 1 levels.
const std::array<QuantClass, 17> quant_classes{{
    {3, 5, true},      {5, 7, true},      {7, 3, false},     {9, 10, true},     {15, 4, false},
    {31, 5, false},    {63, 6, false},    {127, 7, false},   {255, 8, false},   {511, 9, false},
    {1023, 10, false}, {2047, 11, false}, {4095, 12, false}, {8191, 13, false}, {16383, 14, false},
    {32767, 15, false}, {65535, 16, false},
}};

namespace {

// The distinct sub-band rows of the five tables.
constexpr AllocationRow row_wide_low{4, {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
// A field of b bits uses the first 2^b - 1 entries; the others stay zero and are not reached. Here
// value 15 selects class 16, with 65535 levels, and value 1 selects class 0, with 3.
constexpr AllocationRow row_wide_mid{4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}};
constexpr AllocationRow row_wide_high{3, {0, 1, 2, 3, 4, 5, 16}};
constexpr AllocationRow row_wide_top{2, {0, 1, 16}};
constexpr AllocationRow row_narrow_low{4, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
constexpr AllocationRow row_narrow_high{3, {0, 1, 3, 4, 5, 6, 7}};
constexpr AllocationRow row_low_rate_low{4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}};
constexpr AllocationRow row_low_rate_top{2, {0, 1, 3}};

// The sub-band where each row of a table begins, its rows in order.
struct RowSpan {
    // Spans must be in rising order of first_band, as the lookup keeps the last one that fits.
    // Unused places hold a null row.
    std::uint32_t first_band;
    const AllocationRow* row;
};
constexpr std::array<RowSpan, 4> spans_b2a{{{0, &row_wide_low}, {3, &row_wide_mid}, {11, &row_wide_high},
                                            {23, &row_wide_top}}};
constexpr std::array<RowSpan, 4> spans_b2c{{{0, &row_narrow_low}, {2, &row_narrow_high},
                                            {99, nullptr}, {99, nullptr}}};
constexpr std::array<RowSpan, 4> spans_b1{{{0, &row_low_rate_low}, {4, &row_narrow_high},
                                           {11, &row_low_rate_top}, {99, nullptr}}};

}  // namespace

// Tables b2a and b2b share their rows, as do b2c and b2d; the pairs differ in how many sub-bands
// they cover, which is not checked here. For b2a and band 12, the spans at 0, 3 and 11 all fit and
// the last wins, giving row_wide_high. The reference is to static data and stays valid.
const AllocationRow& allocation_row(AllocationTable table, std::uint32_t band) {
    const std::array<RowSpan, 4>& spans = table == AllocationTable::b1                              ? spans_b1
                                          : table == AllocationTable::b2a || table == AllocationTable::b2b ? spans_b2a
                                                                                                    : spans_b2c;
    const AllocationRow* row = spans[0].row;
    for (const RowSpan& span : spans)
        if (span.row != nullptr && band >= span.first_band) row = span.row;
    return *row;
}

std::int32_t grouped_multiplier(std::uint32_t levels, std::uint32_t r) {
    constexpr std::array<std::array<std::int32_t, 3>, 3> multipliers{{
        {11184811, 8877390, 7045989},
        {6710886, 5326434, 4227594},
        {3728270, 2959130, 2348663},
    }};
    // A level count other than 3 or 5 is taken as 9, and r must be below 3. For 3 levels and r =
    // 0, 2 / 3 x 2^24 rounds to 11184811.
    return multipliers[levels == 3 ? 0 : levels == 5 ? 1 : 2][r];
}

namespace {

// The sets for 32, 16, 8, 4 and 2 lie end to end, 16 + 8 + 4 + 2 + 1 = 31 entries. The exponent
// varies so that each value lies between 2^30 and 2^31 and keeps full precision: the last factor
// for n = 32 is about 10.19, so it is stored with 27 fraction bits.
constexpr std::array<DctFactor, 31> all_dct_factors{{
    // n = 32
    {1075036753, 31}, {1085490621, 31}, {1106914669, 31}, {1140405281, 31}, {1187781572, 31},
    {1251843312, 31}, {1336817425, 31}, {1449139879, 31}, {1598879467, 31}, {1802489638, 31},
    {2088574387, 31}, {1255676567, 30}, {1593609622, 30}, {1104762768, 29}, {1829445839, 29},
    {1367679739, 27},
    // n = 16
    {1078937202, 31}, {1122057232, 31}, {1217503044, 31}, {1389039203, 31}, {1692549166, 31},
    {1138893993, 30}, {1849463489, 30}, {1369329156, 28},
    // n = 8
    {1094777670, 31}, {1291378312, 31}, {1932684223, 31}, {1375954754, 29},
    // n = 4
    {1162209775, 31}, {1402911301, 30},
    // n = 2
    {1518500250, 31},
}};

}  // namespace

// The offsets are the running totals of the set sizes, so they must change with the array. A size
// not named here gets the factor for n = 2.
const DctFactor* dct_factors(std::uint32_t n) {
    switch (n) {
    case 32: return &all_dct_factors[0];
    case 16: return &all_dct_factors[16];
    case 8: return &all_dct_factors[24];
    case 4: return &all_dct_factors[28];
    default: return &all_dct_factors[30];
    }
}

// The sign jumps at multiples of 64 (-208 to 213 at index 64) belong to the table, and the
// mirroring in synthesis_window relies on them. Index 256 is the centre and the peak, 75038 /
// 65536 or about 1.145.
const std::array<std::int32_t, 257> window_head{{
    0,      -1,     -1,     -1,     -1,     -1,     -1,     -2,     -2,     -2,     -2,     -3,
    -3,     -4,     -4,     -5,     -5,     -6,     -7,     -7,     -8,     -9,     -10,    -11,
    -13,    -14,    -16,    -17,    -19,    -21,    -24,    -26,    -29,    -31,    -35,    -38,
    -41,    -45,    -49,    -53,    -58,    -63,    -68,    -73,    -79,    -85,    -91,    -97,
    -104,   -111,   -117,   -125,   -132,   -139,   -147,   -154,   -161,   -169,   -176,   -183,
    -190,   -196,   -202,   -208,   213,    218,    222,    225,    227,    228,    228,    227,
    224,    221,    215,    208,    200,    189,    177,    163,    146,    127,    106,    83,
    57,     29,     -2,     -36,    -72,    -111,   -153,   -197,   -244,   -294,   -347,   -401,
    -459,   -519,   -581,   -645,   -711,   -779,   -848,   -919,   -991,   -1064,  -1137,  -1210,
    -1283,  -1356,  -1428,  -1498,  -1567,  -1634,  -1698,  -1759,  -1817,  -1870,  -1919,  -1962,
    -2001,  -2032,  -2057,  -2075,  -2085,  -2087,  -2080,  -2063,  2037,   2000,   1952,   1893,
    1822,   1739,   1644,   1535,   1414,   1280,   1131,   970,    794,    605,    402,    185,
    -45,    -288,   -545,   -814,   -1095,  -1388,  -1692,  -2006,  -2330,  -2663,  -3004,  -3351,
    -3705,  -4063,  -4425,  -4788,  -5153,  -5517,  -5879,  -6237,  -6589,  -6935,  -7271,  -7597,
    -7910,  -8209,  -8491,  -8755,  -8998,  -9219,  -9416,  -9585,  -9727,  -9838,  -9916,  -9959,
    -9966,  -9935,  -9863,  -9750,  -9592,  -9389,  -9139,  -8840,  -8492,  -8092,  -7640,  -7134,
    6574,   5959,   5288,   4561,   3776,   2935,   2037,   1082,   70,     -998,   -2122,  -3300,
    -4533,  -5818,  -7154,  -8540,  -9975,  -11455, -12980, -14548, -16155, -17799, -19478, -21189,
    -22929, -24694, -26482, -28289, -30112, -31947, -33791, -35640, -37489, -39336, -41176, -43006,
    -44821, -46617, -48390, -50137, -51853, -53534, -55178, -56778, -58333, -59838, -61289, -62684,
    -64019, -65290, -66494, -67629, -68692, -69679, -70590, -71420, -72169, -72835, -73415, -73908,
    -74313, -74630, -74856, -74992, 75038,
}};

}  // namespace zelk::film::mp2
