/*
 * Checks the Indeo 4 block transforms and motion compensation against a second, scalar model and
 * against hand-worked samples. kernel_transform computes a block on plain vectors, while
 * kernel_block_of packs the same coefficients for the decoder and kernel_decoded_block runs
 * inverse_transform and cuts the result out of a larger buffer. The random test compares both
 * paths, so a change to rounding or pass order has to be made on both sides. The motion test
 * probes the edges of a 16 by 16 picture.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "zelk/core/film/indeo4/transforms.hpp"

namespace zelk::film::indeo4 {
namespace {

using KernelSamples = std::vector<std::int32_t>;

// The kernels again, written apart from the decoder's, on vectors.
KernelSamples kernel_haar(const KernelSamples& x) {
    // Both sizes bring a lone x[0] down to a quarter: 8 becomes 4, then 2 in each output. The
    // 8-point form has a third step, so its first sum and difference stay unhalved. Each shift
    // rounds down on its own, so they can't be merged into one.
    if (x.size() == 4) {
        const int a = (x[0] + x[1]) >> 1, b = (x[0] - x[1]) >> 1;
        return {(a + x[2]) >> 1, (a - x[2]) >> 1, (b + x[3]) >> 1, (b - x[3]) >> 1};
    }
    const int a = x[0] + x[1], b = x[0] - x[1];
    const int p = (a + x[2]) >> 1, q = (a - x[2]) >> 1, r = (b + x[3]) >> 1, s = (b - x[3]) >> 1;
    return {(p + x[4]) >> 1, (p - x[4]) >> 1, (q + x[5]) >> 1, (q - x[5]) >> 1,
            (r + x[6]) >> 1, (r - x[6]) >> 1, (s + x[7]) >> 1, (s - x[7]) >> 1};
}

KernelSamples kernel_slant(const KernelSamples& x) {
    if (x.size() == 4) {
        const int a = x[1] + ((x[1] + 2 * x[3] + 2) >> 2);
        const int b = ((2 * x[1] - x[3] + 2) >> 2) - x[3];
        return {x[0] + x[2] + a, x[0] - x[2] + b, x[0] - x[2] - b, x[0] + x[2] - a};
    }
    // A lone x[1] of 8 gives a = 4 and b = 8 + (-4 >> 3) = 7, and the outputs 12, 9, 5, 2, -2, -5,
    // -9, -12. The shift has to round down: rounding towards zero would make b 8.
    const int a = x[3] + ((4 * x[1] - x[3] + 4) >> 3);
    const int b = x[1] + ((4 - x[1] - 4 * x[3]) >> 3);
    const int c = x[0] + b, d = x[0] - b, e = x[4] + x[5], f = x[4] - x[5];
    const int g = x[2] + a;
    const int h = g + ((g + 2 * x[7] - 2 * x[6] + 2) >> 2);
    const int o = ((2 * g + x[6] - x[7] + 2) >> 2) + x[6] - x[7];
    const int u = a + ((a + 2 * x[6] + 2 * x[7] - x[2] + 2) >> 2) - x[2];
    const int w = ((2 * (a - x[2]) - x[6] - x[7] + 2) >> 2) - x[6] - x[7];
    const int m = c + e, l = c - e, t = d + f, v = d - f;
    return {m + h, l + o, l - o, m - h, t + u, v + w, v - w, t - u};
}

KernelSamples kernel_rounded(KernelSamples x) {
    for (int& v : x) v = (v + 1) >> 1;
    return x;
}

// The whole block by the table of the 13 transforms, as 16-bit samples in row order.
std::vector<std::int16_t> kernel_transform(std::uint32_t number, const KernelSamples& coefficients) {
    const int n = number <= 6 ? 8 : 4;
    const bool slant = number == 4 || number == 5 || number == 6 || number == 11 || number == 15 || number == 16;
    // Numbers 0, 4, 10 and 11 run both passes, 2, 6, 14 and 16 only the columns, 1, 5, 13 and 15
    // only the rows, and 3 neither.
    const bool columns = number == 0 || number == 2 || number == 4 || number == 6 || number == 10 || number == 11 ||
                         number == 14 || number == 16;
    const bool rows = number == 0 || number == 1 || number == 4 || number == 5 || number == 10 || number == 11 ||
                      number == 13 || number == 15;
    KernelSamples block = coefficients;
    if (number == 3) {
        std::vector<std::int16_t> out;
        for (int v : block) out.push_back(static_cast<std::int16_t>(v));
        return out;
    }
    if (columns) {
        KernelSamples out(n * n, 0);
        for (int c = 0; c < n; ++c) {
            KernelSamples col;
            bool any = false;
            for (int r = 0; r < n; ++r) {
                col.push_back(block[r * n + c]);
                any = any || block[r * n + c] != 0;
            }
            if (!any) continue;
            // The two-pass Haar numbers double their top left quarter first: a lone 8 enters as
            // 16, leaves the column pass as 4 and the row pass as 1.
            if ((number == 0 || number == 10) && c < n / 2)
                for (int r = 0; r < n / 2; ++r) col[r] *= 2;
            col = slant ? kernel_slant(col) : kernel_haar(col);
            // A slant block is halved once, in its last pass. With rows still to come the halving
            // waits, so a lone 8 ends as 4; halving in both passes would give 2.
            if (slant && !rows) col = kernel_rounded(col);
            for (int r = 0; r < n; ++r) out[r * n + c] = col[r];
        }
        block = out;
    }
    if (rows) {
        for (int r = 0; r < n; ++r) {
            KernelSamples row(block.begin() + r * n, block.begin() + (r + 1) * n);
            row = slant ? kernel_rounded(kernel_slant(row)) : kernel_haar(row);
            std::copy(row.begin(), row.end(), block.begin() + r * n);
        }
    }
    std::vector<std::int16_t> out;
    for (int v : block) out.push_back(static_cast<std::int16_t>(v));
    return out;
}

constexpr std::size_t kernel_pitch = 11;

std::vector<std::int16_t> kernel_decoded_block(std::uint32_t number, const CoefficientBlock& block) {
    const unsigned n = transform_size(number);
    // The block starts one row and one column in, so a wrong offset or pitch shifts the samples.
    // The filler tells a place left unwritten from a written zero.
    std::vector<std::int16_t> buffer(kernel_pitch * 9, 0x5A5A);
    inverse_transform(number, block, buffer, kernel_pitch + 1, kernel_pitch);
    std::vector<std::int16_t> out;
    for (unsigned r = 0; r < n; ++r)
        for (unsigned c = 0; c < n; ++c) out.push_back(buffer[kernel_pitch + 1 + r * kernel_pitch + c]);
    return out;
}

CoefficientBlock kernel_block_of(const KernelSamples& values, unsigned n) {
    CoefficientBlock block;
    for (std::size_t i = 0; i < values.size(); ++i) {
        block.values[i] = values[i];
        // Bit c marks a column that holds a non-zero value: index 10 of an 8 by 8 block sets bit
        // 2.
        if (values[i] != 0) block.columns |= static_cast<std::uint8_t>(1u << (i % n));
    }
    return block;
}

const std::uint32_t kernel_transform_numbers[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 13, 14, 15, 16};

TEST(Indeo4Transforms, KernelsRoundDownAndDcFormsMatchTheirTransforms) {
    std::int32_t h4[4] = {-1, 0, 0, 0};
    haar4(h4);
    EXPECT_EQ(std::vector<std::int32_t>(h4, h4 + 4), (std::vector<std::int32_t>{-1, -1, -1, -1}));
    for (const auto& [number, expected] : {std::pair{0u, 1}, std::pair{4u, 4}}) {
        KernelSamples dc(64, 0);
        dc[0] = 8;
        EXPECT_EQ(kernel_decoded_block(number, kernel_block_of(dc, 8)), std::vector<std::int16_t>(64, static_cast<std::int16_t>(expected)));
        std::vector<std::int16_t> buffer(64);
        dc_only_transform(number, 8, buffer, 0, 8);
        EXPECT_EQ(buffer, std::vector<std::int16_t>(64, static_cast<std::int16_t>(expected)));
    }
    std::vector<std::int16_t> buffer(16);
    dc_only_transform(15, 5, buffer, 0, 4);
    EXPECT_EQ(buffer, (std::vector<std::int16_t>{3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The first row still holds the 3s of the call before, so the zeros expected beside the first
    // -2 have to be written by this call.
    dc_only_transform(16, -5, buffer, 0, 4);
    EXPECT_EQ(buffer, (std::vector<std::int16_t>{-2, 0, 0, 0, -2, 0, 0, 0, -2, 0, 0, 0, -2, 0, 0, 0}));
    std::vector<std::int16_t> none(64);
    dc_only_transform(3, 70000, none, 0, 8);
    EXPECT_EQ(none[0], static_cast<std::int16_t>(70000 - 65536));
    EXPECT_EQ(none[1], 0);
}

TEST(Indeo4Transforms, EachTransformEqualsItsScalarVersion) {
    std::mt19937 rng(41);
    for (std::uint32_t number : kernel_transform_numbers) {
        SCOPED_TRACE(number);
        const unsigned n = transform_size(number);
        for (int round = 0; round < 200; ++round) {
            KernelSamples values(n * n, 0);
            const int spread = round % 3 == 0 ? 40000 : 300;  // large ones wrap when stored
            // About a third of the places get a value, so small blocks often have empty columns
            // and the mask of used columns is tried too.
            for (auto& v : values)
                if (rng() % 3 == 0) v = std::uniform_int_distribution<int>(-spread, spread)(rng);
            ASSERT_EQ(kernel_decoded_block(number, kernel_block_of(values, n)), kernel_transform(number, values)) << round;
        }
    }
}

TEST(Indeo4Transforms, MotionCompensationStaysInsideAndWrapsWhenAdding) {
    constexpr std::size_t pitch = 16, height = 16;
    std::vector<std::int16_t> reference(pitch * height), current(pitch * height, 0);
    for (std::size_t i = 0; i < reference.size(); ++i) reference[i] = static_cast<std::int16_t>(i);
    MotionBlock block;
    block.size = 8;
    block.pitch = pitch;
    block.padded_height = height;
    // Start of the last 8 by 8 block that fits: 9 * 16 - 8 = 136, which is row 8, column 8.
    const std::int64_t last = (16 - 8 + 1) * 16 - 8;
    block.offset = last;
    // Kind 0 reads just that last block. The other kinds need samples beyond it for averaging, so
    // the same vector takes them out of the picture.
    for (unsigned kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        block.kind = kind;
        block.offset = 0;
        block.mx = static_cast<std::int32_t>(last % 16);
        block.my = static_cast<std::int32_t>(last / 16);
        const Indeo4Status moved = motion_compensate_block(reference, current, block);
        if (kind == 0) {
            ASSERT_TRUE(moved.ok());
            EXPECT_EQ(current[0], reference[last]);
        } else {
            EXPECT_EQ(moved.error(), damaged("a moved block out of the picture"));
        }
    }
    block.kind = 3;
    block.mx = 1;
    block.my = 1;
    ASSERT_TRUE(motion_compensate_block(reference, current, block).ok());
    // Each reference sample holds its own index. The mean of the four neighbours rounds down, 102
    // >> 2 = 25; adding 2 first would give 26.
    EXPECT_EQ(current[0], (17 + 18 + 33 + 34) >> 2);
    // The moved start would be -1 + 1 + 16 = 16, inside the picture, so the refusal is for the
    // place written.
    block.offset = -1;
    EXPECT_FALSE(motion_compensate_block(reference, current, block).ok());
    // From 137 the block's last sample would be 137 + 7 * 16 + 7 = 256, one past the end.
    block.offset = last + 1;
    block.mx = block.my = 0;
    EXPECT_FALSE(motion_compensate_block(reference, current, block).ok());

    std::vector<std::int16_t> ones(pitch * height, 1), full(pitch * height, 32767);
    block = MotionBlock{0, 0, 0, 0, true, 8, pitch, height};
    ASSERT_TRUE(motion_compensate_block(ones, full, block).ok());
    EXPECT_EQ(full[0], -32768);
    EXPECT_EQ(full[8], 32767);  // outside the block
}

}  // namespace
}  // namespace zelk::film::indeo4
