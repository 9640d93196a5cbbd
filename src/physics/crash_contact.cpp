#include "physics/crash_contact.hpp"

#include <algorithm>
#include <cmath>

#include "zelk/base/math/value.hpp"

namespace zelk::physics {

bool is_crash(std::int32_t least_depth, bool all_wheels_off) {
    return least_depth < crash_depth && (least_depth < 0 || all_wheels_off);
}

float crash_factor(float d, float speed_share, float step_length, float f1, float f2) {
    using x87::Value;
    const Value heading = (Value(d) + Value(1.0)) / Value(2.0) + Value(2.0);
    return ((((heading * Value(speed_share)) * Value(step_length)) * Value(f1)) * Value(f2)).f32();
}

std::int32_t crash_volume(float speed_size) {
    const double product = (x87::Value(50.0) * x87::Value(speed_size)).f64();
    const double nearest = std::nearbyint(product);
    if (std::isnan(nearest) || nearest < -2147483648.0 || nearest > 2147483647.0) return 64;
    return std::clamp(static_cast<std::int32_t>(nearest) - 1, 0, 64);
}

float yaw_kept(float up_y) {
    const float v = ((x87::Value(up_y) + x87::Value(64.0)) / x87::Value(64.0)).f32();
    return v >= 1.0f ? 1.0f : v;
}

}  // namespace zelk::physics
