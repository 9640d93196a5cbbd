/*
 * Interpolates in the emulated x87 arithmetic and rounds to f32 or f64 where a result is stored,
 * returned or compared; the functions share no state.
 */
#include "physics/handling.hpp"

#include <cmath>
#include <string>

#include "zelk/base/math/value.hpp"

namespace zelk::physics {

using x87::Value;

float set_handling(float scale, RecordImage record, const HandlingEntry& entry) {
    if (entry.index >= handling_count) panic("a handling value past 8: " + std::to_string(entry.index));
    // The grade is not clamped: with low 1, high 3 and scale 10, grade 5 gives 2 and grade 15
    // gives 4.
    float value =
        (Value(entry.low) + (Value(static_cast<double>(entry.grade)) / scale) * (Value(entry.high) - entry.low)).f32();
    record.set_f32(handling_values + 4 * entry.index, value);
    return value;
}

float ramp_value(const Ramp& ramp, float x, float flat_span) {
    // Written as a negated >= so that a NaN x, which fails the comparison, also takes y0.
    if (!(x >= ramp.x0)) return Value(ramp.y0).f32();
    if (x >= ramp.x1) return Value(ramp.y1).f32();
    double span = (Value(ramp.x1) - ramp.x0).f64();
    if (std::isnan(flat_span) || double{flat_span} == span) return Value(ramp.y0).f32();
    return (Value(ramp.y0) + (Value(x) - ramp.x0) / span * (Value(ramp.y1) - ramp.y0)).f32();
}

void one_less_products(x87::X87Extended& out, std::span<const ProductTriple> triples) {
    Value r = 1.0;
    for (const ProductTriple& t : triples) r = r - Value(t.a) * t.b * t.c;
    out = x87::f64_to_f80(r.f64());
}

}  // namespace zelk::physics
