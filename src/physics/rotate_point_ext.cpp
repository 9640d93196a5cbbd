#include "physics/rotate_point_ext.hpp"

#include "zelk/base/math/value.hpp"

namespace zelk::scene {

using x87::Value;

void rotate_point_ext(x87::X87Extended out[3], std::span<const float, 15> m, const x87::X87Extended in[3]) {
    Value x = x87::f80_to_f64(in[0]), y = x87::f80_to_f64(in[1]), z = x87::f80_to_f64(in[2]);
    // Value applies the thread's mode, and nothing beyond the plain operation while it is nearest.
    for (int c = 0; c < 3; ++c) {
        Value r = Value(m[12 + c]) + (Value(m[c]) * x + (Value(m[4 + c]) * y + Value(m[8 + c]) * z));
        out[c] = x87::f64_to_f80(r.f64());
    }
}

void rotate_f32(float out[3], std::span<const float, 15> matrix, const float in[3]) {
    x87::X87Extended wide[3], turned[3];
    for (int k = 0; k < 3; ++k) wide[k] = x87::f64_to_f80(in[k]);
    rotate_point_ext(turned, matrix, wide);
    for (int k = 0; k < 3; ++k) out[k] = x87::f80_to_f32(turned[k]);
}

}  // namespace zelk::scene
