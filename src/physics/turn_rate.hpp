// The turning step: the wanted yaw spin from the steering, slide and throttle terms, the yaw
// spin stepped toward it by a bounded amount, and the change as a yaw couple at the two axles.
#pragma once

#include <cstdint>

#include "physics/work.hpp"
#include "zelk/base/math/engine_tables.hpp"

namespace zelk::physics {

// `remainder` is the Session's turn-rate remainder: what the yaw spin kept short of its wanted
// value.
void turn_rate(CarWork& work, engine_tables::Payload tables, float& remainder);

}  // namespace zelk::physics
