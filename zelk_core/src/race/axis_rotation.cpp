// STAND-IN: see axis_rotation.hpp.
#include "zelk/core/race/axis_rotation.hpp"

#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::race {

void set_axis_rotation(x87::Matrix4& M, int axis, std::int32_t angle) {
    constexpr double two_pi = 6.283185307179586;
    auto [s64, c64] = x87::sin_cos(static_cast<double>(angle) * (two_pi / angle_units_per_turn));
    float s = x87::store_f32(s64), c = x87::store_f32(c64);
    M = {};
    int a = axis == 0 ? 1 : 0, b = axis == 2 ? 1 : 2;  // the two axes the rotation turns
    int fixed = axis == 0 ? 0 : axis == 1 ? 1 : 2;
    M.at(fixed, fixed) = 1.0f;
    M.at(a, a) = c;
    M.at(b, b) = c;
    M.at(a, b) = axis == 1 ? -s : s;
    M.at(b, a) = axis == 1 ? s : -s;
    M.at(3, 3) = 1.0f;
}

}  // namespace zelk::race
