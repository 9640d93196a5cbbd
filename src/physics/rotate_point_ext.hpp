// The point rotation of the physics and the cameras: three 80-bit values through the first
// three columns of a 4 x 4 matrix (row 3 the translation), every product and sum in the
// thread's rounding.
#pragma once

#include <span>

#include "zelk/base/math/extended.hpp"

namespace zelk::scene {

// out_c = M(3, c) + (M(0, c) x + (M(1, c) y + M(2, c) z)) for c = 0, 1, 2.
void rotate_point_ext(x87::X87Extended out[3], std::span<const float, 15> matrix, const x87::X87Extended in[3]);

// The same for an f32 point, each result rounded to f32 in the thread's mode.
void rotate_f32(float out[3], std::span<const float, 15> matrix, const float in[3]);

}  // namespace zelk::scene
