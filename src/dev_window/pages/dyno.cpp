/*
 * Measures one drive value by setting speeds and throttle in the borrowed work, running the gear,
 * engine and drive steps in order and reading the result from the record. `drive_at` leaves its
 * changes behind, even when it returns no point. A `KeptWords` must therefore be made before the
 * first call and outlive the last.
 */
#include "dev_window/pages/dyno.hpp"

#include "physics/engine.hpp"
#include "physics/layout.hpp"
#include "physics/step.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::dev_window::dyno {

namespace {

namespace pc = physics::car;
namespace pr = physics::record;
namespace pk = zelk::constants;

constexpr std::int32_t full_throttle = 256;
constexpr std::array<std::size_t, 3> dyno_speed_words = {pc::forward_speed, pc::front_wheel_speed, pc::rear_wheel_speed};
constexpr std::size_t dyno_working_first = blocks::physics_dev_words;  // the drive's five working words
// Restoring relies on the five words being adjacent 4-byte floats: the first is at +0 and the last
// at +16, which is what 4 * k reaches for k = 4.
static_assert(dyno_working_first == pr::throttle_torque && pr::power_share == dyno_working_first + 16);

}  // namespace

DynoPoint drive_at(Session& session, float v) {
    return physics::borrow_work(session, physics::RaceInputs{}, [&](physics::CarWork& work) -> DynoPoint {
        // All three speeds get the same v, so the wheels turn at the car's own speed.
        for (const std::size_t at : dyno_speed_words) work.car.set_f32(at, v);
        if (!physics::gearing::through_gear(work).ok()) return {};
        const float g = work.car.f32(pc::engine_speed);
        const float limit = work.car.f32(pc::engine_speed_max);
        // Written as `!(g >= 0)` because a comparison with NaN is false, so NaN is refused here
        // too, where `g < 0` would let it through.
        if (!(g >= 0) || g >= limit) return {};
        work.car.set_i32(pc::throttle, full_throttle);
        physics::engine_torque(work);

        auto& rec = work.record;
        const float engine_drive = physics::throttle_torque(full_throttle, work.constant(pk::throttle_scale),
                                                            rec.f32(pr::engine_torque), rec.f32(pr::engine_brake));
        rec.set_f32(pr::throttle_torque, engine_drive);
        // gear + 1 lies in 0..8 here: the gear step refused every other gear but neutral.
        const std::int32_t gear = work.car.i32(pc::gear);
        const float ratio = rec.f32(pr::ratio_of(gear));
        const float drive = physics::wheel_torque(work.constant(pk::drive_divisor), engine_drive,
                                                  work.engine.f32(sections::engine_parameters::torque_scale), ratio);
        // The cut is applied in the record before `power_factor` runs, and the point reads the
        // record afterwards, not the local `drive`.
        rec.set_f32(pr::wheel_torque, work.car.i32(pc::drive_cut) != 0 ? 0.0f : drive);
        physics::power_factor(work);
        return {1, rec.f32(pr::wheel_torque), (x87::Value(g) / limit).f32()};
    });
}

// Only a reference to the session is kept, so the session must outlive this object.
KeptWords::KeptWords(Session& session) : session_(session) {
    {
        auto car = session.current_car.read();
        gear_ = car->i32(pc::gear);
        throttle_ = car->i32(pc::throttle);
        for (std::size_t k = 0; k < speeds_.size(); ++k) speeds_[k] = car->f32(dyno_speed_words[k]);
        engine_speed_ = car->f32(pc::engine_speed);
    }
    working_ = session::words_2236(session);
}

// The words go back into whatever car is current at this moment, so the current car must stay the
// same while the object lives.
KeptWords::~KeptWords() {
    {
        auto car = session_.current_car.write();
        car->set_i32(pc::gear, gear_);
        car->set_i32(pc::throttle, throttle_);
        for (std::size_t k = 0; k < speeds_.size(); ++k) car->set_f32(dyno_speed_words[k], speeds_[k]);
        car->set_f32(pc::engine_speed, engine_speed_);
    }
    auto record = session::physics_record_mut(session_);
    for (std::size_t k = 0; k < working_.size(); ++k) record->set_f32(dyno_working_first + 4 * k, working_[k]);
}

}  // namespace zelk::dev_window::dyno
