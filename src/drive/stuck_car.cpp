/*
 * Counts, for each car, the steps in a row it spends slow and off the course, and has the physics
 * put it back when the count runs out. note_off_course supplies the mark that reset_stuck_car
 * tests on the car's next step, and a single step that fails the test ends the streak.
 */
#include "drive/stuck_car.hpp"

#include <cmath>

#include "physics/contact_layout.hpp"
#include "physics/course/free_place.hpp"
#include "physics/layout.hpp"
#include "physics/step.hpp"
#include "zelk/base/memory/physics_records.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {

namespace {

constexpr std::uint32_t stuck_arcade_mode = 2;

void clear_recovery(StuckWatch& watch) {
    watch.count = 0;
    watch.recovery = 0;
    watch.recovery_pair = {};
}

}  // namespace

void note_off_course(RaceContext& context, std::uint32_t car) {
    if (car >= context.race.stuck_watch.size()) return;
    context.race.stuck_watch[car].off_course =
        context.session.probe_record.read()->u32(sections::probe_record::off_course_flag);
}

Status reset_stuck_car(RaceContext& context) {
    if (context.race.race_ticks < stuck_watch_from) return ok();
    const std::uint32_t car = physics::current_car_number(context.session);
    if (car >= context.race.stuck_watch.size())
        return Error::bad_input("a current car past 7 (the per-car table's room)");
    StuckWatch& watch = context.race.stuck_watch[car];
    std::uint32_t reset_count = 0;
    bool slow = false;
    {
        auto record = context.session.current_car.read();
        const float speed = record->f32(physics::car::abs_speed);
        // A speed that is not a number counts as standing still.
        slow = std::isnan(speed) || speed < stuck_speed;
        reset_count = record->u32(physics::car::reset_count);
    }
    const bool stuck = watch.off_course != 0 &&
                       race::owner_shared::game_mode(context.session) != stuck_arcade_mode && slow;
    if (!stuck) {
        if (watch.count != 0) clear_recovery(watch);
        return ok();
    }
    // The first stuck step only starts the count and sets the recovery values.
    if (watch.count == 0) {
        watch.recovery = stuck_recovery;
        watch.recovery_pair = stuck_recovery_pair;
        watch.count = 1;
        return ok();
    }
    if (++watch.count <= stuck_steps) return ok();
    // Adds what is left of the reset timer: a reset_count of 100 adds 600.
    context.race.stuck_reset_time += stuck_reset_due - reset_count;
    // The car is moved: its mark and count start afresh from its next step.
    clear_recovery(watch);
    watch.off_course = 0;
    // The reset runs with a default caller context, so the race's sound feed, camera and notice
    // queues are not attached to it.
    physics::CallerContext caller;
    physics::StepContext step{context.session, caller};
    return physics::reset_car(step);
}

}  // namespace zelk::drive
