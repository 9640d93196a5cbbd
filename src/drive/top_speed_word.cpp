/*
 * Scales the current car's absolute speed by the session's speed factor, narrowing the product to
 * a float once, and overwrites the source word on every call.
 */
#include "drive/top_speed_word.hpp"

#include "physics/layout.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/physics_constants.hpp"

namespace zelk::drive {

void note_car_speed(Session& session) {
    const float factor = session.physics_constants.at(constants::speed_factor);
    auto car = session.current_car.write();
    const float speed = (x87::Value(car->f32(physics::car::abs_speed)) * x87::Value(factor)).f32();
    car->set_f32(physics::car::running_source, speed);
}

}  // namespace zelk::drive
