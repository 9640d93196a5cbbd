// The game's matrices and transforms. A Matrix4 holds rotation rows 0 to 2 and a translation
// row 3 and transforms points as row vectors; a Matrix3 is read with column vectors (output k is
// row k times v). Every product and sum is rounded in the thread's mode.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "zelk/base/error.hpp"

namespace zelk::x87 {

struct Matrix4 {
    std::array<float, 16> m{};
    float& at(int row, int column) { return m[4 * row + column]; }
    float at(int row, int column) const { return m[4 * row + column]; }
    friend bool operator==(const Matrix4&, const Matrix4&) = default;
};
static_assert(sizeof(Matrix4) == 64);

struct Matrix3 {
    std::array<float, 9> m{};
    float& at(int row, int column) { return m[3 * row + column]; }
    float at(int row, int column) const { return m[3 * row + column]; }
    friend bool operator==(const Matrix3&, const Matrix3&) = default;
};
static_assert(sizeof(Matrix3) == 36);

// x' = x*M00 + (y*M10 + z*M20) (+ M30 when with_translation), likewise y' and z'.
void transform_vector(double out[3], const Matrix4& M, bool with_translation, double x, double y, double z);
void transform_int_point(double out[3], const std::int32_t p[3], const Matrix4& M);
void transform_point_to_ints(std::int32_t out[3], const std::int32_t p[3], const Matrix4& M);

struct RoundedPoint {
    float x;
    float y;
    std::int32_t z;
};
RoundedPoint transform_point_rounded(const std::int32_t p[3], const Matrix4& M);

// The cross product p x q turned by M's rotation, stored as f32.
void rotate_cross_product(float out[3], const float p[3], const float q[3], const Matrix4& M);

// out = A*B, column by column, rows 0 to 2 within a column (out may be A or B).
void matrix3_product(Matrix3& out, const Matrix3& A, const Matrix3& B);

}  // namespace zelk::x87

namespace zelk::matrix3 {

// Each of `count` i32 points (12 bytes, little-endian) of `input` turned by M into `output`,
// converted to i32. Fails with "a count of 0x80000000: the original runs away" or "points past
// their run" and writes nothing then; a count of 0 or less writes nothing.
Status transform_run(std::span<const std::uint8_t> input, std::span<std::uint8_t> output, std::int32_t count,
                     const x87::Matrix3& M);

}  // namespace zelk::matrix3

namespace zelk::race {

using x87::Matrix4;

// R = Q's rows turned by O's rotation, plus O's translation in row 3, built in `scratch` (whose
// column 3 stays as it was) and then copied whole into `out`. Any of them may be the same.
void compose_matrices(Matrix4& out, const Matrix4& Q, const Matrix4& O, Matrix4& scratch);

// Rows 1 and 2 of `out` from the cofactors of M's rotation, then orthonormalised.
void cofactor_matrix(float zero_length, const Matrix4& M, Matrix4& out);
// Rebuilds M as the orthonormal frame of its rows 2 and 1; row 3 and column 3 become zero.
void orthonormalise(float zero_length, Matrix4& M);

}  // namespace zelk::race

namespace zelk::effects {

// M's rotation applied to p, then M30, M31, M32 added.
void place_point(double out[3], const x87::Matrix4& M, const double p[3]);

}  // namespace zelk::effects
