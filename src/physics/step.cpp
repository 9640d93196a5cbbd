/*
 * Advances the current car by running a fixed table of small sub-steps in order, stopping at the
 * first one that fails. A sub-step either works on the borrowed records itself through on_work or
 * hands over to a function pointer in the context's parts. Sub-steps pass values to later ones
 * through the car record, the physics record and the context's passes_reached_limit, so the order
 * of the table matters. Borrows made by on_work end before a part is called, since the parts shown
 * borrow the same records for themselves.
 */
#include "physics/step.hpp"

#include <algorithm>

#include "physics/engine.hpp"
#include "physics/gearing.hpp"
#include "physics/ground_probes.hpp"
#include "physics/light_levels.hpp"
#include "physics/layout.hpp"
#include "physics/car_figures.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::physics {

using x87::Value;

// The cast to signed lets the mode be compared with the signed mode bounds in bookkeeping_step.
std::int32_t game_mode(Session& session) {
    return static_cast<std::int32_t>(race::owner_shared::game_mode(session));
}

std::uint32_t current_car_number(Session& session) {
    auto store = race::blocks_store::blocks_store_ref(session);
    return store->u32(race::blocks_store::word_at(race::blocks_store::current_car_word));
}

// Takes three consecutive floats, works the length out in extended precision and rounds once at
// the end. A velocity of (3, 0, 4) gives 5.
float velocity_length(const CarImage& car) {
    float v[3] = {car.f32(car::velocity), car.f32(car::velocity + 4), car.f32(car::velocity + 8)};
    x87::X87Extended length;
    x87::length3_f32(length, v);
    return x87::f80_to_f32(length);
}

namespace {

// (The probe list's room, probe_room, is the ground probes'.)
constexpr float side_speed_limit = 15.0f;

// 1. The replay owner's word is taken by the caller and handed on in the context.
Status replay_owner_check(StepContext&) {
    // Does nothing, but keeps its row so that the table stays at forty entries and the numbering
    // holds.
    return ok();
}

// 2. The car's own random state steps once.
Status random_step(StepContext& c) {
    // The number drawn is dropped; only the advanced state is kept, by writing it back to the car.
    return on_work(c, [](CarWork& w) {
        std::uint32_t state = w.car.u32(car::random_state);
        math::next_random_masked(state);
        w.car.set_u32(car::random_state, state);
    });
}

Status specs_step(StepContext& c) {
    SpecTable table(c.session.tables.car_list);
    return on_work(c, [&](CarWork& w) { return load_car_specs(table, w); });
}

Status gear_ratios_step(StepContext& c) {
    return on_work(c, [](CarWork& w) -> Status {
        // The fill's result is checked for failure only, so the body gives its own success.
        ZELK_TRY(fill_gear_ratios(w.car.i32(car::gearing), w, w.car.f32(car::engine_speed_max)));
        return ok();
    });
}

Status speed_step(StepContext& c) {
    return on_work(c, [](CarWork& w) { w.car.set_f32(car::abs_speed, velocity_length(w.car)); });
}

Status grades_step(StepContext& c) {
    return c.parts.reset_car_grades(c);
}

// The factor is copied out of the split record before the work records are borrowed. A car with a
// finish count of 0 gets 1.0 instead.
Status finished_factor_step(StepContext& c) {
    const float factor = c.session.split_record.read()->f32(sections::split_record::finished_factor);
    return on_work(c, [&](CarWork& w) {
        bool finished = w.car.i32(car::finish_count) != 0;
        w.record.set_f32(record::finished_factor, finished ? factor : 1.0f);
    });
}

// Both end modes are included. In a mode outside the range the sub-step succeeds without calling
// the bookkeeping.
Status bookkeeping_step(StepContext& c) {
    std::int32_t mode = game_mode(c.session);
    if (mode < mode_single || mode > mode_time_trial) return ok();
    return c.parts.race_bookkeeping(c);
}

// 9. Three words of a record the crash sound reads; they are cleared with the car's step.
Status clear_crash_words_step(StepContext&) {
    return ok();
}

// Sets the baselines for the rest of the step. The kept vertical velocity is subtracted again in
// sound_and_wear_step, and stall_step tests the hit byte, so this must run before anything in the
// step marks a hit.
Status step_start(StepContext& c) {
    return on_work(c, [](CarWork& w) {
        w.record.set_f32(record::start_vertical_velocity, w.car.f32(car::vertical_velocity));
        w.car.set_u8(car::hit_this_step, 0);
        w.car.fill(car::impact, 16, 0);
    });
}

// The probes are placed before the ground is felt with them. Feeling the ground is not done once
// for all: every contact pass and after_passes_step repeat it.
Status ground_step(StepContext& c) {
    ZELK_TRY(c.parts.place_probes(c));
    ZELK_TRY(c.parts.feel_ground(c));
    ZELK_TRY(c.parts.landing_bookkeeping(c));
    return c.parts.probe_and_keep(c);
}

// 12. The glow word follows 256 times its target: at once while held, else by 4 a step; not at
// all while the race settings' glow-freezing byte is set (the byte that also keeps the skids
// from being laid).
Status glow_step(StepContext& c) {
    if (race::owner_shared::settings::read(c.session)->u8(race::settings_cell::glow_frozen) != 0) return ok();
    return on_work(c, [](CarWork& w) {
        // The product is formed unsigned, so an extreme target wraps instead of overflowing a
        // signed integer.
        std::int32_t target = static_cast<std::int32_t>(static_cast<std::uint32_t>(w.car.i32(car::glow_target)) * 256u);
        std::int32_t glow = w.car.i32(car::glow);
        // A target of 3 means 768: with the hold word set the glow jumps there, otherwise a glow
        // of 0 needs 192 steps of 4. Starting from a multiple of 4, the glow lands exactly on the
        // target, which is a multiple of 256.
        if (w.car.i32(car::glow_hold) != 0) glow = target;
        else if (glow < target) glow += 4;
        else if (glow > target) glow -= 4;
        w.car.set_i32(car::glow, glow);
    });
}

// The mode passed on is the one borrow_work read from the race settings, not what the caller left
// in its inputs.
Status counters_step(StepContext& c) {
    return on_work(c, [](CarWork& w) { tick_car_counters(w.car, w.inputs.game_mode); });
}

Status surfaces_step(StepContext& c) {
    return c.parts.wheel_surfaces(c);
}

Status light_step(StepContext& c) {
    return light_levels(c.session);
}

// 16. The probe words are kept in the probe record for the contact passes.
Status saved_probes_step(StepContext& c) {
    auto probes = c.session.probe_record.write();
    return on_work(c, [&](CarWork& w) -> Status {
        // The count is checked before anything is written, so a refused list leaves both records
        // as they were. A count of 0 copies nothing and passes here, although contact_passes_step
        // refuses it later. A full list of 64 words takes 256 bytes.
        std::uint32_t n = w.car.u32(car::probe_count);
        if (n > probe_room) return Error::bad_input("a list of more than 0x40 dwords (past the saved list's room)");
        w.record.set_i32(record::contact_flag, 0);
        w.record.put_bytes(record::orientation_tail, w.car.bytes(car::orientation_tail, 12));
        w.record.put_bytes(record::orientation, w.car.bytes(car::orientation, 64));
        probes->put_bytes(sections::probe_record::kept_list, w.car.bytes(car::probe_words, 4 * n));
        return ok();
    });
}

// The whole block of records is zeroed, so nothing from the previous step is left in it when
// body_contacts_step comes to sum the contacts.
Status clear_contacts_step(StepContext& c) {
    return on_work(c, [](CarWork& w) {
        w.record.fill(record::body_contacts, record::body_contact_count * record::contact_size, 0);
    });
}

Status weights_step(StepContext& c) {
    ZELK_TRY(c.parts.set_wheel_weights(c));
    return c.parts.downforce(c);
}

Status gearbox_step(StepContext& c) {
    return on_work(c, [](CarWork& w) { return gearing::shift_step(w); });
}

Status engine_force_step(StepContext& c) {
    return on_work(c, [](CarWork& w) { return engine_step(w); });
}

// Only the copy in side_speed is limited; the heading velocity keeps its value. 22.5 becomes 15
// and -40 becomes -15, while a NaN fails both tests and passes through.
Status side_speed_step(StepContext& c) {
    return on_work(c, [](CarWork& w) {
        float side = w.car.f32(car::heading_velocity);
        if (side > side_speed_limit) side = side_speed_limit;
        if (side < -side_speed_limit) side = -side_speed_limit;
        w.car.set_f32(car::side_speed, side);
    });
}

Status turn_step(StepContext& c) {
    return c.parts.turn_rate(c);
}

Status drive_step(StepContext& c) {
    // The ratio is looked up in a borrow of its own that ends with this statement, because
    // drive_wheels_step then borrows the same records. A failed lookup ends the step before the
    // wheels are driven.
    ZELK_TRY(on_work(c, [](CarWork& w) -> Status {
        ZELK_TRY(gear_ratio_of(w));
        return ok();
    }));
    return c.parts.drive_wheels_step(c);
}

// Runs just before revs_limits_step, so whatever engine speed these three calls leave is brought
// within the limits there.
Status engine_speed_step(StepContext& c) {
    return on_work(c, [](CarWork& w) -> Status {
        ZELK_TRY(engine_from_wheels(w));
        spin_engine_in_neutral(w);
        return spin_engine_in_air(w);
    });
}

// 25. With the brake off the engine keeps at least its idle speed; never above its highest.
Status revs_limits_step(StepContext& c) {
    return on_work(c, [](CarWork& w) {
        float revs = w.car.f32(car::engine_speed);
        // The idle floor comes before the cap, so the cap wins if the two ever cross. With idle at
        // 900 and the highest at 7000, 400 becomes 900 and 7400 becomes 7000. With the brake on,
        // 400 stays 400.
        if (w.car.i32(car::brake) == 0 && revs < w.record.f32(record::idle_revs)) revs = w.record.f32(record::idle_revs);
        if (revs > w.record.f32(record::highest_revs)) revs = w.record.f32(record::highest_revs);
        w.car.set_f32(car::engine_speed, revs);
    });
}

Status wheels_and_springs_step(StepContext& c) {
    // Follows the limits step, so the wheels are worked out from the limited engine speed.
    ZELK_TRY(on_work(c, [](CarWork& w) { return gearing::wheels_from_engine(w); }));
    ZELK_TRY(c.parts.air_drag(c));
    return c.parts.wheel_springs(c);
}

Status body_contacts_step(StepContext& c) {
    ZELK_TRY(c.parts.sound_cue_e5(c));
    ZELK_TRY(c.parts.sum_body_contacts(c));
    ZELK_TRY(c.parts.body_contacts_to_motion(c));
    return c.parts.contact_motion_step(c);
}

// The speed is taken after the body contacts have changed the motion and before the first pass.
// The zero counter marks the first pass, and restore_motion_step later reads it to learn whether a
// pass moved the car.
Status pass_start_step(StepContext& c) {
    return on_work(c, [](CarWork& w) {
        w.record.set_f32(record::pass_speed, velocity_length(w.car));
        w.record.set_u32(record::pass_counter, 0);
    });
}

// 29. The contact passes: at least one, repeated while the car moved and the counter stays
// below the pass limit.
Status contact_passes_step(StepContext& c) {
    // Cleared here because a context can be used for more than one step, and clear_place_step must
    // not see the previous result.
    c.passes_reached_limit = false;
    const StepParts& p = c.parts;
    for (;;) {
        std::uint32_t counter = 0;
        // The counter is copied out so that the borrow is over before the parts run.
        ZELK_TRY(on_work(c, [&](CarWork& w) { counter = w.record.u32(record::pass_counter); }));
        bool first = counter == 0;
        // Each pass starts from cleared wheel records and feels the ground anew, since the
        // previous pass ended with a motion step.
        ZELK_TRY(p.clear_wheel_records(c));
        ZELK_TRY(p.feel_ground(c));
        ZELK_TRY(p.crossed_edge(c));
        ZELK_TRY(on_work(c, [](CarWork& w) -> Status {
            std::uint32_t n = w.car.u32(car::probe_count);
            if (n == 0 || n > probe_room) return Error::bad_input("a probe count of 0 or past 0x40");
            return ok();
        }));
        ZELK_TRY(p.wall_contacts(c));
        ZELK_TRY(p.ground_contact(c));
        ZELK_TRY(p.car_collisions(c));
        ZELK_TRY(p.face_contact(c));
        // Keeps the heading velocity as it stands before the wheel contacts are summed and, in the
        // first pass, turned into motion.
        ZELK_TRY(on_work(c, [](CarWork& w) {
            w.record.put_bytes(record::pass_heading_velocity, w.car.bytes(car::heading_velocity, 12));
        }));
        ZELK_TRY(p.sum_wheel_contacts(c));
        if (first) ZELK_TRY(p.wheel_contacts_to_motion(c));
        // A zero flag means the pass found nothing to correct. Returning before the counter is
        // raised leaves it at 0 when the very first pass settles, and restore_motion_step then
        // does nothing.
        bool moved = false;
        ZELK_TRY(on_work(c, [&](CarWork& w) { moved = w.record.i32(record::contact_flag) != 0; }));
        if (!moved) return ok();
        ZELK_TRY(p.contact_correction(c));
        // The corrected velocity and turn of the first pass are kept for
        // restore_first_pass_motion; later passes must not overwrite them.
        if (first) {
            ZELK_TRY(on_work(c, [](CarWork& w) {
                w.record.put_bytes(record::first_velocity, w.car.bytes(car::velocity, 12));
                w.record.put_bytes(record::first_turn, w.car.bytes(car::turn, 12));
            }));
        }
        ZELK_TRY(p.contact_motion_step(c));
        bool below = false;
        // The flag is cleared so that the next pass reports only its own contacts. With a pass
        // limit of 3 the counter goes 1, 2, 3 and the loop ends after the third pass; a limit of 0
        // or 1 gives one pass.
        ZELK_TRY(on_work(c, [&](CarWork& w) {
            w.record.set_i32(record::contact_flag, 0);
            std::uint32_t next = w.record.u32(record::pass_counter) + 1;
            w.record.set_u32(record::pass_counter, next);
            below = next < w.record.u32(record::pass_limit);
        }));
        if (!below) {
            c.passes_reached_limit = true;
            return ok();
        }
    }
}

// Runs only when the passes used up their limit without settling; the velocity is checked before
// the search for a clear place.
Status clear_place_step(StepContext& c) {
    if (!c.passes_reached_limit) return ok();
    ZELK_TRY(c.parts.check_velocity(c));
    return c.parts.find_clear_place(c);
}

Status restore_motion_step(StepContext& c) {
    bool moved = false;
    // The counter is above 0 only if at least one pass found contact and went through its motion
    // step. This also holds after the limit was reached, so the restore then follows the
    // clear-place search.
    ZELK_TRY(on_work(c, [&](CarWork& w) { moved = w.record.u32(record::pass_counter) != 0; }));
    if (!moved) return ok();
    ZELK_TRY(c.parts.restore_first_pass_motion(c));
    return c.parts.check_velocity(c);
}

Status after_passes_step(StepContext& c) {
    const StepParts& p = c.parts;
    // When the passes ended at their limit, the car went through a motion step after the ground
    // was last felt, so it is felt again before the later parts run.
    ZELK_TRY(p.feel_ground(c));
    ZELK_TRY(p.stuck_reset(c));
    ZELK_TRY(p.car_sound_state(c));
    ZELK_TRY(p.sound_ramp(c));
    ZELK_TRY(p.passed_split_point(c));
    return p.cue_car_sound_last(c);
}

Status notice_countdown_step(StepContext& c) {
    return c.parts.notice_countdown(c);
}

Status sound_and_wear_step(StepContext& c) {
    const StepParts& p = c.parts;
    ZELK_TRY(p.sound_mix(c));
    ZELK_TRY(on_work(c, [](CarWork& w) {
        // The wheel means, then the speed once more.
        Value mean = (Value(w.car.f32(car::front_wheel_speed)) + w.car.f32(car::rear_wheel_speed)) *
                     w.constant(constants::half);
        w.car.set_f32(car::mean_wheel_speed, mean.f32());
        // The change in vertical velocity over the whole step: -2 at the start and 1 now give 3.
        w.car.set_f32(car::vertical_jolt,
                      (Value(w.car.f32(car::vertical_velocity)) - w.record.f32(record::start_vertical_velocity)).f32());
        // The value speed_step stored is out of date once contacts have changed the velocity; it
        // is renewed before wear_step and the parts after it.
        w.car.set_f32(car::abs_speed, velocity_length(w.car));
    }));
    ZELK_TRY(p.wear_step(c));
    ZELK_TRY(p.place_car_sound(c));
    ZELK_TRY(p.damage_notices(c));
    return p.next_notice(c);
}

// 35. A hit with the engine below its stall speed stalls a car in gear into neutral.
Status stall_step(StepContext& c) {
    return on_work(c, [](CarWork& w) {
        auto& car = w.car;
        if (car.i32(car::gear) == 0 || car.u8(car::hit_this_step) == 0) return;
        // Written as a negated "less than", so a NaN engine speed does not stall the car.
        if (!(car.f32(car::engine_speed) < w.record.f32(record::stall_revs))) return;
        if (w.record.i32(record::stall_guard) != 0) return;
        car.set_i32(car::gear, 0);
        car.set_i32(car::shift_delay, 20);
        car.set_i32(car::drive_cut, 5);
        car.set_u8(car::clutch, 0);
        car.set_u8(car::gear_changed, 1);
    });
}

Status camera_step(StepContext& c) {
    std::uint32_t number = current_car_number(c.session);
    // The check guards the index into the eight viewed cars, because car_physics_step can be
    // called without passing through step_physics.
    if (number > 7) return Error::bad_input("a car number past the eight");
    if (c.caller.viewed_cars[number] == 0) return ok();
    return c.parts.update_camera(c);
}

Status course_and_lights_step(StepContext& c) {
    ZELK_TRY(c.parts.settle_on_wheels(c));
    ZELK_TRY(c.parts.drop_broken_parts(c));
    return c.parts.car_lighting(c);
}

Status forces_step(StepContext& c) {
    ZELK_TRY(c.parts.sum_forces(c));
    ZELK_TRY(c.parts.hit_octants(c));
    return c.parts.share_engine_sound(c);
}

Status false_start_step(StepContext& c) {
    return c.parts.false_start(c);
}

Status lasting_notice_step(StepContext& c) {
    return c.parts.lasting_notice(c);
}

// The table is built at the first call and lives until the program ends, so the span from
// sub_steps stays valid. The order of the rows is the order of execution; the names are not read
// when the steps run.
const std::vector<SubStep>& table() {
    static const std::vector<SubStep> steps = {
        {"replay owner check", replay_owner_check},
        {"random step", random_step},
        {"load_car_specs", specs_step},
        {"physics::fill_gear_ratios", gear_ratios_step},
        {"abs_speed", speed_step},
        {"reset_car_grades", grades_step},
        {"finished-car factor", finished_factor_step},
        {"race bookkeeping", bookkeeping_step},
        {"crash words", clear_crash_words_step},
        {"step start", step_start},
        {"ground", ground_step},
        {"glow words", glow_step},
        {"physics::tick_car_counters", counters_step},
        {"wheel_surfaces", surfaces_step},
        {"physics::light_levels", light_step},
        {"saved probe words", saved_probes_step},
        {"body contact records", clear_contacts_step},
        {"wheel weights and downforce", weights_step},
        {"physics::gearing::shift_step", gearbox_step},
        {"physics::engine_step", engine_force_step},
        {"side_speed", side_speed_step},
        {"physics::turn_rate", turn_step},
        {"drive_wheels_step", drive_step},
        {"engine from the wheels", engine_speed_step},
        {"engine speed limits", revs_limits_step},
        {"wheels, drag and springs", wheels_and_springs_step},
        {"body contacts", body_contacts_step},
        {"contact pass start", pass_start_step},
        {"contact passes", contact_passes_step},
        {"clear place", clear_place_step},
        {"first pass motion", restore_motion_step},
        {"after the passes", after_passes_step},
        {"notice countdown", notice_countdown_step},
        {"sound, means and wear", sound_and_wear_step},
        {"stall on impact", stall_step},
        {"camera", camera_step},
        {"course and lights", course_and_lights_step},
        {"forces", forces_step},
        {"physics::false_start", false_start_step},
        {"physics::lasting_notice", lasting_notice_step},
    };
    return steps;
}

}  // namespace

SubStepTable sub_steps() {
    // Adding or dropping a row means changing the table, the constant and this assertion together.
    static_assert(sub_step_count == 40);
    return table();
}

Status car_physics_step(StepContext& context, SubStepTable steps) {
    // Nothing is rolled back on an error, and an empty table succeeds.
    for (const SubStep& step : steps) ZELK_TRY(step.run(context));
    return ok();
}

}  // namespace zelk::physics

namespace zelk::drive {

Status step_physics(physics::StepContext& context) {
    // The number is unsigned, so a negative value stored in the word reads as a huge one and is
    // refused too.
    if (physics::current_car_number(context.session) >= 8)
        return Error::bad_input("a current car past 7 (the per-car table's room)");
    return physics::car_physics_step(context);
}

}  // namespace zelk::drive
