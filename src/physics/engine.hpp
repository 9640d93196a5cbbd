// The engine of the current car: the torque curve at the current revs with the engine brake,
// the throttle and power scaling into wheel torque, the coupling of engine speed and
// driven-wheel speed through the gear, and the engine's free spin in neutral or in the air.
#pragma once

#include <cstdint>

#include "physics/work.hpp"
#include "zelk/base/error.hpp"

namespace zelk::physics {

// Engine torque (physics record 2068) and the engine brake torque (2064) at the current revs.
void engine_torque(CarWork& work);

// (engine + brake) * throttle / scale - brake.
float throttle_torque(std::int32_t throttle, float scale, float engine, float brake);
// throttle torque * power word / ratio / divisor.
float wheel_torque(float divisor, float throttle, float power_word, float ratio);

// The power share (2076) from the gearing set-up and the forward speed; scales the wheel torque.
void power_factor(CarWork& work);

// The ratio of the car's gear, or the refusal of a gear outside -1..7.
Result<float> gear_ratio_of(const CarWork& work);

namespace gearing {
// Engine speed from the driven wheels through the gear (nothing in neutral).
Status through_gear(CarWork& work);
// The driven wheels' speed from the engine speed through the gear (nothing in neutral).
Status wheels_from_engine(CarWork& work);
}  // namespace gearing

// Slows free wheels, then sets the engine speed from the wheels.
Status engine_from_wheels(CarWork& work);
// The engine's free spin: in neutral; and in gear while the driven wheels are free.
void spin_engine(CarWork& work);
void spin_engine_in_neutral(CarWork& work);
Status spin_engine_in_air(CarWork& work);

// The engine force sub-step of the physics step: the rev limiter, engine torque, throttle
// torque, wheel torque (none during the drive cut) and the power share.
Status engine_step(CarWork& work);

}  // namespace zelk::physics
