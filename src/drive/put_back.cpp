/*
 * Turns a press of the put-back key into a reset of the session's current car, followed by a full
 * stop. The request is tested under a read hold, the physics reset then moves the car, and a
 * separate write hold clears its speeds. The order matters: the stop comes last, so no speed left
 * by the reset survives it.
 */
#include "drive/put_back.hpp"

#include <fmt/format.h>

#include "drive/car_fields.hpp"
#include "physics/course/free_place.hpp"
#include "physics/layout.hpp"
#include "physics/race_rules.hpp"
#include "physics/step.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::drive {
namespace {

// The car's motion: its speeds along and across, its wheels' and its turning, all stopped.
constexpr std::size_t motion_words[] = {
    physics::car::velocity,          physics::car::velocity + 4,        physics::car::velocity + 8,
    physics::car::turn,              physics::car::turn + 4,            physics::car::turn + 8,
    physics::car::heading_velocity,  physics::car::up_velocity,         physics::car::forward_speed,
    physics::car::front_wheel_speed, physics::car::rear_wheel_speed,    physics::car::mean_wheel_speed,
    physics::car::abs_speed,         physics::car::side_speed,          physics::car::yaw_spin,
    physics::car::wanted_yaw_spin,   physics::car::forward_slip,
};

}  // namespace

Status put_back_on_request(RaceContext& context) {
    {
        // The read hold ends with this block, so it is released before the reset and the later
        // write take the session.
        auto record = context.session.current_car.read();
        if ((record->u32(car::keys_pressed) & put_back_bit) == 0) return ok();
        // A car without a driver, already finished or not yet started ignores the key, and that
        // counts as success, not an error.
        if (record->u8(car::driver_kind) == 0 || record->i32(car::finish_flag) != 0 ||
            record->i32(car::run_ticks) < physics::start_given)
            return ok();
    }
    physics::CallerContext caller;
    physics::StepContext step{context.session, caller};
    ZELK_TRY(physics::reset_car(step));
    {
        // A failed reset has already returned above, so the motion is cleared only for a car that
        // was really moved.
        auto record = context.session.current_car.write();
        for (std::size_t at : motion_words) record->set_f32(at, 0.0f);
    }
    program_log::write_line(fmt::format("drive::put_back: car {} put back on the course",
                                        physics::current_car_number(context.session)));
    return ok();
}

}  // namespace zelk::drive
