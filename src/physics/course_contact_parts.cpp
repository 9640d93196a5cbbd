#include "physics/course_contact_parts.hpp"

#include "physics/body_motion.hpp"
#include "physics/car_collisions.hpp"
#include "physics/car_lighting.hpp"
#include "physics/contact_layout.hpp"
#include "physics/course/broken_parts.hpp"
#include "physics/course/damage_notices.hpp"
#include "physics/course/face_contact.hpp"
#include "physics/course/race_camera_session.hpp"
#include "physics/course/free_place.hpp"
#include "physics/course/split_crossing.hpp"
#include "physics/course/split_ranking.hpp"
#include "physics/course/wear.hpp"
#include "physics/course/wheel_settle.hpp"
#include "physics/crash_contact.hpp"
#include "physics/ground_probes.hpp"
#include "physics/probe_points.hpp"
#include "physics/put_back.hpp"
#include "physics/wall_contacts.hpp"
#include "zelk/base/memory/blocks_store.hpp"

namespace zelk::physics {

namespace {

constexpr std::size_t first_crash_entries = record::body_contact_count;
constexpr std::size_t second_crash_entries = record::wheel_contact_count;

// The ground probe of the car where it stands now: the probe record, the kept faces and the wheel
// words follow the car. Its face mask and query are its own for the call.
Status probe_part(StepContext& c) {
    GroundRecords ground;
    return probe_ground(c.session, CarImage(*c.session.current_car.write()), ground);
}

// The probe itself is the car dynamics' part; it borrows the car on its own.
Status feel_ground_part(StepContext& c) {
    ZELK_TRY(on_work(c, [](CarWork& w) { return feel_ground_checks(w.car); }));
    ZELK_TRY(c.parts.place_probes(c));
    return on_work(c, [&](CarWork& w) { return feel_ground_after_probe(c.session, w); });
}

// The collision matrix is made here, beside the landing camera: the ground feel between them in
// the game's order neither reads nor writes it.
Status landing_part(StepContext& c) {
    return on_work(c, [](CarWork& w) {
        set_collision_matrix(w.constants, w.car);
        restore_landing_camera(w.car);
    });
}

Status probe_and_keep_part(StepContext& c) {
    ZELK_TRY(c.parts.place_probes(c));
    auto probes = c.session.probe_record.write();
    return on_work(c, [&](CarWork& w) { keep_probe_places(w.car, *probes); });
}

Status first_pushes_part(StepContext& c) {
    return on_work(c, [](CarWork& w) { apply_crash_pushes(w, record::first_crash_record, first_crash_entries); });
}
Status first_turns_part(StepContext& c) {
    return on_work(c, [](CarWork& w) { apply_crash_turns(w, record::first_crash_record, first_crash_entries); });
}
Status second_pushes_part(StepContext& c) {
    return on_work(c, [](CarWork& w) { apply_crash_pushes(w, record::second_crash_record, second_crash_entries); });
}
Status second_turns_part(StepContext& c) {
    return on_work(c, [](CarWork& w) { apply_crash_turns(w, record::second_crash_record, second_crash_entries); });
}

Status move_body_part(StepContext& c) {
    return on_work(c, [&](CarWork& w) { move_body(c.session, w); });
}

Status judge_part(StepContext& c) {
    return on_work(c, [](CarWork& w) { judge_speed_loss(w); });
}

Status limit_part(StepContext& c) {
    return on_work(c, [](CarWork& w) { limit_car_speed(w.car, w.record.f32(record::speed_limit)); });
}

Status restore_part(StepContext& c) {
    return on_work(c, [](CarWork& w) { restore_kept_speed(w); });
}

// The wear of the step: the car's tyre kind (its optional first words), the ground kind and
// roughness under its fifth ground point (the middle of the car), the blocks store's collision
// damage factor; the drive type (0 or 1) and the frame random word are the car state's. No record
// of the game holds a collision hold-off counter, so no collision is held off.
Status wear_part(StepContext& c) {
    WearSources sources;
    {
        auto state = c.session.car_state.read();
        sources.drive_type = state->u32(sections::car_state::drive_type) != 0 ? 1 : 0;
        sources.frame_random = state->u32(sections::car_state::frame_random);
    }
    const float damage_factor = race::blocks_store::blocks_store_ref(c.session)->f32(
        race::blocks_store::word_at(race::blocks_store::collision_damage_word));
    WearRecord record;
    return on_work(c, [&](CarWork& w) {
        sources.tyre_kind = w.car.i32(car::tyre_kind);
        sources.surface = w.car.i32(car::surface_kind_under);
        sources.roughness = w.car.f32(car::roughness_under);
        return wear_step(damage_factor, w.car, sources, record);
    });
}

Status damage_notices_part(StepContext& c) {
    const std::uint32_t number = current_car_number(c.session);
    NoticeQueue* queue = c.caller.notice_queues && number < 8 ? &(*c.caller.notice_queues)[number] : nullptr;
    return on_work(c, [&](CarWork& w) { return damage_notices(w.car, queue, c.caller.notice_watch); });
}

Status next_notice_part(StepContext& c) {
    const std::uint32_t number = current_car_number(c.session);
    if (!c.caller.notice_queues || number >= 8) return ok();
    return on_work(c, [&](CarWork& w) { next_damage_notice(w.car, (*c.caller.notice_queues)[number]); });
}

Status drop_parts_part(StepContext& c) {
    if (!c.caller.part_fall) return ok();
    const std::uint32_t number = current_car_number(c.session);
    const PartLimits limits = part_limits(c.session);
    return on_work(c, [&](CarWork& w) { return drop_broken_parts(*c.caller.part_fall, limits, number, w.car); });
}

Status camera_part(StepContext& c) {
    if (!c.caller.race_camera) return ok();
    GroundRecords ground;
    return on_work(c, [&](CarWork& w) { return update_camera(c.session, *c.caller.race_camera, ground, w.car); });
}

// Every car settles, watched by a player or not.
Status settle_part(StepContext& c) {
    return on_work(c, [](CarWork& w) { settle_on_wheels(w.car, w.record); });
}

}  // namespace

void add_course_contact_parts(StepParts& parts) {
    parts.place_probes = probe_part;
    parts.feel_ground = feel_ground_part;
    parts.landing_bookkeeping = landing_part;
    parts.probe_and_keep = probe_and_keep_part;
    parts.sound_cue_e5 = sound_cue_e5;
    parts.sum_body_contacts = first_pushes_part;
    parts.body_contacts_to_motion = first_turns_part;
    parts.contact_motion_step = move_body_part;
    parts.sum_wheel_contacts = second_pushes_part;
    parts.wheel_contacts_to_motion = second_turns_part;
    parts.contact_correction = judge_part;
    parts.check_velocity = limit_part;
    parts.restore_first_pass_motion = restore_part;
    parts.clear_wheel_records = clear_crash_entries;
    parts.crossed_edge = crossed_edge;
    parts.wall_contacts = wall_contacts;
    parts.ground_contact = ground_contact;
    parts.car_collisions = car_collisions;
    parts.face_contact = face_contact;
    parts.find_clear_place = find_clear_place;
    parts.stuck_reset = count_to_reset;
    parts.rank_split_time = rank_split_time;
    parts.write_split_fields = write_split_fields;
    parts.passed_split_point = passed_split_point;
    parts.wear_step = wear_part;
    parts.damage_notices = damage_notices_part;
    parts.next_notice = next_notice_part;
    parts.drop_broken_parts = drop_parts_part;
    parts.update_camera = camera_part;
    parts.settle_on_wheels = settle_part;
    parts.car_lighting = car_lighting_part;
}

}  // namespace zelk::physics
