/*
 * Converts the forces of one step into multiples of gravity, and books an impact against one of
 * eight body octants. sum_forces reads fields of the same readouts image that it writes to, so
 * those must be filled first.
 */
#include "physics/force_readouts.hpp"

#include <cmath>

#include "physics/helpers.hpp"
#include "physics/layout.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::physics {

using x87::Value;
namespace fr = sections::force_readouts;

namespace {

constexpr float least_impact = 4.0f;

}  // namespace

void sum_forces(float step_length, ImageCRef<blocks::PhysicsRecord::size> record, ReadoutsImage readouts) {
    float g = record.f32(record::gravity);
    auto y = [&](std::size_t n) { return record.f32(record::body(n) + record::force_y); };
    readouts.set_f32(fr::force_x, (Value(readouts.f32(fr::side_grip_used)) / g / step_length).f32());
    readouts.set_f32(fr::force_xu, (Value(readouts.f32(fr::excess_slide)) / g / step_length).f32());
    readouts.set_f32(fr::force_z,
                     ((Value(readouts.f32(fr::front_applied)) + readouts.f32(fr::rear_applied)) / g / step_length).f32());
    // Sums bodies 6 to 9 for the wheels and 0 to 4 for the body; body 5 is in neither. These are
    // not divided by the step length.
    readouts.set_f32(fr::wheel_load, ((((Value(y(6)) + y(7)) + y(8)) + y(9)) / g).f32());
    readouts.set_f32(fr::body_load, (((((Value(y(0)) + y(1)) + y(2)) + y(3)) + y(4)) / g).f32());
}

void hit_octants(float limit, CarImage car, float divisor) {
    float size = car.f32(car::impact + 12);
    if (!(size >= least_impact)) return;
    auto negative = [&](std::size_t k) {
        float v = car.f32(car::impact + 4 * k);
        return v < 0 || std::isnan(v);
    };
    // Signs of (-, +, -) give 4 + 0 + 1 = octant 5; a NaN component counts as negative.
    std::size_t octant = 4 * negative(0) + 2 * negative(1) + negative(2);
    float r = (Value(size) / divisor).f32();
    // Catches NaN as well as negative shares before the upper limit applies.
    if (!(r >= 0)) r = 0.0f;
    if (r >= limit) r = limit;
    std::size_t at = car::hit_shares + 4 * octant;
    car.set_f32(at, blend_toward_one(car.f32(at), r));
}

}  // namespace zelk::physics
