// The unit's sine, cosine, partial arc tangent and pi constant in the thread's rounding mode,
// built on the fdlibm results with the corrections the unit's own rounding implies.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "zelk/base/error.hpp"
#include "zelk/base/math/extended.hpp"

namespace zelk::x87 {

// The f64 pi and 2pi; the unit's pi is one of these plus a tail (below).
inline constexpr double pi = 3.141592653589793;
inline constexpr double two_pi = 6.283185307179586;

// The part of the unit's pi below the f64 pi: the significand it loads is ...235 with bit 10 of
// the word clear (or while no thread is directed), ...234 with it set.
double pi_tail();
double two_pi_tail();

double sin(double x);
double cos(double x);
std::pair<double, double> sin_cos(double x);

// A rotation about axis 0, 1 or 2 into the row-major 3x3 matrix m; refuses angles of 2^63 or
// more with "an angle fsincos cannot take" and writes nothing then.
Status axis_rotation_matrix(std::uint8_t axis, float m[9], const X87Extended& angle);

// The arc tangent of y/x divided by the unit's pi.
double atan2_over_pi(double y, double x);
// The arc tangent of y/x in the quadrant of (x, y), formed in 80 bits and rounded to f64 in the
// thread's mode.
double f80_atan2(float y, float x);
// The unit's pi divided by x.
double pi_over(double x);
// The unit's 2pi less the angle, as f32.
float angle_complement(float angle);

// Points around a circle: for k < count, run[3k+1] = cos(u)*radius and run[3k] = sin(u)*radius
// with u stepping by (pi/n)*scale from 0; run[3k+2] is left alone. A count of 0 or less writes
// nothing; a run shorter than 3*count values is refused with "points past their run".
Status circle_points(std::span<float> run, std::int32_t count, std::int32_t n, float radius, float scale);

}  // namespace zelk::x87
