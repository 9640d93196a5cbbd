// The game's scalar and vector helpers, each following the game's own formula step by step
// with every operation rounded in the thread's mode (value.hpp). Dot products and lengths pair
// the last two terms first.
#pragma once

#include <cstdint>
#include <span>

#include "zelk/base/error.hpp"
#include "zelk/base/math/extended.hpp"

namespace zelk::x87 {

// sqrt(a*a + b*b).
double length2(double a, double b);
// sqrt(x*x + (y*y + z*z)).
double length3(const double v[3]);
// a + t*(b - a).
double lerp(double a, double b, double t);

// f32 of a*b - c*d.
float int_cross(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
// i32 of sqrt(a*a + b*b) and of sqrt(a*a + (b*b + c*c)).
std::int32_t int_pair_length(std::int32_t a, std::int32_t b);
std::int32_t int_triple_length(std::int32_t a, std::int32_t b, std::int32_t c);
// 256 when a*a + b*b > c*c + d*d, else 0.
std::int32_t compare_square_sums(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
// i32 and f32 of a / b (a zero b gives 0x80000000 as i32).
std::int32_t int_quotient(std::int32_t a, std::int32_t b);
float int_quotient_f32(std::int32_t a, std::int32_t b);
// f32 of a / 16.
float sixteenth(std::int32_t a);
// i32 of a*b + c, and of (0 - a) + b.
std::int32_t int_mul_add(std::int32_t a, std::int32_t b, std::int32_t c);
std::int32_t int_difference(std::int32_t a, std::int32_t b);

inline constexpr std::size_t ramp_entries = 4094;
// step = (a - b) / c; table[i] = i32 of (table[i] - i*step accumulated), in order.
void subtract_ramp(std::span<std::int32_t, ramp_entries> table, std::int32_t a, std::int32_t b,
                   std::int32_t c);

// a*v0 + (b*v1 + c*v2) as extended.
void int_triple_dot(X87Extended& out, std::int32_t a, std::int32_t b, std::int32_t c, const float v[3]);

struct ScaledPair {
    float x;
    float y;
};
// k = c2 / w; (f32 of k*p0 + c0, f32 of c1 - k*p1).
ScaledPair scale_by_quotient(const float p[2], const float c[3], double w);

// t = (a - b) / (c - b); out_i = f32 of (P_i - Q_i)*t + Q_i for pairs (P0, Q0, P1, Q1, P2, Q2).
void interpolate3(float out[3], const float pairs[6], float a, float b, float c);

// (v / |v|, |v|) by the reciprocal of the length; a zero vector gives infinities or NaN.
void unit_vector_and_length(float out[4], const float v[3]);

// The table-root normalising: the root of the squared length m comes from a mantissa table
// (256 f32) and the exponent table that follows it (256 f32). Gives m, or fails with
// "a vector of no length" (v left as it was) when that root is zero or NaN.
Result<float> normalise3(std::span<const float, 512> root_tables, float v[3]);

}  // namespace zelk::x87

namespace zelk::race {

// f32 of a*b - c*d.
float products_difference(float a, float b, float c, float d);

// out = (v / len, len) with len the f32 length; a length equal to `zero_length` (the race
// data's limit) or NaN gives (0, 0, 0, len) and false.
bool normalise_vector(float out[4], float zero_length, const float v[3]);

}  // namespace zelk::race

namespace zelk::effects {

using race::products_difference;

// p0*q0 + (p1*q1 + p2*q2).
double dot3(const double p[3], const double q[3]);

// f32 of (((a + b) + c) + d) * k.
float sum4_scaled(float a, float b, float c, float d, float k);

// v = v / |v| in place, by the reciprocal of the length.
void normalise_vector(float v[3]);

// s = view[21] / depth; out = (s, a*s + view[14], view[15] - b*s): the focal length and the
// screen centre of the view words.
inline constexpr std::size_t view_words = 22;
void project_to_screen(double out[3], std::span<const float, view_words> view, double a, double b,
                       double depth);

}  // namespace zelk::effects
