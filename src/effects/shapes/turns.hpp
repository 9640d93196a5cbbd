// The swing of the shapes' two parts and the plane geometry of their masks: the raised-cosine
// swing profile and its step angles, the grid snap of the corner tables, and the edge bases and
// frame transforms of the pixel tables. Every operation rounds in the thread's mode.
#pragma once

#include <cstdint>
#include <utility>

#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/shape_block.hpp"

namespace zelk::effects::turns {

// The thread's control word kept on entry and loaded back on every way out; `toward_zero` sets
// the rounding bits to 3 in between.
class KeptRounding {
  public:
    KeptRounding();
    KeptRounding(const KeptRounding&) = delete;
    KeptRounding& operator=(const KeptRounding&) = delete;
    ~KeptRounding();
    void toward_zero() const;
    void restore() const;

  private:
    std::uint16_t kept_;
};

// base + amp*(1 - cos(pi/n * i)), formed as f32(((amp*(-c)) + base) + amp).
float raised_cosine(std::int32_t n, std::int32_t i, float amp, float base);
// With amp = f32((target - base) * turn factor): (raised_cosine(N0, k + 1), raised_cosine(N1, k)).
std::pair<float, float> turn_angles(const marks::ShapeValues& values, std::int32_t k, float target, float base);
// Keeps the turn parameter as the current one and gives step k's angle of turn_angles.
float ring_turn_angle(std::int32_t k, float swing, marks::ShapeValues& values, float parameter);

float int_over_f32(std::int32_t a, float b);
float int_minus_f32(std::int32_t a, float b);

// (clamp(round(first*G0), 0, 0x7FFF) / G3, clamp(round(second*G1), 0, 0xFFFF) / G2).
std::pair<double, double> snap_to_mask_grid(double first, double second, const marks::ShapeValues& values);

// Rows (dx, dy) and (-dy, dx) of E - O, or (dx, -dy) and (dy, dx) flipped; the third row and
// column stay the identity's.
void edge_basis(x87::Matrix3& basis, marks::Vertex2 o, marks::Vertex2 e, bool flip);
// Each row times L / |row|.
void scale_basis(x87::Matrix3& basis, const marks::ShapeValues& values);
// (R1 . (second, first), R0 . (second, first)).
std::pair<double, double> frame_transform(double first, double second, const x87::Matrix3& basis);

}  // namespace zelk::effects::turns
