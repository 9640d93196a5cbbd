/*
 * Runs a long field of computer cars with two of them on the course at a time. The first step
 * places two starts ahead of the player; later steps drop one kept car and place the next start on
 * the other side, so the two kept starts stay neighbours in the field. The player's block 0 also
 * holds the grid's words: kept cars, cars behind and gaps. A placing is built in the current-car
 * record and copied back by current_car_block. The start tables must be filled and grid_set
 * cleared first, as arcade_variant does.
 */
#include "race/set_up/arcade_grid.hpp"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "logfile/game_log.hpp"
#include "physics/car_vectors.hpp"
#include "physics/probe_points.hpp"
#include "race/set_up/current_car.hpp"
#include "race/set_up/race_words.hpp"
#include "physics/start/car_starts.hpp"
#include "physics/start/start_place.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/race_tables.hpp"

namespace zelk::race {

namespace {

namespace cf = car_field;
namespace su = words::setup;
// Marks a side with no car. It is the largest unsigned value, so std::min replaces it with the
// first real gap, and smooth_gap reads it as -1.
constexpr std::uint32_t none = 0xFFFFFFFFu;
// The start speed of a car placed after the first two (Session byte 3968, 20.0).
constexpr std::size_t placing_speed = 3968;

std::int32_t player_i32(Session& session, std::size_t at) {
    return blocks_store::car_blocks_ref(session)->i32(at);
}
void set_player(Session& session, std::size_t at, std::uint32_t value) {
    session::car_blocks_mut(session)->set_u32(at, value);
}
std::int32_t car_i32(Session& session, std::uint32_t car, std::size_t at) {
    return blocks_store::car_blocks_ref(session)->i32(car * blocks::car_size + at);
}

}  // namespace

// With a spacing of 6 the placing distance is 46 and the span 96: a known gap of 20 gives 76,
// while 60 would give 36 and is raised to 46.
std::int32_t grid_gap(Session& session, std::int32_t g) {
    const auto setup = *session.race.setup.read();
    const std::int32_t p = setup.i32(su::placing_distance), s = setup.i32(su::gap_span);
    return std::min(std::max(p, static_cast<std::int32_t>(static_cast<std::uint32_t>(s) - static_cast<std::uint32_t>(g))), s);
}

// A value more than 1000 off jumps to the target, which leaves a step of 0; otherwise it moves a
// 64th of the way. From 3000 with gap 10 the target is 3300, and 300 >> 6 adds 4. The shift rounds
// down, so a rise stops up to 63 short of the target while a fall reaches it.
std::int32_t smooth_gap(std::int32_t smoothed, std::uint32_t gap) {
    const std::int32_t target = static_cast<std::int32_t>(gap * 330u);
    const std::int64_t apart = std::int64_t{target} - smoothed;
    if (apart > 1000 || apart < -1000) smoothed = target;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(smoothed) +
                                     static_cast<std::uint32_t>((static_cast<std::int32_t>(static_cast<std::uint32_t>(target) -
                                                                                           static_cast<std::uint32_t>(smoothed))) >> 6));
}

// With 200 checkpoints the open range is 8 to 191, and a racing car at 100 blocks 97 to 103. A
// driver byte of 0 means the car is off the course, so its old progress blocks nothing.
bool start_spot_taken(Session& session, std::int32_t p) {
    const std::int32_t checkpoints = static_cast<std::int32_t>(owner_shared::numsorted(session));
    if (p < 8 || p >= checkpoints - 8) return true;
    auto cars = blocks_store::car_blocks_ref(session);
    for (std::uint32_t c = 0; c < 4; ++c) {
        const std::size_t at = c * blocks::car_size;
        if (cars->u8(at + cf::driver) == 0) continue;
        if (std::llabs(std::int64_t{cars->i32(at + cf::progress)} - p) < 4) return true;
    }
    return false;
}

// The driver byte of 0 is what takes the car out for start_spot_taken. The change is made in the
// current-car record and reaches the block through current_car_block, so car c is left as the
// current car.
Status clear_grid_car(Session& session, std::uint32_t c) {
    set_current_car(session, c);
    ZELK_TRY(keep_current_car(session));
    {
        auto car = session.current_car.write();
        car->set_u8(cf::driver, 0);
        for (std::size_t at : {cf::progress, cf::start_word, cf::bot_pace, cf::word_1476, cf::word_72}) car->set_u32(at, 0);
    }
    return current_car_block(session);
}

Status place_start_car(Session& session, std::uint32_t n, std::uint32_t k, std::uint32_t j, std::int32_t offset,
                       float speed) {
    set_player(session, cf::placed_starts + 4 * j, n);
    session.race.setup.write()->set_u32(su::last_placed, n);
    // Checked before the car number is looked up: a start past the table's room is refused by
    // its own text rather than by the read past the tables.
    if (n > 0x400) return Error::bad_input(start_number_past_table);
    // Turns the start number into a car number: starts 0 to 89 come from the setup record itself,
    // later ones from the late-starts table. The result is both the current car and the entry of
    // kept slot k.
    const SetupRecord setup = *session.race.setup.read();
    const std::uint32_t c = n <= 89 ? setup.u32(su::car_types + 4 * n)
                                    : ZELK_TRY(race_tables::word_at(setup, su::piece_late_starts, n));
    set_current_car(session, c);
    set_player(session, cf::kept_cars + 4 * k, c);
    ZELK_TRY(keep_current_car(session));
    session.race.setup.write()->set_f32(su::speed_given, speed);
    const std::uint32_t spacing = ZELK_TRY(race_tables::word_at(setup, su::piece_spacing, n));
    const std::int32_t t = player_i32(session, cf::progress) + offset;
    const std::int32_t starts = setup.i32(su::start_count);
    const x87::Value a(setup.f32(su::pace_last)), b(setup.f32(su::pace_first));
    const x87::Value one(session.physics_constants.at(3984));
    const x87::Value last = x87::Value(static_cast<double>(starts)) - one;
    // Pace runs in a straight line over the field: n equal to last gets pace_last and n of 0 gets
    // pace_first. With last at 28, start 7 lies (28 - 7) / 28, or three quarters, of the way from
    // pace_last to pace_first.
    const float pace = (a + (b - a) * (last - x87::Value(static_cast<double>(n))) / last).f32();
    session.race.setup.write()->set_f32(su::pace_given, pace);
    {
        auto car = session.current_car.write();
        car->set_u32(cf::spacing_word, spacing);
        car->set_u8(cf::driver, 2);
        for (std::size_t at : {cf::progress_a, cf::progress, cf::progress_b}) car->set_i32(at, t);
        car->set_f32(cf::bot_pace, pace);
    }
    {
        auto place = session.start_place.write();
        place->set_i32(sections::start_place::checkpoint, t);
        place->set_i32(sections::start_place::share, t);
    }
    ZELK_TRY(start_place::place_at_checkpoint(session));
    start_place::PhysicsOwnerWords owner;
    physics::GroundRecords ground;
    car_starts::StartContext start{session, owner, ground};
    ZELK_TRY(car_starts::settle_car(start));
    {
        auto car = session.current_car.write();
        physics::CarImage image(*car);
        // The speed is set along the car's own third axis, then turned by its orientation. This
        // follows placing and settling, so the orientation used is the one the car has at its new
        // checkpoint.
        image.set_f32(cf::heading_velocity, 0.0f);
        image.set_f32(cf::heading_velocity + 4, 0.0f);
        image.set_f32(cf::heading_velocity + 8, speed);
        const physics::Vec3 v = physics::turned_by(image, cf::orientation, physics::load3(image, cf::heading_velocity));
        physics::store3(image, cf::velocity, v);
    }
    return current_car_block(session);
}

Status fill_start_tables(Session& session) {
    if (owner_shared::game_mode(session) != 2) return ok();
    const SetupRecord setup = *session.race.setup.read();
    const std::uint32_t n = setup.u32(su::start_count);
    if (n > start_room) return Error::bad_input(start_count_past_room);
    // The entries are used as block numbers, so each must be below 8. At the largest allowed
    // count, 88, the loop ends at entry 89, the last one place_start_car takes from this table.
    for (std::uint32_t i = 0; i <= n + 1; ++i)
        if (setup.u32(su::car_types + 4 * i) > 7) return Error::bad_input(start_car_past_eight);
    const auto kept = [&](std::uint32_t k) { return blocks_store::car_blocks_ref(session)->u32(cf::kept_cars + 4 * k); };
    if (kept(0) > 7 || kept(1) > 7) return Error::bad_input(kept_car_past_eight);
    const std::int32_t m = setup.i32(su::start_position);

    if (blocks_store::car_blocks_ref(session)->u8(cf::grid_set) == 0) {
        // The two cars ahead stand on the line's points, clear of its ends as every later car
        // is (`start_spot_taken`); a line too short for them leaves them past the finish.
        const std::int32_t from = player_i32(session, cf::progress);
        const std::int32_t points = static_cast<std::int32_t>(owner_shared::numsorted(session));
        logfile::write_line(fmt::format("arcade grid: cars at line points {} and {} of {}", from + second_ahead,
                                        from + first_ahead, points),
                            true, 1);
        // From progress 0 the farther car stands at 80, so a line of 88 points is refused (80 >=
        // 80) and one of 89 is enough.
        if (from + std::max(first_ahead, second_ahead) >= points - 8) {
            logfile::write_line(line_too_short_for_grid, true, 1);
            return Error::bad_input(line_too_short_for_grid);
        }
        {
            auto write = session.race.setup.write();
            write->set_i32(su::first_placed, m - 2);
            write->set_i32(su::first_placed + 4, m - 1);
            write->set_i32(su::first_offsets, first_ahead);
            write->set_i32(su::first_offsets + 4, second_ahead);
        }
        // Slot 0 takes the farther car and slot 1 the nearer: for start position 30 these are
        // starts 28 and 29. grid_set goes up only after both have succeeded, so a failed placing
        // is tried again by the next call.
        ZELK_TRY(place_start_car(session, static_cast<std::uint32_t>(m - 2), 0, 0, first_ahead, 0.0f));
        ZELK_TRY(place_start_car(session, static_cast<std::uint32_t>(m - 1), 1, 0, second_ahead, 0.0f));
        session::car_blocks_mut(session)->set_u8(cf::grid_set, 1);
    }

    const std::int32_t count = static_cast<std::int32_t>(n);
    const std::int32_t grid = std::clamp(player_i32(session, cf::grid_position), 0, count);
    const std::uint32_t q = static_cast<std::uint32_t>(std::clamp(grid - 1, 0, count));
    const std::int32_t s = static_cast<std::int32_t>(ZELK_TRY(race_tables::word_at(setup, su::piece_spacing, q)) & 15u);
    // s is 0 to 15 after the mask. Placing stays 4 short of the escape distance, so a car just
    // placed is not at once far enough away to be dropped. For s of 6 the three distances are 50,
    // 46 and 96.
    const std::int32_t escape = s + 44, placing = s + 40;
    {
        auto write = session.race.setup.write();
        write->set_i32(su::escape_distance, escape);
        write->set_i32(su::placing_distance, placing);
        write->set_i32(su::gap_span, 2 * s + 84);
    }
    const float speed = session.physics_constants.at(placing_speed);
    bool skip_moves = false;

    // A kept car ahead that escapes is taken out; the car last overtaken comes back behind.
    const std::int32_t behind = player_i32(session, cf::cars_behind);
    if (behind != 0 && car_i32(session, kept(0), cf::progress) >= player_i32(session, cf::progress) + escape) {
        const std::int32_t p = player_i32(session, cf::progress) - placing;
        if (start_spot_taken(session, p)) {
            skip_moves = true;
        } else {
            // Cleared before the new car is placed, because the returning start may use the very
            // block being given up. The car left over moves to slot 0 as the front one. With 30
            // cars and one behind, start 29 then returns in slot 1.
            ZELK_TRY(clear_grid_car(session, kept(0)));
            {
                auto cars = session::car_blocks_mut(session);
                cars->set_u32(cf::kept_cars, cars->u32(cf::kept_cars + 4));
                cars->set_u32(cf::placed_starts, cars->u32(cf::placed_starts + 4));
            }
            ZELK_TRY(place_start_car(session, n - static_cast<std::uint32_t>(behind), 1, 1, -placing, speed));
            set_player(session, cf::cars_behind, static_cast<std::uint32_t>(behind - 1));
        }
    }

    // A player who pulls away from the kept car behind meets the next car of the field ahead.
    if (!skip_moves) {
        const std::int32_t d = player_i32(session, cf::cars_behind);
        const std::int32_t best = setup.i32(su::best_position);
        // The next start ahead would be count - d - 3, and moves stop when that is 0 or below
        // best_position. With 30 cars and a best of 5, d = 22 still places start 5, while d = 23
        // would need start 4 and ends the moves.
        const bool at_end = d == count - 3 || static_cast<std::uint32_t>(d) >= static_cast<std::uint32_t>(count - best - 2);
        if (!at_end && player_i32(session, cf::progress) >= car_i32(session, kept(1), cf::progress) + escape) {
            const std::int32_t p = player_i32(session, cf::progress) + placing;
            if (!start_spot_taken(session, p)) {
                ZELK_TRY(clear_grid_car(session, kept(1)));
                {
                    auto cars = session::car_blocks_mut(session);
                    cars->set_u32(cf::kept_cars + 4, cars->u32(cf::kept_cars));
                    cars->set_u32(cf::placed_starts + 4, cars->u32(cf::placed_starts));
                }
                ZELK_TRY(place_start_car(session, static_cast<std::uint32_t>(count - d - 3), 0, 0, placing, speed));
                set_player(session, cf::cars_behind, static_cast<std::uint32_t>(d + 1));
            }
        }
    }

    // The player's place in the field and the gaps to the kept cars.
    if (player_i32(session, cf::finish_count) == 0) {
        const std::int32_t d = player_i32(session, cf::cars_behind);
        std::uint32_t ahead = none, back = none;
        // Begins as if both kept cars were ahead and takes one off for each that is not: 30 cars,
        // one left behind and one kept car passed give 30 - 1 - 1 = 28.
        std::int32_t position = count - d;
        const std::int32_t own = player_i32(session, cf::progress);
        const std::int32_t own_within = player_i32(session, cf::progress_within);
        for (std::uint32_t k : {1u, 0u}) {
            const std::uint32_t c = kept(k);
            const std::int32_t theirs = car_i32(session, c, cf::progress);
            const std::int32_t within = car_i32(session, c, cf::progress_within);
            if (own < theirs || (own == theirs && own_within < within)) {
                ahead = std::min(ahead, static_cast<std::uint32_t>(theirs - own + 1));
            } else {
                --position;
                back = std::min(back, static_cast<std::uint32_t>(own - theirs + 1));
            }
        }
        set_player(session, cf::grid_position, static_cast<std::uint32_t>(position));
        // A missing gap is estimated from the known one, except where nobody can be there: behind
        // the last place or ahead of the first. Those keep the marker, which smooth_gap turns into
        // a target of -330.
        if (!(back == none && d == 0)) {
            if (back == none) back = static_cast<std::uint32_t>(grid_gap(session, static_cast<std::int32_t>(ahead)));
            if (ahead == none && position != 1)
                ahead = static_cast<std::uint32_t>(grid_gap(session, static_cast<std::int32_t>(back)));
        }
        auto cars = session::car_blocks_mut(session);
        cars->set_u32(cf::gap_ahead, ahead);
        cars->set_u32(cf::gap_behind, back);
        cars->set_i32(cf::smooth_behind, smooth_gap(cars->i32(cf::smooth_behind), back));
        cars->set_i32(cf::smooth_ahead, smooth_gap(cars->i32(cf::smooth_ahead), ahead));
    }

    // The pace bias: the car in front pushed on, the car behind held back while they are close.
    {
        const float push = session.race.pace_push;
        auto cars = session::car_blocks_mut(session);
        for (std::size_t c = 0; c < 4; ++c) cars->set_f32(c * blocks::car_size + cf::pace_bias, 0.0f);
        const std::uint32_t k0 = cars->u32(cf::kept_cars), k1 = cars->u32(cf::kept_cars + 4);
        const std::int32_t g = cars->i32(k0 * blocks::car_size + cf::progress) - cars->i32(k1 * blocks::car_size + cf::progress);
        cars->set_i32(cf::kept_gap, g);
        // The closer the two kept cars, the stronger the bias: at g = 3 the front car gets 5 times
        // push and the rear one -5 times, at g = 7 only 1. With slot 1 in front, g = -3 gives r =
        // -5 and the signs change over.
        if (g >= -8 && g <= 7 && g != 0) {
            const std::int32_t r = g > 0 ? 8 - g : -g - 8;
            const x87::Value rv(static_cast<double>(r));
            cars->set_f32(k0 * blocks::car_size + cf::pace_bias, (rv * x87::Value(push)).f32());
            cars->set_f32(k1 * blocks::car_size + cf::pace_bias, (x87::Value(static_cast<double>(-r)) * x87::Value(push)).f32());
        }
    }
    return ok();
}

}  // namespace zelk::race
