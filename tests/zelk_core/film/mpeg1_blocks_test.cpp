/*
 * Checks the stages that turn an MPEG-1 block's bits into samples, one at a time: code tables, bit
 * reader, coefficient decoding with dequantisation, inverse transform and motion prediction.
 * Inputs are written bit by bit with MpegBitWriter or drawn from a seeded generator, so no film is
 * needed. The coefficient tests go through read_block, which hands back status, block and end
 * position together. The transform is held against reference_idct, a 64-bit rendering of the same
 * arithmetic that also tells when a block leaves the range in which the two can be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "zelk/core/film/mpeg1_blocks.hpp"
#include "zelk/test/mpeg_video_bits.hpp"

namespace zelk::film {
namespace {

using test::MpegBitWriter;

// A code's place in its list is the value read_vlc must return, so reordering a list changes what
// is decoded even when the set of codes stays the same.
TEST(MpegCodeTables, EachTableReadsBackEveryCodeOfItsList) {
    const Mpeg1Code lists[] = {Mpeg1Code::dc_size_luma,      Mpeg1Code::dc_size_chroma,
                               Mpeg1Code::dct_coefficient,   Mpeg1Code::address_increment,
                               Mpeg1Code::block_pattern,     Mpeg1Code::motion_magnitude,
                               Mpeg1Code::p_macroblock_type, Mpeg1Code::b_macroblock_type};
    // These counts stand in the order of the lists above. A list that gains or loses a code stops
    // the test before its table is used.
    const std::size_t sizes[] = {12, 12, 113, 36, 64, 17, 7, 11};
    for (std::size_t l = 0; l < mpeg1_code_lists; ++l) {
        const std::vector<VlcCode> codes = mpeg1_code_list(lists[l]);
        ASSERT_EQ(codes.size(), sizes[l]) << "list " << l;
        const VlcTable table = build_vlc_table(codes, mpeg1_code_width(lists[l]));
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // A table lookup peeks at more bits than a short code has. Zeros, ones and a mixed
            // byte after the code show that neither the value nor the position depends on what
            // follows.
            for (std::uint32_t tail : {0x00u, 0xFFu, 0x5Au}) {
                MpegBitWriter out;
                // The closing 32 ones keep a 32-bit peek at the code's start inside written data,
                // so the reader's zeros past the end play no part.
                out.put(codes[i].bits, codes[i].length).put(tail, 8).put(0xFFFFFFFF, 32);
                const auto bytes = out.finished();
                MpegBits bits(bytes);
                EXPECT_EQ(read_vlc(table, bits), std::optional<int>(static_cast<int>(i)))
                    << "list " << l << " code " << i;
                EXPECT_EQ(bits.position(), codes[i].length) << "list " << l << " code " << i;
            }
        }
    }
}

TEST(MpegCodeTables, AnInvalidCodeLeavesThePositionAtItsLevel) {
    // The first lookup takes 9 bits. A code that already fails there consumes nothing, hence
    // position 0 below.
    const VlcTable pattern = build_vlc_table(mpeg1_code_list(Mpeg1Code::block_pattern), 9);
    const std::vector<std::uint8_t> zeros(8, 0);  // 000000000 is no pattern code
    MpegBits bits(zeros);
    EXPECT_EQ(read_vlc(pattern, bits), std::nullopt);
    EXPECT_EQ(bits.position(), 0u);
    // The long DCT codes lie in second-level tables: 0000 0000 0000 is none of them.
    const VlcTable dct = build_vlc_table(mpeg1_code_list(Mpeg1Code::dct_coefficient), 9);
    // Nine zeros are a valid way into a second-level table, so they are consumed before the second
    // lookup fails. After a failed read the position is therefore not always the start of the bad
    // code.
    MpegBits long_bits(zeros);
    EXPECT_EQ(read_vlc(dct, long_bits), std::nullopt);
    EXPECT_EQ(long_bits.position(), 9u);
}

TEST(MpegBitReader, ReadsZerosPastTheEndWithoutFailing) {
    const std::vector<std::uint8_t> bytes = {0xA5, 0xFF, 0x01};
    // The reader gets two of the three bytes. If it looked past its span, the 0x01 would show up
    // in the peek below, which must be 5FF followed by zeros.
    MpegBits bits(std::span<const std::uint8_t>(bytes).subspan(0, 2));  // the 0x01 lies outside
    EXPECT_EQ(bits.take(4), 0xAu);
    EXPECT_EQ(bits.peek_bits32(), 0x5FF00000u);
    // 4 bits taken, 60 skipped and 32 more taken put the position at 96 of 16 bits. bits_left goes
    // negative, to -80, so a caller can find an overrun afterwards instead of checking before each
    // read.
    bits.skip(60);
    EXPECT_EQ(bits.take(32), 0u);
    EXPECT_EQ(bits.bits_left(), 16 - 96);
}

struct BlockRead {
    Status status;
    Mpeg1Block block{};
    std::uint64_t position = 0;
};

// Decodes one block from the start of the written bits, with the same weight at all 64 matrix
// places so that a result depends on level and quantiser alone. For an intra block the DC term is
// not in these bits: block[0] stays 0 and decoding starts at position 1. The quantiser_value of 2
// used by the callers is the q2 of their formulas.
BlockRead read_block(const MpegBitWriter& out, bool intra, int quantiser_value, std::uint16_t weight = 16) {
    // The tables are built on the first call and shared by the later ones; they are const, so the
    // cases cannot influence each other through them.
    static const Mpeg1Tables tables = build_mpeg1_tables();
    QuantiserMatrix matrix;
    matrix.fill(weight);
    const auto bytes = out.finished();
    MpegBits bits(bytes);
    BlockRead read;
    read.status = decode_block_coefficients(bits, tables, read.block, matrix, quantiser_value, intra);
    read.position = bits.position();
    return read;
}

TEST(MpegBlockCoefficients, EscapesFirstCodesAndDequantisation) {
    // (level x q2 x 16) >> 4 made odd: with q2 = 2 an intra level L gives 2L - 1.
    struct Case {
        const char* name;
        bool intra;
        std::string_view bits;
        int index;  // raster index of the one coefficient
        int value;
        std::uint64_t length;
    };
    // A run counts the zeros skipped in zigzag order. After the DC term run 3 reaches zigzag
    // position 4, raster index 9, while a non-intra block starts at position 0, so run 2 reaches
    // position 2, raster index 8. In the long escape 0x80 0x05 means 5 - 256 = -251. The bits 10
    // are level 1 as a non-intra block's first code and the end of the block anywhere later.
    // Non-intra level 1 gives (3 x 2 x 16) >> 5 = 3, and (3 - 1) | 1 keeps it at 3.
    const Case cases[] = {
        {"escape 0x80 0x05: level -251", true, "0000 01 000011 10000000 00000101 10", 9, -501,
         6 + 6 + 16 + 2},
        {"escape 0x00 0xC8: level 200", true, "0000 01 000011 00000000 11001000 10", 9, 399, 6 + 6 + 16 + 2},
        {"escape of a plain byte 0xFD: level -3", true, "0000 01 000000 11111101 10", 1, -5, 6 + 6 + 8 + 2},
        {"level 1 after the DC term", true, "11 0 10", 1, 1 * 2 - 1, 5},
        {"a non-intra block's own first code 11: level -1", false, "11 10", 0, -(((3 * 2 * 16 >> 5) - 1) | 1),
         4},
        {"a non-intra first code 10: level 1", false, "10 10", 0, ((3 * 2 * 16 >> 5) - 1) | 1, 4},
        {"a non-intra block read from its table: run 2", false, "0101 1 10", 8, -(((3 * 2 * 16 >> 5) - 1) | 1),
         7},
    };
    for (const Case& c : cases) {
        MpegBitWriter out;
        out.put(c.bits);
        const BlockRead read = read_block(out, c.intra, 2);
        ASSERT_TRUE(read.status) << c.name << ": " << read.status.error().text;
        EXPECT_EQ(read.block[static_cast<std::size_t>(c.index)], c.value) << c.name;
        // Together with the value check this proves that the coefficient went to one place only
        // and that the other 63 entries were left at zero.
        EXPECT_EQ(std::count(read.block.begin(), read.block.end(), 0), 63) << c.name;
        // The position must stand just behind the end-of-block code, because the next block's bits
        // follow without any alignment.
        EXPECT_EQ(read.position, c.length) << c.name;
    }
    // q2 2, an intra weight 16 and level 1 give ((1 x 2 x 16) >> 4 - 1) | 1 = 1.
    MpegBitWriter one;
    // The same writer serves both reads below, which differ only in the matrix weight, 16 and then
    // 1.
    one.put("11 0 10");
    EXPECT_EQ(read_block(one, true, 2).block[1], 1);
    // A product that shifts to 0 still becomes odd: -1 before the sign.
    EXPECT_EQ(read_block(one, true, 2, 1).block[1], -1);
}

TEST(MpegBlockCoefficients, RefusesWhatNoBlockHolds) {
    MpegBitWriter past;  // run 62 to position 63, then run 0 to position 64
    past.put("0000 01 111110 00000001").put("11 0").put("10");
    MpegBitWriter damaged;
    // Sixteen zeros match no coefficient code, so the block must be refused rather than ended
    // quietly.
    damaged.put("0000 0000 0000 0000");
    MpegBitWriter end_first;  // a non-intra block cannot end before its first coefficient
    end_first.put("0");
    struct Case {
        const MpegBitWriter* bits;
        bool intra;
        const char* message;
    };
    const Case cases[] = {
        {&past, true, "more than 64 coefficients in a block"},
        {&damaged, false, "a damaged coefficient"},
        {&end_first, false, "a damaged coefficient"},
    };
    for (const Case& c : cases) {
        const BlockRead read = read_block(*c.bits, c.intra, 2);
        // Nothing is asserted about the block's contents after a refusal, so callers should not
        // count on them.
        ASSERT_FALSE(read.status) << c.message;
        EXPECT_EQ(read.status.error().text, c.message);
    }
}

// The transform as its formula reads, in 64-bit integers: each output a sum over the inputs.
// False when a sum leaves the 32 bits the transform works in.
bool reference_idct(const Mpeg1Block& in, int out[64]) {
    // The subscripts follow the formula's own numbering from 1, which lets the rows of terms be
    // read directly against it.
    const std::int64_t w[8] = {0, 22725, 21407, 19266, 16383, 12873, 8867, 4520};
    // Coefficient of x[n] in a[i] (even n) or b[i] (odd n), i = 0..3.
    const std::int64_t terms[8][4] = {
        {w[4], w[4], w[4], w[4]},    {w[1], w[3], w[5], w[7]},   {w[2], w[6], -w[6], -w[2]},
        {w[3], -w[7], -w[1], -w[5]}, {w[4], -w[4], -w[4], w[4]}, {w[5], -w[1], w[7], w[3]},
        {w[6], -w[2], w[2], -w[6]},  {w[7], -w[5], w[3], -w[1]},
    };
    // Once a sum has overflowed, fits stays false for the whole block. The transform still runs to
    // its end, but the caller must then ignore out.
    bool fits = true;
    // One 8-point pass. Inputs with even n contribute equally to outputs i and 7 - i, those with
    // odd n contribute with opposite signs, so four pairs of sums a and b give all eight outputs.
    auto transform = [&](const std::int64_t x[8], std::int64_t rounding, int shift, std::int64_t y[8]) {
        for (int i = 0; i < 4; ++i) {
            std::int64_t a = rounding, b = 0;
            for (int n = 0; n < 8; n += 2) a += terms[n][i] * x[n];
            for (int n = 1; n < 8; n += 2) b += terms[n][i] * x[n];
            // The sums a and b and both of their combinations are tested, since a and b can each
            // fit in 32 bits while a + b does not.
            for (std::int64_t sum : {a, b, a + b, a - b})
                fits = fits && sum == static_cast<std::int32_t>(sum);
            y[i] = (a + b) >> shift;
            y[7 - i] = (a - b) >> shift;
        }
    };
    std::int64_t rows[64];
    for (int r = 0; r < 8; ++r) {
        std::int64_t x[8], y[8];
        bool ac = false;
        for (int n = 0; n < 8; ++n) {
            x[n] = in[static_cast<std::size_t>(8 * r + n)];
            ac = ac || (n > 0 && x[n] != 0);
        }
        // A row with only its first coefficient takes a shortcut whose result is not always that
        // of the full pass. For x[0] = 2047 the full pass gives (16383 x 2047 + 1024) >> 11 =
        // 16375, the shortcut 2047 x 8 = 16376. The reference must choose by the same condition or
        // the comparison would fail on such rows.
        if (ac) {
            transform(x, 1024, 11, y);
        } else {
            std::fill(y, y + 8, x[0] * 8);
        }
        // Row results are narrowed to 16 bits between the passes, so a value that does not fit
        // wraps here.
        for (int n = 0; n < 8; ++n) rows[8 * r + n] = static_cast<std::int16_t>(y[n]);
    }
    for (int c = 0; c < 8; ++c) {
        std::int64_t x[8], y[8];
        for (int n = 0; n < 8; ++n) x[n] = rows[8 * n + c];
        // The column pass rounds through its input: 32 x 16383 = 524256 is just under half of 1 <<
        // 20. That is why the rounding argument below is 0; adding another half there would round
        // twice.
        x[0] += 32;
        transform(x, 0, 20, y);
        for (int n = 0; n < 8; ++n) out[8 * n + c] = static_cast<int>(y[n]);
    }
    return fits;
}

TEST(MpegInverseDct, EqualsItsFormulaOnRandomBlocks) {
    // The seed fixes the generator's sequence, but the standard leaves the mapping of
    // uniform_int_distribution to the library, so the blocks may differ between platforms.
    std::mt19937 random(154);
    std::uniform_int_distribution<int> value(-2048, 2047), place(0, 63), count(1, 24), sample(0, 255);
    int compared = 0;
    for (int round = 0; round < 3000; ++round) {
        Mpeg1Block block{};
        // One round in seven holds a lone DC coefficient, which random places would seldom
        // produce. In the others a place may be drawn twice; the later value then replaces the
        // earlier one.
        const int coefficients = round % 7 == 0 ? 1 : count(random);
        for (int i = 0; i < coefficients; ++i)
            block[static_cast<std::size_t>(round % 7 == 0 ? 0 : place(random))] =
                static_cast<std::int16_t>(value(random));
        int expected[64];
        // Blocks whose sums leave 32 bits are passed over, since the reference does not describe
        // the result there. The count checked at the end keeps this from emptying the test.
        if (!reference_idct(block, expected)) continue;
        ++compared;
        // Odd rounds add the result to the samples already in the plane, even rounds replace them.
        const bool add = round % 2 == 1;
        // With offset 3 and pitch 20 the block covers columns 3 to 10, so mixing up pitch and
        // block width would show.
        std::vector<std::uint8_t> plane(8 * 20), before;
        for (auto& s : plane) s = static_cast<std::uint8_t>(sample(random));
        before = plane;
        Mpeg1Block work = block;
        ASSERT_TRUE(inverse_dct_block(work, plane, 3, 20, add));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const std::size_t at = 3 + static_cast<std::size_t>(y) * 20 + static_cast<std::size_t>(x);
                // Clamping comes after the addition. Clamping the transform's output first would
                // lose negative differences: 100 + (-20) must give 80, not 100.
                const int want = std::clamp(expected[8 * y + x] + (add ? before[at] : 0), 0, 255);
                ASSERT_EQ(plane[at], want) << "round " << round << " at " << x << ", " << y;
            }
    }
    EXPECT_GT(compared, 2000);
}

TEST(MpegInverseDct, ADcOnlyBlockGivesSixtyFourEqualSamples) {
    // A DC of 8 is one sample step. 333 x 8 comes to 333 and is clamped to 255, and -40 comes to
    // -5 and is clamped to 0, so both ends of the range are covered.
    for (int dc : {8, 1024, 333 * 8, -40}) {
        Mpeg1Block block{};
        block[0] = static_cast<std::int16_t>(dc);
        std::vector<std::uint8_t> plane(64);
        ASSERT_TRUE(inverse_dct_block(block, plane, 0, 8, false));
        EXPECT_EQ(std::count(plane.begin(), plane.end(), plane[0]), 64) << dc;
    }
    Mpeg1Block block{};
    block[0] = 1024;
    std::vector<std::uint8_t> plane(64);
    ASSERT_TRUE(inverse_dct_block(block, plane, 0, 8, false));
    EXPECT_EQ(plane[0], 128);
    // 63 samples, one fewer than an 8 x 8 block at pitch 8 needs: only the very last sample would
    // fall outside.
    std::vector<std::uint8_t> short_plane(7 * 8 + 7);
    const Status outside = inverse_dct_block(block, short_plane, 0, 8, false);
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.error().text, "a block outside the picture");
}

TEST(MpegBlockPrediction, HalfSamplesAverageTheirNeighbours) {
    // 10 11 / 12 14 repeated: every half-sample in both directions is (10 + 11 + 12 + 14 + 2) >> 2 = 12.
    std::vector<std::uint8_t> reference(9 * 9);
    for (std::size_t y = 0; y < 9; ++y)
        for (std::size_t x = 0; x < 9; ++x)
            reference[y * 9 + x] = static_cast<std::uint8_t>(y % 2 ? (x % 2 ? 14 : 12) : (x % 2 ? 11 : 10));
    struct Case {
        bool half_x, half_y, average;
        std::uint8_t first;  // the prediction at (0, 0)
    };
    const Case cases[] = {
        {true, true, false, 12},   {true, false, false, 11},  // (10 + 11 + 1) >> 1
        {false, true, false, 11},                             // (10 + 12 + 1) >> 1
        {false, false, false, 10}, {true, true, true, 56},    // (100 + 12 + 1) >> 1
    };
    for (const Case& c : cases) {
        // The target starts at 100, so the averaging case has something to average with and
        // untouched samples can be told from written ones.
        std::vector<std::uint8_t> target(9 * 9, 100);
        ASSERT_TRUE(predict_block(target, 0, reference, 0, 9, {8, c.half_x, c.half_y, c.average}));
        EXPECT_EQ(target[0], c.first);
        if (c.half_x && c.half_y && !c.average) {
            // Wherever a 2 x 2 square lies in this pattern it holds the same four values, so the
            // whole block must be 12 and nothing outside it may be.
            EXPECT_EQ(std::count(target.begin(), target.end(), 12), 64);
        }
        EXPECT_EQ(target[8], 100);  // the ninth column is not the block's
    }
    std::vector<std::uint8_t> target(9 * 9);
    // From offset 1 the last sample read is 1 + 8 x 9 + 8 = 81, while the plane ends at index 80.
    const Status outside = predict_block(target, 0, reference, 1, 9, {8, true, true, false});
    ASSERT_FALSE(outside);  // the ninth row's ninth sample lies past the plane
    EXPECT_EQ(outside.error().text, "a prediction reaching outside the picture");
    // Here the target is the plane that is too short: 11 + 7 x 9 + 7 = 81. Both planes need their
    // own bounds check, and the reference from offset 0 is within its own.
    EXPECT_FALSE(predict_block(target, 11, reference, 0, 9, {8, false, false, false}));
}

}  // namespace
}  // namespace zelk::film
