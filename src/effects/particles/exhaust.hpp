// One exhaust smoke particle (ring kind 13) a car and frame: it starts at the car model's mark
// point, relative to the car, spread along this frame's path, moves with the car's third matrix
// row, and its strength follows the car's smoke input.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "effects/particles/car_marks.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"

namespace zelk::effects {

inline constexpr std::string_view exhaust_model_past = "a car model past flt_769312's 34 entries";
inline constexpr std::uint32_t exhaust_kind = 13;

// Ok with one particle added, or none when the ring is full; the car's checks run either way.
Status emit_exhaust_smoke(Session& session, CarMarksC car);

// The helpers of the smoke, each rounded in the thread's mode.
struct LoweredPoint {
    float x = 0, y = 0, floor = 0, z = 0;
};
// (a o.z, a (o.y - b), -a o.x) through the matrix, less its position row; floor = y - d.
LoweredPoint rotate_offset(const std::array<float, 3>& o, const x87::Matrix4& m, float a, float b, float d);
// c - c / (a b + c).
float fade_term(float a, float b, float c);
// (m20 s f0, m21 s f1, m22 s f2).
std::array<float, 3> scale_by_parts(const x87::Matrix4& m, float s, const std::array<float, 3>& factors);
// p + ((n k) v) t, a component at a time.
std::array<float, 3> point_along(std::int32_t n, const std::array<float, 3>& v, std::int32_t t,
                                 const std::array<float, 3>& p, float k);
// round(a b + c).
std::int32_t round_product_sum(float a, float b, float c);

}  // namespace zelk::effects
