// Scalar, vector and matrix helpers: formulas, evaluation order and failures.
#include "zelk/base/math/matrix.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "mode_scope.hpp"
#include "zelk/base/math/vector.hpp"

namespace zelk {
namespace {

using test::bits;
using test::ModeScope;
using x87::Matrix3;
using x87::Matrix4;

// Cells run row by row and the offset sits in row 3, so a point is multiplied as a row vector: x'
// = x*m[0] + y*m[4] + z*m[8] + m[12].
Matrix4 translation(float x, float y, float z) {
    return Matrix4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}};
}

// The inputs are chosen so that each result is exact, as with 9 + 16 + 144 = 13 squared; a result
// that changed with the mode would point to a wrong formula.
TEST(X87Vectors, ExactResultsInEveryMode) {
    for (int mode = 0; mode < 4; ++mode) {
        ModeScope scope(mode);
        const double v[3] = {3, 4, 12};
        EXPECT_EQ(x87::length3(v), 13.0) << mode;
        EXPECT_EQ(x87::length2(3, 4), 5.0) << mode;
        EXPECT_EQ(x87::int_pair_length(3, 4), 5);
        EXPECT_EQ(x87::int_triple_length(1, 2, 2), 3);
        EXPECT_EQ(x87::compare_square_sums(3, 4, 5, 0), 0);  // equal sums
        // 9 + 25 is more than 25 + 0, and the answer for a larger first sum is 256, not 1.
        EXPECT_EQ(x87::compare_square_sums(3, 5, 5, 0), 256);
        EXPECT_EQ(x87::int_cross(2, 3, 1, 1), 5.0f);
        EXPECT_EQ(x87::sixteenth(-24), -1.5f);
        EXPECT_EQ(x87::int_mul_add(3, 4, 5), 17);
        // The order is second minus first, 10 - 3, the opposite of int_difference_f80.
        EXPECT_EQ(x87::int_difference(3, 10), 7);
        EXPECT_EQ(x87::lerp(2, 6, 0.25), 3.0);
        EXPECT_EQ(race::products_difference(3, 4, 2, 5), 2.0f);
        const double p[3] = {1, 2, 3}, q[3] = {4, 5, 6};
        EXPECT_EQ(effects::dot3(p, q), 32.0);
    }
}

TEST(X87Vectors, QuotientsFollowTheMode) {
    // 3.5 is a tie: nearest goes to the even 4, up also gives 4, and down and toward zero give 3.
    const std::int32_t seven_halves[4] = {4, 3, 4, 3};
    for (int mode = 0; mode < 4; ++mode) {
        ModeScope scope(mode);
        EXPECT_EQ(x87::int_quotient(7, 2), seven_halves[mode]) << mode;
        // The infinite quotient does not fit an int32 and becomes INT32_MIN in all modes.
        EXPECT_EQ(x87::int_quotient(1, 0), INT32_MIN);
    }
    ModeScope up(2);
    EXPECT_EQ(bits(x87::int_quotient_f32(1, 3)), 0x3EAAAAABu);
    // The later scope replaces the upward mode for the rest of the test. Both destructors load the
    // initial word, so the order in which they run does not matter.
    ModeScope down(1);
    EXPECT_EQ(bits(x87::int_quotient_f32(1, 3)), 0x3EAAAAAAu);
}

// The step is 10 / 4 = 2.5, and entry i loses i steps before it is rounded to an integer. 97.5 and
// 92.5 are ties that go to the even 98 and 92; in the downward mode they give 97 and 92. The ramp
// does not stop after the four entries that set its slope.
TEST(X87Vectors, SubtractRampAccumulatesTheStep) {
    std::array<std::int32_t, x87::ramp_entries> table;
    table.fill(100);
    x87::subtract_ramp(table, 10, 0, 4);  // step 2.5
    EXPECT_EQ((std::array{table[0], table[1], table[2], table[3]}), (std::array{100, 98, 95, 92}));
    EXPECT_EQ(table[4093], static_cast<std::int32_t>(std::nearbyint(100 - 2.5 * 4093)));
    table.fill(100);
    {
        ModeScope down(1);
        x87::subtract_ramp(table, 10, 0, 4);
    }
    EXPECT_EQ((std::array{table[0], table[1], table[2], table[3]}), (std::array{100, 97, 95, 92}));
    x87::subtract_ramp(table, 1, 0, 0);  // an infinite step leaves 0x80000000 past the first
    EXPECT_EQ(table[1], INT32_MIN);
}

TEST(X87Vectors, SmallFormulas) {
    x87::X87Extended d;
    const float v[3] = {0.5f, 0.25f, 2.0f};
    // 1 * 0.5 + 2 * 0.25 + 3 * 2 = 7.
    x87::int_triple_dot(d, 1, 2, 3, v);
    EXPECT_EQ(x87::f80_to_f64(d), 7.0);

    const float p[2] = {1, 2}, c[3] = {10, 20, 4};
    // The scale is 4 / 2 = 2; x is 10 + 1 * 2 and y is 20 - 2 * 2, so the second coordinate is
    // subtracted.
    auto scaled = x87::scale_by_quotient(p, c, 2.0);
    EXPECT_EQ(scaled.x, 12.0f);
    EXPECT_EQ(scaled.y, 16.0f);

    std::array<float, effects::view_words> view{};
    view[21] = 100;
    view[14] = 320;
    view[15] = 240;
    double screen[3];
    // The first result is the scale, 100 / 50 = 2. The other two are the point around the centre
    // (320, 240): 320 + 1 * 2 and 240 - 2 * 2, with y again subtracted.
    effects::project_to_screen(screen, view, 1, 2, 50);
    EXPECT_EQ((std::array{screen[0], screen[1], screen[2]}), (std::array{2.0, 322.0, 236.0}));

    const float pairs[6] = {10, 0, 0, 10, 5, 5};
    float out[3];
    // The input holds three pairs side by side, (10, 0), (0, 10) and (5, 5). Since 3 lies midway
    // between 1 and 5, each output is the middle of its pair.
    x87::interpolate3(out, pairs, 3, 1, 5);
    EXPECT_EQ((std::array{out[0], out[1], out[2]}), (std::array{5.0f, 5.0f, 5.0f}));
}

// The variants treat a vector of no length differently: unit_vector_and_length divides anyway and
// lets NaN out, while race::normalise_vector returns false and clears all four outputs. Where they
// succeed, both leave the length in out[3].
TEST(X87Vectors, UnitVectors) {
    const float v[3] = {3, 4, 0};
    float out[4];
    x87::unit_vector_and_length(out, v);
    EXPECT_EQ((std::array{out[0], out[1], out[2], out[3]}), (std::array{0.6f, 0.8f, 0.0f, 5.0f}));
    const float zero[3] = {0, 0, 0};
    x87::unit_vector_and_length(out, zero);  // no refusal: NaN flows on
    EXPECT_TRUE(std::isnan(out[0]));
    EXPECT_EQ(out[3], 0.0f);

    float w[3] = {0, 0, 2};
    effects::normalise_vector(w);
    EXPECT_EQ((std::array{w[0], w[1], w[2]}), (std::array{0.0f, 0.0f, 1.0f}));

    const float minus_zero_x[3] = {-0.0f, -3, 4};
    ASSERT_TRUE(race::normalise_vector(out, 0.0f, minus_zero_x));
    EXPECT_EQ(bits(out[0]), 0u);  // kept positive zero
    EXPECT_EQ((std::array{out[1], out[2], out[3]}), (std::array{-0.6f, 0.8f, 5.0f}));
    EXPECT_FALSE(race::normalise_vector(out, 0.0f, zero));
    EXPECT_EQ((std::array{out[0], out[1], out[2], out[3]}), (std::array{0.0f, 0.0f, 0.0f, 0.0f}));
    const float five[3] = {0, 3, 4};
    // The limit is exclusive, so a length of exactly 5 is refused.
    EXPECT_FALSE(race::normalise_vector(out, 5.0f, five));  // the length equals the limit
}

// The root is looked up from the square, 16.0f = 0x41800000: its fraction is zero, giving entry 0,
// and its biased exponent is 0x83, giving entry 256 + 0x83. The root is 1 * 4 = 4, so -4 becomes
// -1. The value returned is the square, 16, and not the length.
TEST(X87Vectors, NormaliseByRootTables) {
    std::array<float, 512> tables{};
    tables[0] = 1.0f;           // mantissa entry of 16.0
    tables[256 + 0x83] = 4.0f;  // exponent entry of 16.0
    float v[3] = {-0.0f, 0, -4};
    auto m = x87::normalise3(tables, v);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(*m, 16.0f);
    EXPECT_EQ(bits(v[0]), 0u);
    EXPECT_EQ(v[2], -1.0f);

    float zero[3] = {0, 0, 0};  // the tables give a zero root for a zero square
    auto none = x87::normalise3(tables, zero);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().text, "a vector of no length");
    // The exponent entry for 1.0 is 256 + 0x7F, which is zero in this table, so the root is zero
    // although the vector has a length.
    float kept[3] = {1, 0, 0};  // 1.0's entries are zero too: the vector stays as it was
    EXPECT_FALSE(x87::normalise3(tables, kept).ok());
    EXPECT_EQ(kept[0], 1.0f);
}

TEST(X87Matrices, TransformsAndProducts) {
    Matrix4 moved = translation(10, 20, 30);
    double out[3];
    // Only the rotation cells apply here, so the offset of (10, 20, 30) does not show; the two
    // point forms below add it.
    x87::transform_vector(out, moved, false, 1, 2, 3);
    EXPECT_EQ((std::array{out[0], out[1], out[2]}), (std::array{1.0, 2.0, 3.0}));
    const std::int32_t p[3] = {1, 2, 3};
    x87::transform_int_point(out, p, moved);
    EXPECT_EQ((std::array{out[0], out[1], out[2]}), (std::array{11.0, 22.0, 33.0}));
    const double dp[3] = {1, 2, 3};
    effects::place_point(out, moved, dp);
    EXPECT_EQ((std::array{out[0], out[1], out[2]}), (std::array{11.0, 22.0, 33.0}));

    Matrix4 half = translation(0.5f, 1.5f, -2.5f);
    std::int32_t ints[3];
    x87::transform_point_to_ints(ints, p, half);
    EXPECT_EQ((std::array{ints[0], ints[1], ints[2]}), (std::array{2, 4, 0}));  // 1.5, 3.5, 0.5 to even
    // Unlike the form above, this one rounds z alone and keeps the fractions of x and y.
    auto rounded = x87::transform_point_rounded(p, half);
    EXPECT_EQ(rounded.x, 1.5f);
    EXPECT_EQ(rounded.y, 3.5f);
    EXPECT_EQ(rounded.z, 0);

    const float i[3] = {1, 0, 0}, j[3] = {0, 1, 0};
    float k[3];
    // The cross product is treated as a direction: (0, 0, 1) comes out without the offset of
    // moved.
    x87::rotate_cross_product(k, i, j, moved);
    EXPECT_EQ((std::array{k[0], k[1], k[2]}), (std::array{0.0f, 0.0f, 1.0f}));

    Matrix3 a{{1, 2, 3, 4, 5, 6, 7, 8, 9}}, b{{9, 8, 7, 6, 5, 4, 3, 2, 1}};
    Matrix3 ab;
    x87::matrix3_product(ab, a, b);
    // Cells are rows of a times columns of b: the first is 1*9 + 2*6 + 3*3 = 30.
    EXPECT_EQ(ab, (Matrix3{{30, 24, 18, 84, 69, 54, 138, 114, 90}}));
}

// Writes the integers low byte first, three to a point; the cast to unsigned gives negative values
// a well-defined shift.
std::vector<std::uint8_t> point_bytes(std::initializer_list<std::int32_t> values) {
    std::vector<std::uint8_t> bytes;
    for (std::int32_t v : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return bytes;
}

// The third output pairs the x and z terms first: with x*M6 and z*M8 cancelling exactly, the
// small y term survives whole there, while in the first output it is rounded against 2^40.
TEST(X87Matrices, TransformRunPairsTheThirdRowDifferently) {
    // The small 2^-20 decides the rounding. Next to 2^40 an f64 has steps of 2^-12, so the first
    // output loses it and the remaining 2.5 ties to 2. The third output keeps it, and just over
    // 2.5 becomes 3.
    const float m = 2.5f + 0x1p-20f;
    Matrix3 M{{1024, m, -1024, 0, 0, 0, 1024, m, -1024}};
    auto input = point_bytes({1 << 30, 1, 1 << 30});
    std::vector<std::uint8_t> output(12, 0xAA);
    ASSERT_TRUE(matrix3::transform_run(input, output, 1, M).ok());
    EXPECT_EQ(output, point_bytes({2, 0, 3}));
}

// A count of zero or less is a success that writes nothing, except INT32_MIN, which has an error
// of its own. Refusals leave the output as it was.
TEST(X87Matrices, TransformRunCountsAndBounds) {
    Matrix3 M{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    auto input = point_bytes({1, 2, 3, 4, 5, 6});
    std::vector<std::uint8_t> output(24, 0xAA);
    const std::vector<std::uint8_t> untouched = output;
    EXPECT_TRUE(matrix3::transform_run(input, output, 0, M).ok());
    EXPECT_TRUE(matrix3::transform_run(input, output, -1, M).ok());
    EXPECT_EQ(output, untouched);

    auto runaway = matrix3::transform_run(input, output, INT32_MIN, M);
    ASSERT_FALSE(runaway.ok());
    EXPECT_EQ(runaway.error().text, "a count of 0x80000000: the original runs away");
    // At 12 bytes a point this count needs far more than 32 bits of length, so the bounds check
    // must not wrap.
    auto past = matrix3::transform_run(input, output, INT32_MAX, M);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "points past their run");
    // One byte short of two points.
    std::vector<std::uint8_t> short_output(23);
    EXPECT_FALSE(matrix3::transform_run(input, short_output, 2, M).ok());
    EXPECT_EQ(output, untouched);

    ASSERT_TRUE(matrix3::transform_run(input, output, 2, M).ok());
    EXPECT_EQ(output, input);
}

TEST(X87Matrices, ComposeKeepsTheScratchColumnThree) {
    Matrix4 q = translation(1, 2, 3);
    Matrix4 o = translation(10, 20, 30);
    // The 7 to 10 in column three must reach the result, while the -1 fill of out must not. The
    // other cells are the product, with the offsets added, 1 + 10 = 11, and the finished matrix is
    // left in scratch as well as in out.
    Matrix4 scratch{{0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0, 10}};
    Matrix4 out;
    out.m.fill(-1);
    race::compose_matrices(out, q, o, scratch);
    EXPECT_EQ(out, (Matrix4{{1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9, 11, 22, 33, 10}}));
    EXPECT_EQ(out, scratch);
    ModeScope down(1);  // the translation sum rounds in the mode
    Matrix4 tiny = translation(0x1p-30f, 0, 0);
    Matrix4 big = translation(1, 0, 0);
    // Here out is also the scratch matrix, so the function has to work when the two are the same
    // object.
    race::compose_matrices(out, tiny, big, out);
    EXPECT_EQ(out.at(3, 0), 1.0f);
    race::compose_matrices(out, translation(-0x1p-30f, 0, 0), big, out);
    // 1 - 2^-30 rounded down is the f32 just below one; to nearest it would be 1.0.
    EXPECT_EQ(bits(out.at(3, 0)), 0x3F7FFFFFu);
}

TEST(X87Matrices, CofactorsAreOrthonormalised) {
    Matrix4 identity = translation(5, 6, 7);
    Matrix4 out;
    out.m.fill(3);
    // The offset (5, 6, 7) does not carry over: row 3 and column three come out as zeros, the
    // corner cell included, and none of the 3s remain.
    race::cofactor_matrix(0.0f, identity, out);
    EXPECT_EQ(out, (Matrix4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}}));
    Matrix4 flat;  // a zero row 2 goes on as the zero vector
    race::orthonormalise(0.0f, flat);
    // A division by the zero length would leave NaN, which does not compare equal to 0.
    for (float v : flat.m) EXPECT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace zelk
