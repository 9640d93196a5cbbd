/*
 * Connects the lit faces and the flying parts to the race's session. The RaceContext form of
 * animate_lit_faces reads car 0's place, fills a context of callbacks for the list form and runs
 * it, then does the same for move_flying_parts. Both reach the ground through search, which shares
 * one query cell and one mask cell, so the two runs must follow each other. An error from the
 * faces ends the step before any part moves.
 */
#include "drive/lit_faces_step.hpp"

#include "drive/car_fields.hpp"
#include "drive/flying_parts.hpp"
#include "drive/lit_faces.hpp"
#include "physics/contact_layout.hpp"
#include "physics/layout.hpp"
#include "physics/start/start_place.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/course_header.hpp"
#include "zelk/base/memory/physics_constants.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::drive {
namespace {

// The fifth probe word: four words of 4 bytes lie before it.
constexpr std::size_t probe_face_4 = physics::car::probe_words + 4 * 4;

// The ground search through the race's query and mask cells.
Result<bool> search(Session& session, physics::GroundRecords& ground, physics::GroundQuery& query) {
    *ground.query.write() = query;
    const auto found = physics::ground_search(ground.mask, ground.query, session);
    query = *ground.query.read();
    return found;
}

}  // namespace

Status animate_lit_faces(RaceContext& context) {
    Session& session = context.session;
    RaceWords& race = context.race;
    std::int32_t car0_x = 0, car0_z = 0;
    std::uint32_t car0_face = 0;
    {
        // Scoped so that the block reference is gone before the animations and their callbacks
        // run.
        auto cars = race::blocks_store::car_blocks_ref(session);
        car0_x = cars->i32(car::position);
        // Coordinates are 4 bytes each, so 8 skips x and y to reach z.
        car0_z = cars->i32(car::position + 8);
        car0_face = cars->u32(probe_face_4);
    }
    LitFaceContext lit{session.course, session.course_header.read()->counts.face_count};
    lit.scene_point = [&session](std::uint32_t point) -> Result<std::array<std::int32_t, 3>> {
        std::array<std::int32_t, 3> at{};
        for (std::uint32_t k = 0; k < 3; ++k) at[k] = ZELK_TRY(race::start_place::point_coordinate(session, point, k));
        return at;
    };
    lit.contact_class = [&race](std::uint8_t kind) -> Result<std::uint8_t> { return race.contact_classes[kind]; };
    lit.search = [&](physics::GroundQuery& query) { return search(session, race.ground, query); };
    lit.turn = [&session](std::int32_t d, std::uint32_t angle) {
        const auto turned = engine_tables::rotate_to_ints(engine_tables::Place::live(session.engine_tables), d, 0, 0, angle);
        // The length goes in as the first coordinate, and the plan's x and z are taken from the
        // third and first results.
        return std::array<std::int32_t, 2>{turned[2], turned[0]};
    };
    lit.car0_x = car0_x;
    lit.car0_z = car0_z;
    lit.car0_probe_face = car0_face;
    ZELK_TRY(animate_lit_faces(*session.lit_faces.write(), lit));

    const PhysicsConstants& k = session.physics_constants;
    // The parts work on copies of both matrices, which are stored back after the run.
    x87::Matrix4 turn = *session.turn_matrix.read(), contact = *session.contact_matrix.read();
    FlyingPartsContext parts;
    parts.unit_factor = k.at(constants::unit_factor);
    parts.step_length = k.at(constants::step_length);
    parts.bounce_factor = k.at(constants::half);
    parts.rest_speed = k.at(constants::one);
    parts.zero_length = k.at(constants::zero);
    // The fall comes from the session's physics record, unlike the values above, which come from
    // the constants.
    parts.fall_acceleration = session::physics_record_ref(session)->f32(physics::record::gravity);
    parts.search = [&](physics::GroundQuery& query, std::uint32_t mask) {
        *race.ground.mask.write() = mask;
        return search(session, race.ground, query);
    };
    parts.turn_matrix = &turn;
    parts.contact_matrix = &contact;
    // The status is held rather than returned at once, so the matrices are stored even when a
    // search was refused.
    const Status moved = move_flying_parts(race.race_slots, parts);
    *session.turn_matrix.write() = turn;
    *session.contact_matrix.write() = contact;
    return moved;
}

}  // namespace zelk::drive
