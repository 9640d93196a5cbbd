/*
 * Computes the shapes' swing angles and the geometry of their masks in emulated x87 arithmetic.
 * turn_angles scales the swing by the turn factor and puts it through raised_cosine for both
 * parts; ring_turn_angle takes the second result after storing its parameter in the shared shape
 * values. A basis filled by edge_basis can be rescaled in place by scale_basis and is then read by
 * frame_transform.
 */
#include "effects/shapes/turns.hpp"

#include <algorithm>

#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::effects::turns {

using x87::Value;

KeptRounding::KeptRounding() : kept_(x87::control_word()) {}
KeptRounding::~KeptRounding() {
    restore();
}
void KeptRounding::toward_zero() const {
    x87::load_control_word(static_cast<std::uint16_t>(kept_ | x87::rounding_bits));
}
void KeptRounding::restore() const {
    // Loads only when the word differs, so the destructor's call after an explicit restore loads
    // nothing.
    if (x87::control_word() != kept_) x87::load_control_word(kept_);
}

float raised_cosine(std::int32_t n, std::int32_t i, float amp, float base) {
    // With n = 4, amp = 2 and base = 1 the result is 1 at i = 0, 3 at i = 2 and 5 at i = 4: it
    // climbs from base to base + 2*amp.
    const Value c = x87::cos((Value(x87::pi_over(static_cast<double>(n))) * Value(i)).f64());
    return (((Value(amp) * -c) + Value(base)) + Value(amp)).f32();
}

std::pair<float, float> turn_angles(const marks::ShapeValues& values, std::int32_t k, float target, float base) {
    const float amp = ((Value(target) - Value(base)) * Value(values.turn_factor)).f32();
    return {raised_cosine(values.turn_count_0, k + 1, amp, base), raised_cosine(values.turn_count_1, k, amp, base)};
}

float ring_turn_angle(std::int32_t k, float swing, marks::ShapeValues& values, float parameter) {
    values.current_parameter = parameter;
    return turn_angles(values, k, swing, parameter).second;
}

float int_over_f32(std::int32_t a, float b) {
    return (Value(a) / Value(b)).f32();
}
float int_minus_f32(std::int32_t a, float b) {
    return (Value(a) - Value(b)).f32();
}

namespace {
// The rounded integer of v*g held to 0..top; a NaN or out-of-range product counts as 0.
double snapped(double v, float g, std::int32_t top, float divisor) {
    std::int32_t n = (Value(v) * Value(g)).i32();
    if (n == INT32_MIN) n = 0;
    // With top 0x7FFF a product of 40000 is held to 32767, and a negative one becomes 0.
    n = std::clamp(n, 0, top);
    return (Value(n) / Value(divisor)).f64();
}
}  // namespace

std::pair<double, double> snap_to_mask_grid(double first, double second, const marks::ShapeValues& values) {
    return {snapped(first, values.grid[0], 0x7FFF, values.grid[3]), snapped(second, values.grid[1], 0xFFFF, values.grid[2])};
}

void edge_basis(x87::Matrix3& basis, marks::Vertex2 o, marks::Vertex2 e, bool flip) {
    const float dx = (Value(e.x) - Value(o.x)).f32(), dy = (Value(e.y) - Value(o.y)).f32();
    basis.m = {dx, flip ? -dy : dy, 0, flip ? dy : -dy, dx, 0, 0, 0, 1};
}

void scale_basis(x87::Matrix3& basis, const marks::ShapeValues& values) {
    for (int row = 0; row < 3; ++row) {
        const Value x = basis.at(row, 0), y = basis.at(row, 1), z = basis.at(row, 2);
        const Value length = x87::sqrt((x * x + (y * y + z * z)).f64());
        // The factor is fixed before the row is overwritten. With frame_length 10 the row (3, 4,
        // 0) has length 5 and becomes (6, 8, 0); the length divides, so a row must not be all
        // zero.
        const Value k = Value(values.frame_length) / length;
        for (int column = 0; column < 3; ++column) basis.at(row, column) = (Value(basis.at(row, column)) * k).f32();
    }
}

std::pair<double, double> frame_transform(double first, double second, const x87::Matrix3& basis) {
    // The second value goes with column 0 and the first with column 1.
    const Value a = second, b = first;
    const Value across = Value(basis.at(1, 0)) * a + Value(basis.at(1, 1)) * b;
    const Value along = Value(basis.at(0, 0)) * a + Value(basis.at(0, 1)) * b;
    return {across.f64(), along.f64()};
}

}  // namespace zelk::effects::turns
