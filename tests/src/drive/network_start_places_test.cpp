// The start places of a network race's cars on the demo stage: the launch's own start of each
// car, as the race start-up runs it after the network set-up (which leaves one player at this
// machine), puts every car on a place of its own; a car nobody drives stands still there; a hard
// hit wears a car once, and two cars touching gently wear neither.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "demo_race.hpp"
#include "drive/car_fields.hpp"
#include "drive/drive_step.hpp"
#include "drive/owned_launch.hpp"
#include "drive/owned_race.hpp"
#include "net/store.hpp"
#include "physics/contact_layout.hpp"
#include "physics/course/wear.hpp"
#include "physics/race_fields.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/demo/game_folder.hpp"

namespace zelk::drive::test_race {
namespace {

namespace rs = race::settings_cell;
namespace vc = race::view_cell;

constexpr std::int32_t mode_single = 0, mode_simulation = 1;
constexpr std::size_t place_x = 216, place_z = 224;

using Place = std::pair<std::int32_t, std::int32_t>;

class NetworkStartPlaces : public DemoRaceTest {
  protected:
    // Cars 0 .. count - 1 started in turn, each made the current car first, as the race start-up
    // does; their places (x, z) as their blocks hold them afterwards.
    std::vector<Place> start_cars(std::uint32_t count, std::int32_t mode, bool networked) {
        owners.network->race_networked.store(networked ? 1 : 0);
        {
            auto view = session().race.view.write();
            view->set_u32(vc::car_count, count);
            view->set_u32(vc::players, 1);
        }
        race::owner_shared::settings::write(session())->set_i32(rs::game_mode, mode);
        const race::LaunchOps ops = drive::launch_ops(owners);
        std::vector<Place> places;
        for (std::uint32_t n = 0; n < count; ++n) {
            race::blocks_store::borrow_blocks_store_mut(session())->set_u32(
                race::blocks_store::word_at(race::blocks_store::current_car_word), n);
            const Status started = ops.start_car(n);
            EXPECT_TRUE(started.ok()) << n << ": " << started.error().text;
        }
        auto cars = session::car_blocks_mut(session());
        for (std::uint32_t n = 0; n < count; ++n)
            places.emplace_back(cars->i32(n * blocks::car_size + place_x), cars->i32(n * blocks::car_size + place_z));
        return places;
    }
};

double apart(const Place& a, const Place& b) {
    return std::hypot(static_cast<double>(a.first) - b.first, static_cast<double>(a.second) - b.second);
}

TEST_F(NetworkStartPlaces, EveryCarOfANetworkRaceStartsOnAPlaceOfItsOwn) {
    struct Case {
        std::uint32_t cars;
        std::int32_t mode;
    };
    const Case cases[] = {{2, mode_single}, {3, mode_single}, {8, mode_single}, {2, mode_simulation}, {5, mode_simulation}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cars << " cars, game mode " << c.mode);
        const std::vector<Place> places = start_cars(c.cars, c.mode, true);
        for (std::size_t a = 0; a < places.size(); ++a) {
            for (std::size_t b = a + 1; b < places.size(); ++b) {
                // Two cars a checkpoint, 1.25 to either side of the line: at least the 2.5 of a pair.
                EXPECT_GE(apart(places[a], places[b]), 2.5 * metre - 4) << "cars " << a << " and " << b;
            }
        }
        // A pair stands side by side: 2.5 apart across the line.
        EXPECT_NEAR(apart(places[0], places[1]), 2.5 * metre, 4.0);
    }
}

// Where a car stands and looks, and how fast it moves.
struct Standing {
    Place place;
    std::uint32_t heading = 0;
    double speed = 0;  // metres a second, over the ground
};

// The turn from one heading to another, in degrees (a whole turn is 2^32).
double turned_degrees(std::uint32_t from, std::uint32_t to) {
    return std::abs(static_cast<double>(static_cast<std::int32_t>(to - from))) * 360.0 / 4294967296.0;
}

TEST_F(NetworkStartPlaces, TheSettlingRoundsLeaveEveryCarLookingAlongTheCourseWhereItStood) {
    constexpr std::size_t heading = 1832, velocity = 312;
    // A car's box is 1.8 across: cars standing further apart than that do not touch.
    constexpr double car_width = 1.8 * metre;
    for (const std::uint32_t count : {2u, 4u, 8u}) {
        SCOPED_TRACE(testing::Message() << count << " cars");
        start_cars(count, mode_single, true);
        auto standings = [&] {
            std::vector<Standing> out;
            auto cars = session::car_blocks_mut(session());
            for (std::uint32_t n = 0; n < count; ++n) {
                const std::size_t at = n * blocks::car_size;
                out.push_back({{cars->i32(at + place_x), cars->i32(at + place_z)},
                               cars->u32(at + heading),
                               std::hypot(cars->f32(at + velocity), cars->f32(at + velocity + 8))});
            }
            return out;
        };
        const std::vector<Standing> placed = standings();
        // The race start-up's rounds, each car stepped once a round with no keys held.
        const race::LaunchOps ops = drive::launch_ops(owners);
        for (std::uint32_t round = 0; round < race::settling_rounds; ++round) {
            const Status settled = ops.settling_round();
            ASSERT_TRUE(settled.ok()) << settled.error().text;
        }
        const std::vector<Standing> settled = standings();
        for (std::uint32_t n = 0; n < count; ++n) {
            // A pair shares its checkpoint's heading, which the rounds keep.
            EXPECT_EQ(placed[n].heading, placed[n & ~1u].heading) << "car " << n;
            EXPECT_LT(turned_degrees(placed[n].heading, settled[n].heading), 1.0) << "car " << n;
            EXPECT_LT(apart(placed[n].place, settled[n].place), 0.05 * metre) << "car " << n;
            EXPECT_LT(settled[n].speed, 0.1) << "car " << n;
            for (std::uint32_t other = n + 1; other < count; ++other)
                EXPECT_GT(apart(settled[n].place, settled[other].place), car_width) << "cars " << n << " and " << other;
        }
    }
}

// Car 0 driven by nobody from the race's first step on, stepped by the drive step: held by the
// handbrake until its clock's step 800, then rolling free in neutral. The demo road is flat, and
// the car sits nose up on its springs (the downforce presses its rear): it must stand where it
// stood all the same, before the handbrake lets go and long after.
struct StoodStill {
    double most_speed = 0;  // metres a second over the ground, from step 300 on
    double most_moved = 0;  // metres from where it stood at step 300
    double moved_held = 0;  // the same while the handbrake holds it (to step 800)
    double pitch = 0;       // the forward axis's rise at the end
};

StoodStill stand_unattended(Owners& owners, std::uint32_t steps) {
    auto owned = drive::owned_race(owners, [] {}, true);
    StoodStill stood;
    Place settled;
    for (std::uint32_t step = 0; step < steps; ++step) {
        const Status stepped = drive::replay_check(owned->context);
        EXPECT_TRUE(stepped.ok()) << step << ": " << stepped.error().text;
        if (!stepped.ok()) break;
        const auto cars = race::blocks_store::car_blocks_ref(*owners.session);
        const Place place{cars->i32(place_x), cars->i32(place_z)};
        if (step < 300) continue;
        if (step == 300) settled = place;
        const double speed = std::hypot(cars->f32(drive::car::velocity), cars->f32(drive::car::velocity + 8));
        stood.most_speed = std::max(stood.most_speed, speed);
        stood.most_moved = std::max(stood.most_moved, apart(place, settled) / metre);
        if (step < 800) stood.moved_held = stood.most_moved;
        stood.pitch = cars->f32(drive::car::orientation + 36);
    }
    return stood;
}

TEST_F(NetworkStartPlaces, ACarNobodyDrivesStandsStillAtItsStartBeforeAndAfterTheHandbrakeLetsGo) {
    constexpr std::uint32_t steps = 3000;
    for (const bool networked : {false, true}) {
        SCOPED_TRACE(networked ? "at car 0's place of a network race" : "at the place of a race of this machine");
        if (networked) {
            // Car 0 placed as a network race places it (the grid), then stepped alone.
            start_cars(2, mode_single, true);
            owners.network->race_networked.store(0);
            session().race.view.write()->set_u32(vc::car_count, 1);
        }
        const StoodStill stood = stand_unattended(owners, steps);
        EXPECT_GT(stood.pitch, 0.001) << "the car sits nose up on its springs";
        EXPECT_LT(stood.moved_held, 0.001) << "the handbrake holds it";
        EXPECT_LT(stood.most_speed, 0.002);
        EXPECT_LT(stood.most_moved, 0.005);
    }
}

// Ten seconds (1,000 steps of 10 ms) of car 0 at rest on the demo's flat road from step 300 on,
// when it has settled on its springs; the handbrake lets go at step 800, in the middle of them.
using BodyForcesAtRest = NetworkStartPlaces;
TEST_F(BodyForcesAtRest, ACarAtRestOnFlatGroundStaysWithinAMillimetreForTenSeconds) {
    const StoodStill stood = stand_unattended(owners, 1300);
    EXPECT_GT(stood.pitch, 0.001) << "the car sits nose up on its springs";
    EXPECT_LT(stood.most_moved, 0.001) << "metres moved";
}

// The gauges a collision wears in the parts: engine, clutch, differential, gearbox, electrics
// (the five that break a car down at 100), and the bodywork.
constexpr std::array<std::size_t, 6> hit_gauges{physics::gauge::engine, physics::gauge::clutch, physics::gauge::diff,
                                                physics::gauge::gearbox, physics::gauge::elect, physics::gauge::bdywrk};
constexpr std::array<const char*, 6> hit_gauge_names{"engine", "clutch", "differential", "gearbox", "electrics", "bodywork"};
using HitGauges = std::array<float, hit_gauges.size()>;

// A hard hit on the course's edge wears the car's parts in the steps of the hit; put back where it
// started, it then stands beside the other car, which rolls into it gently: neither car's gauges
// move beyond the general wear, and neither breaks down.
TEST_F(NetworkStartPlaces, AHardHitWearsTheCarOnceAndTwoCarsTouchingGentlyKeepTheirGauges) {
    namespace car = physics::car;
    constexpr std::size_t block = blocks::car_size;
    // The folder readies car 0 alone: car 1 starts as its copy.
    {
        auto cars = session::car_blocks_mut(session());
        for (std::size_t at = 0; at + 4 <= block; at += 4) cars->set_u32(block + at, cars->u32(at));
    }
    race::blocks_store::borrow_blocks_store_mut(session())->set_u32(
        race::blocks_store::word_at(race::blocks_store::car_places_word + 1), race::blocks_store::car_handle(1));
    start_cars(2, mode_single, true);
    const race::LaunchOps ops = drive::launch_ops(owners);
    const auto rounds = [&](int count, const std::function<void()>& after = {}) {
        for (int round = 0; round < count; ++round) {
            const Status stepped = ops.settling_round();
            ASSERT_TRUE(stepped.ok()) << round << ": " << stepped.error().text;
            if (after) after();
        }
    };
    rounds(static_cast<int>(race::settling_rounds));
    const auto gauges = [&](std::size_t n) {
        auto cars = session::car_blocks_mut(session());
        HitGauges g{};
        for (std::size_t k = 0; k < hit_gauges.size(); ++k) g[k] = cars->f32(n * block + physics::gauge::at(hit_gauges[k]));
        return g;
    };
    const auto broken_down = [&](std::size_t n) {
        return session::car_blocks_mut(session())->u8(n * block + car::broken_down) != 0;
    };
    // Where car 0 stands, and the way across the pair from car 1 to car 0 (a unit in the plan).
    std::array<std::uint8_t, 16 * 4 + 12> standing{};
    double across[2] = {0, 0};
    {
        auto cars = session::car_blocks_mut(session());
        for (std::size_t k = 0; k < standing.size(); ++k) standing[k] = cars->u8(car::orientation + k);
        const double dx = cars->i32(car::position) - cars->i32(block + car::position);
        const double dz = cars->i32(car::position + 8) - cars->i32(block + car::position + 8);
        const double length = std::hypot(dx, dz);
        across[0] = dx / length, across[1] = dz / length;
    }
    const HitGauges fresh = gauges(0);

    // Car 0 runs nose first at 30 m/s into the course's edge, so that a front corner takes the
    // hit. Grass reaches from the road inwards to the loop's middle (the stage's origin) and
    // outwards to the edge, and car 1 stands on car 0's outer side: so car 0 is first set down on
    // the line of its nose (its forward axis, the orientation's words 8 and 10 in the plan) where
    // that line has come out from the loop's middle by the grass's width, a few metres short of
    // the edge.
    {
        auto cars = session::car_blocks_mut(session());
        const double p[2] = {static_cast<double>(cars->i32(car::position)), static_cast<double>(cars->i32(car::position + 8))};
        const double f[2] = {cars->f32(car::orientation + 4 * 8), cars->f32(car::orientation + 4 * 10)};
        const double reach = std::hypot(p[0], p[1]) + test::outer_verge_edges[1] * metre;
        const double along = p[0] * f[0] + p[1] * f[1];
        const double d = -along + std::sqrt(along * along - (p[0] * p[0] + p[1] * p[1]) + reach * reach);
        for (const std::size_t axis : {std::size_t{0}, std::size_t{1}}) {
            cars->set_i32(car::position + 8 * axis, static_cast<std::int32_t>(std::lround(p[axis] + d * f[axis])));
            cars->set_f32(car::velocity + 8 * axis, static_cast<float>(30 * f[axis]));
        }
    }
    float hardest = 0;
    rounds(40, [&] { hardest = std::max(hardest, session::car_blocks_mut(session())->f32(car::strongest_impulse)); });
    const HitGauges hit = gauges(0);
    // collamt = impulse^2 / 45 / 70 of at least 0.02 reaches the parts: an impulse of 8 or more.
    EXPECT_GT(hardest, 8.0f);
    for (std::size_t k = 0; k < hit.size(); ++k) EXPECT_GT(hit[k], fresh[k] + 1.0f) << hit_gauge_names[k];
    EXPECT_FALSE(broken_down(0));

    // Car 0 back where it stood, at rest; car 1 beside it, their boxes (1.8 across) overlapping
    // by 5 cm and closing at 0.3 m/s.
    {
        auto cars = session::car_blocks_mut(session());
        for (std::size_t k = 0; k < standing.size(); ++k) cars->set_u8(car::orientation + k, standing[k]);
        for (std::size_t k = 0; k < 12; k += 4) {
            for (const std::size_t at : {car::velocity, car::heading_velocity, car::spin}) {
                cars->set_f32(at + k, 0.0f);
                cars->set_f32(block + at + k, 0.0f);
            }
        }
        for (std::size_t k = 0; k < standing.size(); ++k) cars->set_u8(block + car::orientation + k, standing[k]);
        for (const std::size_t axis : {std::size_t{0}, std::size_t{1}}) {
            const std::size_t at = car::position + 8 * axis;
            cars->set_i32(block + at, cars->i32(at) - static_cast<std::int32_t>(1.75 * metre * across[axis]));
            cars->set_f32(block + car::velocity + 8 * axis, static_cast<float>(0.3 * across[axis]));
        }
    }
    bool touched = false;
    rounds(300, [&] {
        auto cars = session::car_blocks_mut(session());
        touched = touched || cars->u8(car::touched) != 0 || cars->u8(block + car::touched) != 0;
    });
    EXPECT_TRUE(touched);
    // 300 steps of general wear: a few hundredths at most.
    const HitGauges after = gauges(0), other = gauges(1);
    for (std::size_t k = 0; k < hit.size(); ++k) {
        EXPECT_NEAR(after[k], hit[k], 0.05f) << "car 0 " << hit_gauge_names[k];
        EXPECT_LT(other[k], fresh[k] + 0.05f) << "car 1 " << hit_gauge_names[k];
    }
    EXPECT_FALSE(broken_down(0));
    EXPECT_FALSE(broken_down(1));
}

TEST_F(NetworkStartPlaces, OnePlayersRaceOffTheNetworkKeepsItsCarsInLine) {
    // The same start outside a network race: one player's race stands its first two cars on one
    // spot, which is why the network race asks for its grid.
    const std::vector<Place> places = start_cars(2, mode_single, false);
    EXPECT_EQ(places[0], places[1]);
}

}  // namespace
}  // namespace zelk::drive::test_race
