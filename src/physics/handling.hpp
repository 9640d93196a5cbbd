// The arithmetic that turns a car's grades and set-up into physics values: a handling value
// between its ends by a grade, a two-point ramp, and one less a sum of products.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "physics/work.hpp"
#include "zelk/base/math/extended.hpp"

namespace zelk::physics {

inline constexpr std::size_t handling_values = 2168;  // nine f32 in the physics record
inline constexpr std::size_t handling_count = 9;
// The two the drive's steering reads (Steering j and Steering k): the analog steering's scale and
// the factor of the keyboard steering's rate, both from the car's steering sensitivity.
inline constexpr std::size_t steering_scale = handling_values + 4 * 7;
inline constexpr std::size_t keyboard_rate_factor = handling_values + 4 * 8;

struct HandlingEntry {
    std::size_t index;  // 0..8
    std::int32_t grade;
    float high;
    float low;
};
// low + (grade / scale) * (high - low), stored as handling value `index`; an index past 8 is a
// fault of the caller and stops the thread.
float set_handling(float scale, RecordImage record, const HandlingEntry& entry);

struct Ramp {
    float x0, y0, x1, y1;
};
// y0 below x0 (or for a NaN x), y1 from x1 on, y0 while the flat span is NaN or equals x1 - x0,
// else the straight line between.
float ramp_value(const Ramp& ramp, float x, float flat_span);

struct ProductTriple {
    float a, b, c;
};
// 1 - a0 b0 c0 - a1 b1 c1 - ..., as an 80-bit value.
void one_less_products(x87::X87Extended& out, std::span<const ProductTriple> triples);

}  // namespace zelk::physics
