// One particle of spray (ring kind 5, wet ground) or of snow cloud (ring kind 11) from a wheel
// that slips: it starts beside the contact, relative to the car, and flies sideways with the slip
// and along the car with the ground speed.
#pragma once

#include <array>
#include <cstdint>

#include "effects/particles/car_marks.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

// What the switchboard hands the spray: the record (held for writing through the call), the ring
// kind, the record's push and lift words, its jitter, throw and spin words, the particle's life
// and the mode (0 the spray, 1 the snow cloud).
struct SprayDescriptor {
    marks::SprayParams* params = nullptr;
    std::uint32_t kind = 0;
    float push_x = 0, push_y = 0, push_z = 0, lift = 0;
    float jitter_amount = 0, throw_z = 0, throw_y = 0, throw_x = 0, spin_gain = 0;
    std::int32_t life = 0;
    std::uint8_t mode = 0;
};
// The descriptor of a record as the switchboard lays it out.
SprayDescriptor spray_descriptor(marks::SprayParams& params, std::uint32_t kind, std::int32_t life, std::uint8_t mode);

namespace slip_spray {

float slip_difference(float a, float b);
// ((a row0_k + b row2_k) + contact_k) - position_k.
std::array<float, 3> start_point(std::int32_t a, const x87::Matrix4& m, std::int32_t b,
                                 const std::array<float, 3>& contact_point);
// The sideways push of the slip, lifted: x = push_x row0_x side slip, y = (push_y row0_y side +
// lift) slip, z = push_z row0_z side slip.
std::array<x87::Value, 3> start_velocity(const SprayDescriptor& d, const x87::Matrix4& m, std::int32_t side,
                                         float slip);
// (a b) c + d.
float throw_component(float a, float b, float c, float d);
std::int32_t spin_of(std::int32_t side, float gain);

}  // namespace slip_spray

// At most one particle: the spray throws while the ground speed is not zero, the snow cloud while
// its integer magnitude is above 1. A particle due while the handle is 0 fails with "a null car
// object or matrix" before anything changes.
Status emit_slip_spray(Session& session, const SprayDescriptor& d, const WheelContact& contact, std::uint32_t colour,
                       std::uint32_t matrix_car);

}  // namespace zelk::effects
