/*
 * Gathers what one car's driving turn needs from the Session and the race context, then hands it
 * to the drive_computer_car overload that knows no Session. Words, modes and constants are copied
 * into a ComputerTurn, while the checkpoint line goes along as readers that look up one checkpoint
 * at a time. The current-car word must name the car, and session.current_car must hold its record,
 * before the call.
 */
#include "drive/computer_car.hpp"

#include "drive/car_fields.hpp"
#include "drive/race_net.hpp"
#include "physics/contact_layout.hpp"
#include "physics/start/start_place.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/physics_constants.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {
namespace {

constexpr std::uint32_t face_point_word = 4;
constexpr std::uint32_t width_byte = 10;

}  // namespace

CheckpointLine session_checkpoint_line(Session& session, std::uint32_t count) {
    CheckpointLine line;
    line.count = count;
    // The readers keep a reference to the Session, so the line must not outlive it. They do no
    // limiting themselves: c has to be below count already.
    line.point = [&session](std::uint32_t c) -> Result<std::array<std::int32_t, 2>> {
        const std::uint32_t face = session::checkpoint_entry(session, c);
        const std::uint32_t point = ZELK_TRY(course::face_word_at(session.course.faces, face, face_point_word));
        // Components 0 and 2 are x and z; the height is left out because the line is used flat.
        const std::int32_t x = ZELK_TRY(race::start_place::point_coordinate(session, point, 0));
        const std::int32_t z = ZELK_TRY(race::start_place::point_coordinate(session, point, 2));
        return std::array{x, z};
    };
    line.direction = [&session](std::uint32_t c) -> Result<std::uint32_t> {
        return session::checkpoint_c_entry(session, c);
    };
    line.widths = [&session](std::uint32_t c) -> Result<std::array<std::uint8_t, 2>> {
        const std::uint32_t face = session::checkpoint_entry(session, c);
        const std::uint8_t a = ZELK_TRY(course::face_byte(session.course.faces, face, width_byte));
        const std::uint8_t b = ZELK_TRY(course::face_byte(session.course.faces, face, width_byte + 1));
        return std::array{a, b};
    };
    return line;
}

Status drive_computer_car(RaceContext& context) {
    using namespace race::blocks_store;
    Session& session = context.session;
    ComputerTurn turn;
    turn.by.networked = networked(context.net) ? 1 : 0;
    turn.by.players = net_players(context.net);
    turn.by.bots = net_bots(context.net);
    turn.by.current_car = blocks_store_ref(session)->u32(word_at(current_car_word));
    turn.by.computer_word = blocks_store_ref(session)->u32(word_at(credits_race_word));
    turn.by.race_mode = race::owner_shared::game_mode(session);
    turn.player_count = race::owner_shared::player_count(session);
    turn.replay_mode = session.replay_mode.read()->u32(sections::replay_mode::mode);
    turn.car0_checkpoint = car_blocks_ref(session)->i32(car::checkpoint);
    turn.settings = *session.race.drive_settings.read();
    const PhysicsConstants& k = session.physics_constants;
    // Filled by position: zero serves twice, as the pace floor and as the length that normalising
    // refuses, and throttle_scale becomes the steering gain.
    turn.constants = {k.at(constants::zero), k.at(constants::one), k.at(constants::throttle_scale),
                      k.at(constants::unit_factor), k.at(constants::zero)};
    turn.previous_keys = &context.race.previous_keys;

    const InputRecord& input = context.input;
    const CarInputs inputs{input.a, input.keys, input.b, input.c};
    const CheckpointLine line = session_checkpoint_line(session, race::owner_shared::numsorted(session));
    // Both records stay borrowed for writing during the whole turn, while the line's readers still
    // go to the Session for tables and points.
    auto record = session.race.computer_driving.write();
    auto car = session.current_car.write();
    return drive_computer_car(*record, *car, inputs, context.input.controls, turn, line);
}

}  // namespace zelk::drive
