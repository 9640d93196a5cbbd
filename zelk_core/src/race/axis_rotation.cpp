#include "zelk/core/race/axis_rotation.hpp"

#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::race {

void set_axis_rotation(const AngleUnit& unit, AxisRotations& record, int axis, std::int32_t angle) {
    using x87::Value;
    const Value theta = Value(angle) / Value(unit.q) / Value(unit.q) / Value(unit.t);
    const auto [s64, c64] = x87::sin_cos(theta.f64());
    const float s = x87::store_f32(s64), c = x87::store_f32(c64);
    const int n = axis == 0 ? 0 : axis == 1 ? 1 : 2;
    record.sine_cosine[static_cast<std::size_t>(n)] = {s, c};
    // The cells the rotation turns, by word (row-major): cosine, sine, negated sine, cosine.
    static constexpr int cells[3][4] = {{5, 6, 9, 10}, {0, 8, 2, 10}, {0, 1, 4, 5}};
    auto& m = record.axes[static_cast<std::size_t>(n)].m;
    const auto& w = cells[n];
    m[static_cast<std::size_t>(w[0])] = c;
    m[static_cast<std::size_t>(w[1])] = s;
    m[static_cast<std::size_t>(w[2])] = -s;  // the sign bit flipped: -0.0 for a sine of 0
    m[static_cast<std::size_t>(w[3])] = c;
}

}  // namespace zelk::race
