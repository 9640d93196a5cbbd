// Scalar and vector helpers in the game's evaluation order.
#include "zelk/base/math/vector.hpp"

#include <bit>
#include <cmath>

#include "zelk/base/math/value.hpp"

namespace zelk::x87 {

namespace {

// The squared length x*x + (y*y + z*z).
Value square3(Value x, Value y, Value z) {
    // The order of the additions affects rounding, so y*y + z*z has to be summed before x*x joins
    // it.
    return x * x + (y * y + z * z);
}

}  // namespace

double length2(double a, double b) {
    Value x = a, y = b;
    return sqrt(x * x + y * y).f64();
}

double length3(const double v[3]) {
    return sqrt(square3(v[0], v[1], v[2])).f64();
}

// Moves from a towards b by the fraction t: a = 2, b = 6, t = 0.25 gives 2 + 0.25 * 4 = 3. At t =
// 0 the result is a.
double lerp(double a, double b, double t) {
    Value va = a;
    return (va + Value(t) * (Value(b) - va)).f64();
}

// Computes a*b - c*d with each product formed in Value, so large operands do not overflow 32-bit
// integer arithmetic.
float int_cross(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    return (Value(a) * b - Value(c) * d).f32();
}

std::int32_t int_pair_length(std::int32_t a, std::int32_t b) {
    Value x = a, y = b;
    return sqrt(x * x + y * y).i32();
}

std::int32_t int_triple_length(std::int32_t a, std::int32_t b, std::int32_t c) {
    return sqrt(square3(a, b, c)).i32();
}

// Yields 256 when the first sum is strictly greater, else 0. Equal sums give 0: 3, 4 against 5, 0
// compares 25 with 25.
std::int32_t compare_square_sums(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    Value va = a, vb = b, vc = c, vd = d;
    return (va * va + vb * vb) > (vc * vc + vd * vd) ? 256 : 0;
}

std::int32_t int_quotient(std::int32_t a, std::int32_t b) {
    return (Value(a) / b).i32();
}

float int_quotient_f32(std::int32_t a, std::int32_t b) {
    return (Value(a) / b).f32();
}

float sixteenth(std::int32_t a) {
    double a64 = a;
    // A 32-bit integer times 1/16 is exact in a double, so precision can be lost only when
    // store_f32 narrows it. For example, 24 gives 1.5.
    double q = 0.0625 * a64;
    int mode = active_mode();
    return store_f32(mode == 0 ? q : round_quotient(mode, a64, 16.0, q));
}

std::int32_t int_mul_add(std::int32_t a, std::int32_t b, std::int32_t c) {
    return (Value(a) * b + c).i32();
}

// Computes b - a as (0 - a) + b in Value, which avoids integer overflow when a is INT32_MIN.
std::int32_t int_difference(std::int32_t a, std::int32_t b) {
    return (Value(0.0) - a + b).i32();
}

// Entry k loses k steps of (a - b) / c, so the first entry loses nothing. With a = 10, b = 2, c =
// 4 the step is 2 and the entries lose 0, 2, 4 and so on.
void subtract_ramp(std::span<std::int32_t, ramp_entries> table, std::int32_t a, std::int32_t b,
                   std::int32_t c) {
    Value step = (Value(a) - b) / c;
    Value acc = 0.0;
    for (std::int32_t& entry : table) {
        entry = (Value(entry) - acc).i32();
        // The running amount stays a Value; rounding to an integer touches the stored entry and
        // does not build up along the table.
        acc = acc + step;
    }
}

void int_triple_dot(X87Extended& out, std::int32_t a, std::int32_t b, std::int32_t c, const float v[3]) {
    // The dot product is narrowed to a double before it is widened, so out carries no more than
    // double precision.
    out = f64_to_f80(dot3(a, v[0], b, v[1], c, v[2]).f64());
}

// Scales p by c[2] / w about the centre c[0], c[1], with the second axis reversed. For p = {3, 2},
// c = {100, 50, 8}, w = 4, k is 2 and the result is {106, 46}.
ScaledPair scale_by_quotient(const float p[2], const float c[3], double w) {
    Value k = Value(c[2]) / w;
    return {(k * p[0] + c[0]).f32(), (Value(c[1]) - k * p[1]).f32()};
}

// Each pair holds p, the value at a == c, then q, the value at a == b. With a = 3, b = 1, c = 5, t
// is 0.5, and the pair 10, 20 gives 15.
void interpolate3(float out[3], const float pairs[6], float a, float b, float c) {
    Value t = (Value(a) - b) / (Value(c) - b);
    for (int i = 0; i < 3; ++i) {
        Value p = pairs[2 * i], q = pairs[2 * i + 1];
        out[i] = ((p - q) * t + q).f32();
    }
}

void unit_vector_and_length(float out[4], const float v[3]) {
    Value len = sqrt(square3(v[0], v[1], v[2]));
    // Multiplying by one shared reciprocal can round differently from dividing each component by
    // the length.
    Value inv = Value(1.0) / len;
    for (int i = 0; i < 3; ++i) out[i] = (inv * v[i]).f32();
    out[3] = len.f32();
}

// Scales v in place and returns its squared length, not its length. The divisor comes from the
// tables instead of a square root, so their entries set the precision. On an error v is unchanged.
Result<float> normalise3(std::span<const float, 512> root_tables, float v[3]) {
    float m = square3(v[0], v[1], v[2]).f32();
    std::uint32_t bits = std::bit_cast<std::uint32_t>(m);
    // The top eight fraction bits of m pick from the first 256 entries and its exponent bits from
    // the second. For m = 25 = 1.5625 * 2^4 these are entries 144 and 256 + 131.
    Value s = Value(root_tables[(bits >> 15) & 0xFF]) * root_tables[256 + ((bits >> 23) & 0xFF)];
    if (s == 0.0 || std::isnan(s.f64())) return Error::bad_input("a vector of no length");
    Value inv = Value(1.0) / s;
    for (int i = 0; i < 3; ++i) v[i] = (Value(v[i]) * inv).f32_positive_zero();
    return m;
}

}  // namespace zelk::x87

namespace zelk::race {

using x87::Value;

float products_difference(float a, float b, float c, float d) {
    return (Value(a) * b - Value(c) * d).f32();
}

// Writes the unit vector and its length to out. When the length is NaN or equals zero_length, it
// writes three zeros, still stores the length and returns false.
bool normalise_vector(float out[4], float zero_length, const float v[3]) {
    Value x = v[0], y = v[1], z = v[2];
    // The length is narrowed to a float here, so the comparison, the divisions and out[3] all use
    // the same rounded value.
    float len = sqrt(x * x + (y * y + z * z)).f32();
    if (len == zero_length || std::isnan(len)) {
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = len;
        return false;
    }
    for (int i = 0; i < 3; ++i) out[i] = (Value(v[i]) / len).f32_positive_zero();
    out[3] = len;
    return true;
}

}  // namespace zelk::race

namespace zelk::effects {

using x87::Value;

double dot3(const double p[3], const double q[3]) {
    return x87::dot3(p[0], q[0], p[1], q[1], p[2], q[2]).f64();
}

void normalise_vector(float v[3]) {
    Value x = v[0], y = v[1], z = v[2];
    // The reciprocal is kept as a Value and not narrowed to a float before it multiplies the
    // components.
    Value inv = Value(1.0) / sqrt(x * x + (y * y + z * z));
    for (int i = 0; i < 3; ++i) v[i] = (Value(v[i]) * inv).f32();
}

void project_to_screen(double out[3], std::span<const float, view_words> view, double a, double b,
                       double depth) {
    // The scale shrinks as depth grows: view[21] = 200 at depth 50 gives 4. It is returned in
    // out[0] and applied to both coordinates, with b subtracted from its offset so that axis runs
    // the other way.
    Value s = Value(view[21]) / depth;
    out[0] = s.f64();
    out[1] = (Value(a) * s + view[14]).f64();
    out[2] = (Value(view[15]) - Value(b) * s).f64();
}

// Adds strictly from left to right and scales the finished sum, since another grouping could round
// differently.
float sum4_scaled(float a, float b, float c, float d, float k) {
    return ((((Value(a) + b) + c) + d) * k).f32();
}

}  // namespace zelk::effects
