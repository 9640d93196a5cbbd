#include "physics/body_motion.hpp"

#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::physics {

AxisRotation axis_rotation(float angle, const std::array<float, 3>& axis) {
    using x87::Value;
    const auto [sine, cosine] = x87::sin_cos(angle);
    const float s = Value(sine).f32();
    const float c = Value(cosine).f32();
    const float t = (Value(1.0) - Value(c)).f32();
    const auto [x, y, z] = axis;
    auto product = [](float a, float b, float d) { return ((Value(a) * Value(b)) * Value(d)).f32(); };
    auto scaled = [](float a, float b) { return (Value(a) * Value(b)).f32(); };
    const float txz = product(t, x, z), txy = product(t, x, y), tyz = product(t, y, z);
    const float sx = scaled(s, x), sy = scaled(s, y), sz = scaled(s, z);
    auto diagonal = [&](float component) {
        const Value root = x87::sqrt(Value(component < 0 ? -component : component));
        return (Value(c) + Value(t) * root).f32();
    };
    auto add = [](float a, float b) { return (Value(a) + Value(b)).f32(); };
    auto sub = [](float a, float b) { return (Value(a) - Value(b)).f32(); };

    AxisRotation rotation;
    rotation.matrix.m = {diagonal(x), add(txy, sz), sub(txz, sy), 0,
                         sub(txy, sz), diagonal(y), add(tyz, sx), 0,
                         add(txz, sy), sub(tyz, sx), diagonal(z), 0,
                         0,            0,           0,           1};
    rotation.work = {s, c, t, txz, txy, tyz, sx, sy, sz};
    return rotation;
}

std::int32_t angle_to_int(float a, float b, float c, float d) {
    using x87::Value;
    return (((Value(a) * Value(b)) * Value(c)) * Value(d)).i32();
}

}  // namespace zelk::physics
