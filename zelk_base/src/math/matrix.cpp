// Matrix products and point transforms in the game's evaluation order.
#include "zelk/base/math/matrix.hpp"

#include <cstring>

#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"

namespace zelk::x87 {

// Treats the point as a row vector: out[c] is its product with column c, plus row 3 when the
// translation is wanted. The coordinates come in by value, so out may be the array they were read
// from.
void transform_vector(double out[3], const Matrix4& M, bool with_translation, double x, double y, double z) {
    for (int c = 0; c < 3; ++c) {
        Value v = dot3(x, M.at(0, c), y, M.at(1, c), z, M.at(2, c));
        if (with_translation) v = v + M.at(3, c);
        out[c] = v.f64();
    }
}

void transform_int_point(double out[3], const std::int32_t p[3], const Matrix4& M) {
    transform_vector(out, M, true, p[0], p[1], p[2]);
}

void transform_point_to_ints(std::int32_t out[3], const std::int32_t p[3], const Matrix4& M) {
    double t[3];
    transform_int_point(t, p, M);
    for (int i = 0; i < 3; ++i) out[i] = f64_to_i32(t[i]);
}

// Only z becomes an integer; x and y keep their fractions as f32.
RoundedPoint transform_point_rounded(const std::int32_t p[3], const Matrix4& M) {
    double t[3];
    transform_int_point(t, p, M);
    return {store_f32(t[0]), store_f32(t[1]), f64_to_i32(t[2])};
}

void rotate_cross_product(float out[3], const float p[3], const float q[3], const Matrix4& M) {
    Value px = p[0], py = p[1], pz = p[2], qx = q[0], qy = q[1], qz = q[2];
    // The components are narrowed to f64 before the rotation, which leaves out the translation
    // because the product is a direction.
    double c[3] = {(py * qz - pz * qy).f64(), (pz * qx - px * qz).f64(), (px * qy - py * qx).f64()};
    double t[3];
    transform_vector(t, M, false, c[0], c[1], c[2]);
    for (int i = 0; i < 3; ++i) out[i] = store_f32(t[i]);
}

// out is filled while A and B are still being read, so it has to be a different object from both.
void matrix3_product(Matrix3& out, const Matrix3& A, const Matrix3& B) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out.at(r, c) = dot3(A.at(r, 0), B.at(0, c), A.at(r, 1), B.at(1, c), A.at(r, 2), B.at(2, c)).f32();
}

}  // namespace zelk::x87

namespace zelk::matrix3 {

namespace {

std::int32_t read_i32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t v = 0;
    // The lowest byte comes first: 01 02 00 00 reads as 0x0201 = 513.
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[at + i];
    return static_cast<std::int32_t>(v);
}

void write_i32(std::span<std::uint8_t> bytes, std::size_t at, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

Status transform_run(std::span<const std::uint8_t> input, std::span<std::uint8_t> output, std::int32_t count,
                     const x87::Matrix3& M) {
    using x87::Value;
    if (count == INT32_MIN) return Error::bad_input("a count of 0x80000000: the original runs away");
    // Any other negative count means no points and succeeds without touching the output. The
    // 64-bit byte count cannot overflow.
    std::uint64_t points = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    std::uint64_t bytes = points * 12;
    if (input.size() < bytes || output.size() < bytes) return Error::bad_input("points past their run");
    for (std::size_t i = 0; i < points; ++i) {
        // A point is read whole before its results are written to the same offsets, so input and
        // output may be the same run.
        Value x = read_i32(input, 12 * i), y = read_i32(input, 12 * i + 4), z = read_i32(input, 12 * i + 8);
        Value out0 = x * M.m[0] + (y * M.m[1] + z * M.m[2]);
        Value out1 = x * M.m[3] + (y * M.m[4] + z * M.m[5]);
        Value out2 = y * M.m[7] + (x * M.m[6] + z * M.m[8]);  // the third row pairs x and z first
        write_i32(output, 12 * i, out0.i32());
        write_i32(output, 12 * i + 4, out1.i32());
        write_i32(output, 12 * i + 8, out2.i32());
    }
    return ok();
}

}  // namespace zelk::matrix3

namespace zelk::race {

using x87::Value;

// Forms Q times O with row 3 as translation: Q's is rotated by O, then O's is added. scratch must
// be neither Q nor O, but it may be out. Column 3 is not computed; what scratch holds there is
// copied along.
void compose_matrices(Matrix4& out, const Matrix4& Q, const Matrix4& O, Matrix4& scratch) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            scratch.at(j, i) =
                x87::dot3(Q.at(j, 0), O.at(0, i), Q.at(j, 1), O.at(1, i), Q.at(j, 2), O.at(2, i)).f32();
    for (int i = 0; i < 3; ++i) {
        float o = O.at(3, i), r = scratch.at(3, i);
        int mode = x87::active_mode();
        scratch.at(3, i) = mode == 0 ? o + r : (Value(o) + r).f32();
    }
    if (&out != &scratch) std::memcpy(out.m.data(), scratch.m.data(), sizeof out.m);
}

void cofactor_matrix(float zero_length, const Matrix4& M, Matrix4& out) {
    // All nine cells are read before the first write, so out may be M itself.
    float a = M.at(0, 0), b = M.at(0, 1), c = M.at(0, 2);
    float d = M.at(1, 0), e = M.at(1, 1), f = M.at(1, 2);
    float g = M.at(2, 0), h = M.at(2, 1), i = M.at(2, 2);
    float di_fg = products_difference(d, i, f, g);
    float ai_cg = products_difference(a, i, c, g);
    float af_cd = products_difference(a, f, c, d);
    float dh_eg = products_difference(d, h, e, g);
    float ah_bg = products_difference(a, h, b, g);
    float ae_bd = products_difference(a, e, b, d);
    // The minor that omits row 0 and column 1 lands at (1, 0), so places are transposed and signs
    // alternate. Row 0 is left out because orthonormalise reads only rows 1 and 2 and rebuilds the
    // rest.
    out.at(1, 0) = -di_fg;
    out.at(1, 1) = ai_cg;
    out.at(1, 2) = -af_cd;
    out.at(2, 0) = dh_eg;
    out.at(2, 1) = -ah_bg;
    out.at(2, 2) = ae_bd;
    orthonormalise(zero_length, out);
}

// Row 2 keeps its direction, row 0 becomes row 1 x row 2 and row 1 is rebuilt as row 2 x row 0.
// Rows (0, 3, 0) and (0, 0, 2) give n = (0, 0, 1), u = (1, 0, 0), w = (0, 1, 0).
void orthonormalise(float zero_length, Matrix4& M) {
    float row2[3] = {M.at(2, 0), M.at(2, 1), M.at(2, 2)};
    float n[4];
    normalise_vector(n, zero_length, row2);  // a vector of no length goes on as zero
    float u_raw[3] = {
        products_difference(M.at(1, 1), n[2], M.at(1, 2), n[1]),
        products_difference(n[0], M.at(1, 2), M.at(1, 0), n[2]),
        products_difference(n[1], M.at(1, 0), M.at(1, 1), n[0]),
    };
    float u[4];
    normalise_vector(u, zero_length, u_raw);
    // Needs no normalising, being the product of two perpendicular unit vectors.
    float w[3] = {
        products_difference(u[2], n[1], n[2], u[1]),
        products_difference(u[0], n[2], n[0], u[2]),
        products_difference(u[1], n[0], n[1], u[0]),
    };
    // Replaces the whole matrix, so a translation in row 3 is lost and even the last diagonal cell
    // becomes 0.
    M.m = {u[0], u[1], u[2], 0.0f, w[0], w[1], w[2], 0.0f, n[0], n[1], n[2], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
}

}  // namespace zelk::race

namespace zelk::effects {

void place_point(double out[3], const x87::Matrix4& M, const double p[3]) {
    x87::transform_vector(out, M, true, p[0], p[1], p[2]);
}

}  // namespace zelk::effects
