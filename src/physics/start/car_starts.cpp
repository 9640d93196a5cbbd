/*
 * Puts the current car on its start place and settles it on the ground. start_car clears what the
 * last race left, picks a line position, lets place_at_checkpoint write place and heading, shifts
 * the car along and across that heading, then looks up the nearest checkpoint from the shifted
 * place. settle_car follows, since it probes the ground under the final x and z: it finds pitch
 * and roll by halving steps, then the height. The steps hand their results on through the
 * Session's records, so their order matters.
 */
#include "physics/start/car_starts.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "physics/grades.hpp"
#include "physics/layout.hpp"
#include "physics/step.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race::car_starts {

namespace pr = sections::probe_record;
using physics::CarImage;

namespace {

// Current-car bytes.
constexpr std::size_t place_x = 216, place_y = 220, place_z = 224;
constexpr std::size_t heading = 1832, pitch = 1836, roll = 1840;
// The copies lie in the order heading, roll, pitch, while the angles themselves lie heading,
// pitch, roll: a block copy of twelve bytes would swap two of them.
constexpr std::size_t heading_copy = 1520, roll_copy = 1524, pitch_copy = 1528;
constexpr std::size_t checks_passed = 120, checks_passed_next = 148;
constexpr std::size_t checkpoint_words[] = {124, 128, 132};
constexpr std::size_t pending_count = 1488, pending_a = 1480, pending_b = 1484;
// Physics record bytes: the settling steps of pitch and roll.
constexpr std::size_t pitch_step = 968, roll_step = 972;
// A full turn is 2^32, so angles wrap by plain unsigned arithmetic. Halved over eight rounds, the
// steps add up to 0x3FC00000, just under a quarter turn: the steepest pitch or roll settling can
// reach.
constexpr std::uint32_t first_step = 0x20000000;  // an eighth of a turn
// 100.0 in 16.16, the most that settle_car lowers a car.
constexpr std::int32_t lowest_allowed = 0x640000;
constexpr std::uint32_t settle_rounds = 8;
constexpr float back_step = -131072.0f;  // 2.0 in 16.16
constexpr float side_step = 81920.0f;    // 1.25

// The car's orientation (bytes 152..215) from its three angles.
void orient(Session& session, CarImage car) {
    session::AngleRecord angles;
    angles.a = car.u32(heading);
    angles.b = car.u32(pitch);
    angles.c = car.u32(roll);
    x87::Matrix4 held;
    // The payload points into these tables, so this handle has to outlive the rotation_of call.
    auto tables = session::read(session.engine_tables);
    session::rotation_of(engine_tables::Payload(tables->data(), engine_tables::payload_size), held, angles);
    for (std::size_t k = 0; k < 16; ++k) car.set_f32(physics::car::orientation + 4 * k, angles.matrix.m[k]);
}

// Returns the depths by value, so the read access to the probe record ends here and settle_car can
// open the same record for writing.
std::array<std::int32_t, 4> wheel_depths(Session& session) {
    auto probes = session.probe_record.read();
    return {probes->i32(pr::depth), probes->i32(pr::depth + 4), probes->i32(pr::depth + 8), probes->i32(pr::depth + 12)};
}

x87::Matrix4 matrix_at(CarImage car, std::size_t at) {
    x87::Matrix4 m;
    for (std::size_t k = 0; k < 16; ++k) m.m[k] = car.f32(at + 4 * k);
    return m;
}

// Nearest integer, ties to even; NaN or out of range 0x80000000.
std::int32_t nearest(float value) {
    const double r = std::nearbyint(static_cast<double>(value));
    // The range test is negated so that NaN, which fails both comparisons, takes this branch too
    // and never reaches the cast.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// Adds as unsigned words, so a negative step works by wraparound and a sum past the 32-bit range
// wraps instead of being undefined.
void add_to(CarImage car, std::size_t at, std::int32_t step) {
    car.set_u32(at, car.u32(at) + static_cast<std::uint32_t>(step));
}

// Moves the car by the vector (a, b) turned by its heading: the turned second component along x
// and the first along z.
void move_by(Session& session, CarImage car, float a, float b) {
    float point[2] = {a, b};
    auto tables = session::read(session.engine_tables);
    engine_tables::rotate_point(engine_tables::Payload(tables->data(), engine_tables::payload_size), point,
                                car.u32(heading));
    add_to(car, place_x, nearest(point[1]));
    add_to(car, place_z, nearest(point[0]));
}

// The first line position from 1 whose face is a checkpoint face; 0 when none.
Result<std::uint32_t> grid_checkpoint(Session& session) {
    const std::uint32_t n = owner_shared::numsorted(session);
    const auto last = owner_course::course::read(session)->i32(course_cell::numsortedm1);
    if (n < 2) return 0u;
    // The bound is compared as a signed 64-bit value, so a last of zero or less ends the search at
    // once. Position last itself is not looked at.
    for (std::uint32_t k = 1; static_cast<std::int64_t>(k) < last; ++k) {
        if (k >= start_place::checkpoint_room) return Error::bad_input(std::string(look_past_list));
        const std::uint32_t face = session::checkpoint_entry(session, k);
        if (ZELK_TRY(course::face_byte(session.course.faces, face, 38)) != 0) return k;
    }
    return 0u;
}

}  // namespace

Status settle_car(StartContext& context) {
    Session& session = context.session;
    {
        auto state = session.car_state.write();
        ZELK_TRY(physics::borrow_work(session, {}, [&](physics::CarWork& work) {
            return physics::reset_car_grades(work, ImageRef<sections::car_state::size>(*state));
        }));
    }
    // Held to the end of the function: the probes and the angle changes below all work on this one
    // view of the car.
    auto held = session.current_car.write();
    CarImage car(*held);
    car.set_u32(pitch, 0);
    car.set_u32(roll, 0);
    {
        auto record = session::physics_record_mut(session);
        record->set_u32(pitch_step, first_step);
        record->set_u32(roll_step, first_step);
    }
    // Each round probes the ground once and turns both angles toward balance by their current
    // step, then halves the steps. The last round moves by 0x400000, about a third of a degree,
    // which is how close the angles come.
    for (std::uint32_t round = 0; round < settle_rounds; ++round) {
        orient(session, car);
        ZELK_TRY(physics::probe_ground(session, car, context.ground));
        const auto [w0, w1, w2, w3] = wheel_depths(session);
        auto record = session::physics_record_mut(session);
        const std::uint32_t s_roll = record->u32(roll_step), s_pitch = record->u32(pitch_step);
        // The sums are taken in 64 bits because two 32-bit depths can overflow. A tie counts as
        // deeper, so even on balanced wheels the angle moves by a step, and the later, smaller
        // steps bring it back.
        const bool left_deeper = std::int64_t{w0} + w2 >= std::int64_t{w1} + w3;
        car.set_u32(roll, car.u32(roll) + (left_deeper ? s_roll : 0u - s_roll));
        record->set_u32(roll_step, s_roll >> 1);
        const bool front_deeper = std::int64_t{w0} + w1 >= std::int64_t{w2} + w3;
        car.set_u32(pitch, car.u32(pitch) + (front_deeper ? s_pitch : 0u - s_pitch));
        record->set_u32(pitch_step, s_pitch >> 1);
    }
    // The last round changed the angles after its probe, so the matrix and the depths are both out
    // of date. They are renewed before the height is taken from them.
    orient(session, car);
    ZELK_TRY(physics::probe_ground(session, car, context.ground));
    {
        const auto depths = wheel_depths(session);
        // The smallest depth decides, so the car drops until its first wheel touches. With depths
        // 3.0, 3.5, 4.0 and 3.2 it drops 3.0, leaving 0, 0.5, 1.0 and 0.2; a negative smallest
        // depth raises it instead.
        const std::int32_t m = std::min({lowest_allowed, depths[0], depths[1], depths[2], depths[3]});
        add_to(car, place_y, -m);
        auto probes = session.probe_record.write();
        // The car has moved without a new probe, so the stored depths and the matching place words
        // are shifted by the same amount to stay in step with it.
        for (std::size_t w = 0; w < 4; ++w) {
            probes->set_i32(pr::depth + 4 * w, depths[w] - m);
            probes->set_u32(pr::place + 256 + 4 * w, probes->u32(pr::place + 256 + 4 * w) - static_cast<std::uint32_t>(m));
        }
    }
    x87::Matrix4 turned = matrix_at(car, physics::car::turn_matrix);
    race::cofactor_matrix(0.0f, matrix_at(car, physics::car::orientation), turned);  // rows of no length stay zero
    for (std::size_t k = 0; k < 16; ++k) car.set_f32(physics::car::turn_matrix + 4 * k, turned.m[k]);

    for (std::size_t at : {296, 300, 304, 312, 316, 320, 328, 332}) car.set_u32(at, 0);
    car.set_f32(324, 1.0f);
    car.set_u32(heading_copy, car.u32(heading));
    car.set_u32(pitch_copy, car.u32(pitch));
    car.set_u32(roll_copy, car.u32(roll));
    context.owner.angles = {car.u32(heading), car.u32(pitch), car.u32(roll)};
    for (std::size_t at : {384, 336, 340, 364, 408, 412, 348, 396}) car.set_u32(at, 0);
    // A waiting count of 3 becomes 2 in both words and is then cleared; a count of 0 leaves both
    // words as they were.
    if (const std::uint32_t pending = car.u32(pending_count); pending != 0) {
        car.set_u32(pending_b, pending - 1);
        car.set_u32(pending_a, pending - 1);
        car.set_u32(pending_count, 0);
    }
    return ok();
}

Status start_car(StartContext& context, const StartOptions& options) {
    Session& session = context.session;
    {
        auto car = session.current_car.write();
        car->set_u32(960, 0);
        car->set_u8(3386, 0);
        car->set_u32(2076, 0x80000000u);
        car->set_u32(2080, 0x80000000u);
        car->set_u32(380, 0);
        car->set_u32(364, 0);
        car->set_u32(368, 0);
        for (std::size_t at = 1408; at < 1436; at += 4) car->set_u32(at, 0);
        // What a step carries over to the next, left by the car's last race: the ground probe's
        // bump factor, the wheels' squeeze and the squeeze before it. Each race starts from none,
        // as the program's first does (else a replay viewed in the run that raced it starts apart
        // from its recording).
        car->set_u32(physics::car::ground_bump, 0);
        // Clears everything from squeeze through the four words of previous_squeeze, which relies
        // on previous_squeeze lying after squeeze in the layout.
        for (std::size_t at = physics::car::squeeze; at < physics::car::previous_squeeze + 16; at += 4) car->set_u32(at, 0);
    }
    // The contact passes' count of the last step, which the first contact force of the next reads.
    session::physics_record_mut(session)->set_u32(physics::record::pass_counter, 0);
    const std::int32_t mode = physics::game_mode(session);
    // In free play without free_play_places the car stays where it is, but still gets its nearest
    // checkpoint and is settled below.
    if (mode != physics::mode_free_play || options.free_play_places) {
        std::uint32_t g = ZELK_TRY(grid_checkpoint(session));
        const std::uint32_t number = physics::current_car_number(session);
        const bool pairs = options.network_grid || (mode != physics::mode_simulation && mode != physics::mode_time_trial);
        // Cars 0 and 1 share position g, cars 2 and 3 take g - 1, and so on. Going below zero
        // wraps to a huge number, which place_at_checkpoint clamps to the last line position.
        if (pairs) g -= number / 2;
        {
            auto place = session.start_place.write();
            place->set_u32(sections::start_place::checkpoint, options.place_kept ? 0 : g);
            place->set_u32(sections::start_place::share, 0);
        }
        ZELK_TRY(start_place::place_at_checkpoint(session));
        if (!options.place_kept) {
            auto held = session.current_car.write();
            CarImage car(*held);
            // Follows the placement because move_by turns the step by the heading just written to
            // the car.
            move_by(session, car, back_step, 0.0f);
            const std::uint32_t players = owner_shared::player_count(session);
            // Even numbers go 1.25 to one side and odd ones 1.25 to the other, so the two cars of
            // a pair stand 2.5 apart.
            if (options.side_step || options.network_grid || (mode == physics::mode_single && players != 1))
                move_by(session, car, 0.0f, number % 2 ? side_step : -side_step);
        }
    }
    std::int32_t x = 0, z = 0;
    {
        auto car = session.current_car.read();
        x = car->i32(place_x);
        z = car->i32(place_z);
    }
    const std::uint32_t c = ZELK_TRY(start_place::nearest_checkpoint(session, context.owner, x, z));
    if (c >= start_place::checkpoint_room) return Error::bad_input(std::string(nearest_past_lists));
    const std::uint32_t m = session::checkpoint_entry_5143(session, c);
    {
        auto car = session.current_car.write();
        for (std::size_t at : checkpoint_words) car->set_u32(at, c);
        // One less than the table's value, kept within 0 to 100: 5 gives 4, 0 gives 0 and 250
        // gives 100. Widening to 64 bits first keeps the subtraction from overflowing.
        const std::int64_t passed = std::clamp<std::int64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(m)) - 1, 0, 100);
        car->set_u32(checks_passed, static_cast<std::uint32_t>(passed));
        car->set_u32(checks_passed_next, static_cast<std::uint32_t>(passed));
    }
    ZELK_TRY(settle_car(context));
    auto car = session.current_car.write();
    // Cleared after settling, so nothing that the settling writes here carries into the race.
    for (std::size_t at : {476, 480, 484}) car->set_u32(at, 0);
    return ok();
}

}  // namespace zelk::race::car_starts
