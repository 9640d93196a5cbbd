// The parts of the physics step as the game runs them, each borrowing its records for its call.
#include <cstddef>

#include "physics/body_forces.hpp"
#include "physics/course_contact_parts.hpp"
#include "physics/drive_wheels.hpp"
#include "physics/force_readouts.hpp"
#include "physics/grades.hpp"
#include "physics/layout.hpp"
#include "physics/race_rules.hpp"
#include "physics/sound_feed.hpp"
#include "physics/step.hpp"
#include "physics/turn_rate.hpp"
#include "physics/wheel_surfaces.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::physics {

namespace {

// The height reference of the wheel springs: car block 0's f32 at byte 2380.
constexpr std::size_t height_reference_at = 2380;

// The car state is borrowed before with_work takes the car, physics and engine records, and all
// are held until the reset returns.
Status grades_part(StepContext& c) {
    auto state = c.session.car_state.write();
    return with_work(c, [&](CarWork& w) { return reset_car_grades(w, ImageRef<sections::car_state::size>(*state)); });
}

// The game's running words beside the surface kinds: no game data gives them, so they read 0.
const Image<80> surface_live_words{};

// The probe record is borrowed before the work records, but the course record inside the call,
// after with_work has read the game mode and taken its own. The sources hold views of these
// borrowed records, so they must not outlive the call.
Status wheel_surfaces_part(StepContext& c) {
    auto probes = c.session.probe_record.read();
    const auto infos = session::MaterialPlace::live(c.session.texture_infos);
    return with_work(c, [&](CarWork& w) {
        auto course = race::owner_course::course::write(c.session);
        const SurfaceSources sources{ImageCRef<sections::probe_record::size>(*probes), c.session.course.faces,
                                     infos, SurfaceLiveRecord(surface_live_words),
                                     ImageRef<race::course_cell::size>(*course)};
        return wheel_surfaces(w, sources);
    });
}

Status weights_part(StepContext& c) {
    // The load is copied out in one expression, so its borrow is over before the work records are
    // taken.
    float load = c.session.load_factor.read()->f32(sections::load_factor::factor);
    return with_work(c, [&](CarWork& w) {
        set_wheel_weights(w, load);
        return ok();
    });
}

// The normals come from the course faces and the probe record. If that lookup fails, its error is
// returned before any downforce is applied; otherwise the mean of the wheel normals is handed on.
Status downforce_part(StepContext& c) {
    auto probes = c.session.probe_record.read();
    return with_work(c, [&](CarWork& w) -> Status {
        const WheelNormals ground = ZELK_TRY(wheel_ground_normals(c.session.course.faces, w.car, *probes));
        downforce(w, mean_ground_normal(ground));
        return ok();
    });
}

// The remainder carries over from one call to the next: turn_rate starts from the stored value,
// changes it through the reference, and the result is written back. If one call leaves 0.25, the
// next starts from 0.25. The table payload is a view, so the tables stay borrowed throughout.
Status turn_rate_part(StepContext& c) {
    auto tables = session::read(c.session.engine_tables);
    auto remainder = c.session.turn_remainder.write();
    return with_work(c, [&](CarWork& w) {
        float rest = remainder->f32(0);
        turn_rate(w, engine_tables::Payload(tables->data(), engine_tables::payload_size), rest);
        remainder->set_f32(0, rest);
        return ok();
    });
}

// Writes to the same force readouts that sum_forces_part borrows near the end of the step.
Status drive_wheels_part(StepContext& c) {
    auto readouts = c.session.force_readouts.write();
    return with_work(c, [&](CarWork& w) { return drive_wheels_step(w, ReadoutsImage(*readouts)); });
}

Status air_drag_part(StepContext& c) {
    return with_work(c, [](CarWork& w) {
        air_drag(w, w.constant(constants::drive_divisor), w.constant(constants::five));
        return ok();
    });
}

// Looks the wheel normals up again instead of reusing those from downforce_part, so a failure can
// also arise here; it is returned before the springs are worked out.
Status wheel_springs_part(StepContext& c) {
    float height = session::read(c.session.car_blocks)->f32(height_reference_at);
    auto probes = c.session.probe_record.read();
    return with_work(c, [&](CarWork& w) -> Status {
        const ImageCRef<sections::probe_record::size> probed(*probes);
        const WheelNormals ground = ZELK_TRY(wheel_ground_normals(c.session.course.faces, w.car, probed));
        wheel_springs(w, probed, height, ground);
        return ok();
    });
}

// Needs no car or engine record, so it borrows the physics record directly instead of going
// through with_work.
Status sum_forces_part(StepContext& c) {
    auto readouts = c.session.force_readouts.write();
    auto record = session::physics_record_ref(c.session);
    sum_forces(c.session.physics_constants.at(constants::step_length), record.image(), ReadoutsImage(*readouts));
    return ok();
}

Status hit_octants_part(StepContext& c) {
    return with_work(c, [](CarWork& w) {
        hit_octants(w.constant(constants::one), w.car, w.constant(constants::sixty_four));
        return ok();
    });
}

StepParts built_parts() {
    // The braces start every pointer as null, and the step calls its parts without testing them.
    // Each part that the step uses must therefore be set here or by one of the three add
    // functions, which run last and would replace an earlier entry of the same name.
    StepParts parts{};
    parts.reset_car_grades = grades_part;
    parts.wheel_surfaces = wheel_surfaces_part;
    parts.set_wheel_weights = weights_part;
    parts.downforce = downforce_part;
    parts.turn_rate = turn_rate_part;
    parts.drive_wheels_step = drive_wheels_part;
    parts.air_drag = air_drag_part;
    parts.wheel_springs = wheel_springs_part;
    parts.sum_forces = sum_forces_part;
    parts.hit_octants = hit_octants_part;
    add_course_contact_parts(parts);
    add_race_rule_parts(parts);
    add_sound_parts(parts);
    return parts;
}

}  // namespace

const StepParts& default_parts() {
    // Built once and kept for the life of the program, because each StepContext holds only a
    // reference to it.
    static const StepParts parts = built_parts();
    return parts;
}

}  // namespace zelk::physics
