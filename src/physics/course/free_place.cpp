/*
 * Gets a car that cannot go on moving again, either by trying shifted places around where it was
 * put back or by setting it down at a checkpoint. The search puts the car back once, then runs the
 * contact tests at one offset after another until a try ends with no put-back counted; when the
 * tries run out it hands over to the reset. A per-step counter in the car block leads to the same
 * reset. The steps pass their results on through the session's records and the car block, so their
 * order matters.
 */
#include "physics/course/free_place.hpp"

#include <optional>
#include <string>

#include "logfile/game_log.hpp"
#include "logfile/number_lines.hpp"
#include "physics/car_vectors.hpp"
#include "physics/contact_layout.hpp"
#include "physics/ground_probes.hpp"
#include "physics/probe_points.hpp"
#include "physics/put_back.hpp"
#include "physics/reset_spacing.hpp"
#include "physics/start/car_starts.hpp"
#include "physics/start/start_place.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::physics {

namespace {

using x87::Value;
namespace cr = sections::crash_record;
namespace pr = sections::probe_record;
namespace sp = sections::start_place;

// Directions 0 to 7 round a ring of radius about 10, 8 to 15 round one of about 14 turned by an
// eighth of a turn.
constexpr std::array<std::int32_t, 16> across{0, 7, 10, 7, 0, -7, -10, -7, 0, 10, 14, 10, 0, -10, -14, -10};
// Read in pairs with the table above: direction 0 is (0, 10), 1 is (7, 7), 8 is (0, 14) and 9 is
// (10, 10), so the two tables must keep the same length and order.
constexpr std::array<std::int32_t, 16> along{10, 7, 0, -7, -10, -7, 0, 7, 14, 10, 0, -10, -14, -10, 0, 10};
// An end bound: try 255 is the last one made, and reaching 256 means reset.
constexpr std::uint32_t last_try = 256;
constexpr std::int32_t lift = 2048;
constexpr std::uint32_t last_point = 63;
constexpr std::uint32_t spaced_cars[] = {1, 2, 3};
constexpr std::uint8_t computer_driver = 2;
constexpr std::uint8_t waiting_driver = 1;

// Refuses 0 as well as anything past probe_room, before lowest_depth takes the count from the same
// word.
Status check_probe_count(StepContext& c) {
    return on_work(c, [](CarWork& w) -> Status {
        const std::uint32_t n = w.car.u32(car::probe_count);
        if (n == 0 || n > probe_room) return Error::bad_input(std::string(probe_count_bad));
        return ok();
    });
}

// The depth of the car's lowest body point, as the crash record keeps it.
Result<std::int32_t> lowest_depth(StepContext& c) {
    return with_work(c, [&](CarWork& w) -> Result<std::int32_t> {
        auto probes = c.session.probe_record.read();
        auto crash = c.session.crash_record.write();
        // The depth comes back through the crash record, so the read below has to follow this
        // call.
        ZELK_TRY(lowest_body_point(w.car.u32(car::probe_count), w.constant(constants::unit_factor), *crash, *probes));
        return crash->i32(cr::least_depth);
    });
}

// One try's contact tests, in the order of a pass; the put-backs they made.
Result<std::uint32_t> try_place(StepContext& c, std::uint32_t i) {
    ZELK_TRY(on_work(c, [&](CarWork& w) {
        // Cleared on each try, so the count returned at the end holds this try's put-backs alone.
        w.record.set_u32(record::put_back_count, 0);
        const auto offset = search_offset(i);
        // The offset moves the first and third position words; the height is left for
        // find_clear_place to raise once a try succeeds.
        w.car.set_u32(car::position, w.car.u32(car::position) + static_cast<std::uint32_t>(offset[0]));
        w.car.set_u32(car::position + 8, w.car.u32(car::position + 8) + static_cast<std::uint32_t>(offset[1]));
    }));
    // Follows the offset, so that the tests below judge the shifted place and not the one before
    // it.
    ZELK_TRY(c.parts.place_probes(c));
    {
        auto probes = c.session.probe_record.read();
        // The point number counts only while the flag is set; a bad one ends the whole search with
        // an error instead of counting as a failed try.
        if (probes->u32(pr::off_course_flag) != 0 && probes->u32(pr::off_course_point) > last_point)
            return Error::bad_input(std::string(probe_point_past));
    }
    ZELK_TRY(c.parts.crossed_edge(c));
    ZELK_TRY(check_probe_count(c));
    ZELK_TRY(c.parts.wall_contacts(c));
    ZELK_TRY(c.parts.car_collisions(c));
    ZELK_TRY(c.parts.face_contact(c));
    return with_work(c, [](CarWork& w) { return w.record.u32(record::put_back_count); });
}

std::int32_t current_checkpoint(Session& session) {
    return session.current_car.read()->i32(car::checkpoint);
}

void keep_place(Session& session, std::int32_t checkpoint, std::int32_t share) {
    auto place = session.start_place.write();
    place->set_i32(sp::checkpoint, checkpoint);
    place->set_i32(sp::share, share);
}

// The checkpoints of cars 1 to 3 that the computer drives.
std::array<std::optional<std::int32_t>, 3> computer_cars(Session& session) {
    std::array<std::optional<std::int32_t>, 3> others{};
    auto cars = session::read(session.car_blocks);
    for (std::size_t k = 0; k < 3; ++k) {
        // Slot k of the result belongs to car k + 1 and stays empty when that car has another
        // driver mode.
        const std::size_t at = spaced_cars[k] * blocks::car_size;
        if (cars->u8(at + car::driver) == computer_driver) others[k] = cars->i32(at + car::checkpoint);
    }
    return others;
}

}  // namespace

// Try 112 is direction 0 with shift 8, giving {0, 2560}; try 255 is direction 15 with shift 16,
// giving {-655360, 655360}. The shift works on unsigned words, so a negative entry keeps its sign
// in the result: -7 shifted by 8 is -1792.
std::array<std::int32_t, 2> search_offset(std::uint32_t i) {
    const std::uint32_t d = i & 15, s = (i >> 4) + 1;
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(across[d]) << s),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(along[d]) << s)};
}

Status find_clear_place(StepContext& c) {
    ZELK_TRY(check_probe_count(c));
    std::uint32_t i = 0;
    ZELK_TRY(on_work(c, [&](CarWork& w) -> Status {
        Vec3 speed = load3(w.car, car::velocity);
        // The car loses a tenth of its speed once per search, however many tries follow.
        for (float& v : speed) v = (Value(v) * Value(0.9f)).f32();
        store3(w.car, car::velocity, speed);
        auto probes = c.session.probe_record.read();
        ZELK_TRY(put_car_back(w, *probes));
        // The clock's low four bits pick the starting direction: clock 5 gives 117, which leaves
        // at most 139 tries, with the offsets doubling each time i passes a multiple of 16.
        i = (w.car.u32(car::step_clock) & 15) | 0x70;
        return ok();
    }));
    const std::int32_t kept = ZELK_TRY(lowest_depth(c));
    ZELK_TRY(on_work(c, [&](CarWork& w) { w.record.set_i32(record::kept_lowest_point, kept); }));
    while (ZELK_TRY(try_place(c, i)) != 0) {
        if (++i == last_try) return reset_car(c);
    }
    const std::int32_t depth = ZELK_TRY(lowest_depth(c));
    return on_work(c, [&](CarWork& w) {
        if (depth < 0) {
            const std::uint32_t y = w.car.u32(car::position + 4);
            // Subtracting the negative depth raises the car: a depth of -500 adds 500 + 2048 =
            // 2548 to the height. A depth of 0 or more leaves the height alone.
            w.car.set_u32(car::position + 4, y - static_cast<std::uint32_t>(depth) + lift);
        }
        logfile::write_line("porky", false, 1);
        logfile::write_number(static_cast<std::int32_t>(i), false);
        logfile::write_hex(static_cast<std::uint32_t>(w.record.i32(record::kept_lowest_point)), false);
        logfile::write_hex(static_cast<std::uint32_t>(depth), true);
        limit_car_speed(w.car, w.record.f32(record::speed_limit));
    });
}

Status reset_car(StepContext& c) {
    Session& session = c.session;
    std::int32_t kept = current_checkpoint(session);
    keep_place(session, kept, 0);
    if (game_mode(session) == mode_arcade) {
        const auto count = static_cast<std::int32_t>(race::owner_shared::numsorted(session));
        const ResetSpacing spaced = arcade_reset_checkpoint(kept, computer_cars(session), count);
        ZELK_TRY(on_work(c, [&](CarWork& w) {
            w.record.set_i32(record::reset_step, spaced.step);
            // The checkpoint of the step taken, or of the last one tried.
            w.record.set_i32(record::reset_checkpoint, spaced.checkpoint.value_or(kept - (reset_steps - 1)));
        }));
        if (!spaced.checkpoint) {
            logfile::write_line(cannot_reset, true, 1);
            return on_work(c, [](CarWork& w) {
                // In driver mode 1 a count of 700 drops to 600, so count_to_reset comes back here
                // 100 steps later. The car has not been moved on this path, and the status is
                // still ok.
                w.car.set_u32(car::reset_count, w.car.u32(car::reset_count) - static_cast<std::uint32_t>(reset_wait));
            });
        }
        kept = *spaced.checkpoint;
        keep_place(session, kept, 0);
    }
    ZELK_TRY(race::start_place::place_at_checkpoint(session));
    race::start_place::PhysicsOwnerWords owner;
    std::int32_t x = 0, z = 0;
    {
        auto car = session.current_car.read();
        // Read after the first placing, so the nearest checkpoint is looked up from the position
        // the car has then, not from where it got stuck.
        x = car->i32(car::position);
        z = car->i32(car::position + 8);
    }
    const std::uint32_t nearest = ZELK_TRY(race::start_place::nearest_checkpoint(session, owner, x, z));
    {
        auto car = session.current_car.write();
        for (std::size_t at : {car::checkpoint, car::nearest_checkpoint, car::played_checkpoint})
            car->set_u32(at, nearest);
    }
    // The kept share takes the checkpoint's number too, as the game sets it.
    keep_place(session, static_cast<std::int32_t>(nearest), static_cast<std::int32_t>(nearest));
    ZELK_TRY(race::start_place::place_at_checkpoint(session));
    GroundRecords ground;
    race::car_starts::StartContext start{session, owner, ground};
    ZELK_TRY(race::car_starts::settle_car(start));
    return on_work(c, [](CarWork& w) {
        for (std::size_t k = 0; k < restart_values.size(); ++k) w.car.set_u32(car::restart_words + 4 * k, restart_values[k]);
    });
}

Status count_to_reset(StepContext& c) {
    bool due = false;
    ZELK_TRY(on_work(c, [&](CarWork& w) {
        if (w.car.u8(car::driver) != waiting_driver) {
            w.car.set_u32(car::reset_count, 0);
            return;
        }
        const std::uint32_t count = w.car.u32(car::reset_count) + 1;
        w.car.set_u32(car::reset_count, count);
        // Equality makes the reset fall due once; a count that runs on past 700 does not ask again
        // until it is cleared or lowered.
        due = count == reset_after;
    }));
    // Called outside the block above because reset_car opens the car's work itself.
    return due ? reset_car(c) : ok();
}

}  // namespace zelk::physics
