// Start places and car starts over a stage loaded from its course file: one flat quad under a
// straight best line running along z, and a car of four wheels and three body points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../course/level_fixture.hpp"
#include "physics/contact_layout.hpp"
#include "physics/course/free_place.hpp"
#include "physics/layout.hpp"
#include "physics/probe_points.hpp"
#include "scene/course/course_number.hpp"
#include "race/level/load_level.hpp"
#include "physics/start/car_starts.hpp"
#include "physics/start/start_place.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/test/car_figures.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

namespace rs = race::settings_cell;
namespace sp = sections::start_place;
namespace pr = sections::probe_record;
using test::LinePoint;

// Positions are in 16.16 fixed point, so this is 16.0. The quad runs from 0 to just under 32.0,
// which puts the best line down its middle and leaves room for a car moved 1.25 to either side.
constexpr std::int32_t line_x = 0x100000;
// With this spacing checkpoint p stands at z = 4.0 * (p + 1). Checkpoints 0 to 6 lie over the
// quad, while 7 (z 32.0) and later ones are past its edge, so a test that settles a car on the
// ground has to stay at 6 or below.
constexpr std::int32_t spacing = 0x40000;  // 4.0 between checkpoints
// 0.5, off zero on purpose of the checks: a height taken from the ground differs from one taken
// from the line.
constexpr std::int32_t ground_y = 0x8000;
constexpr std::uint32_t first_face = 4;  // the line position of the first checkpoint face

// Writes a small course to disk, loads it as a stage and places or starts cars on it through the
// session's own records. A test calls load() first, then sets the mode, players or start place it
// needs, then start(), or make_current() followed by its own changes and start_car(). Results are
// read back from the car record by byte offset: 216, 220 and 224 are x, y and z in 16.16, and 1832
// is the heading.
class StartPlaces : public test::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The same number load() writes the course under; load_level is given no number of its
        // own, so the two have to agree.
        set_course_number(7, *session, *scene);
        auto tables = session::write(session->engine_tables);
        // One turn is 4096 entries, as entry 1024 gets sin(pi / 2) = 1.
        for (std::uint32_t c = 0; c < engine_tables::sine_entries; ++c)
            tables->set_f32(engine_tables::sine_table_offset + 4 * c,
                            static_cast<float>(std::sin(3.141592653589793 * c / 2048.0)));
    }
    // The quad 0..0x1FFFFF at ground_y, and the line of `count` points from z = spacing, the
    // first checkpoint face at position first_face.
    Status load(std::uint32_t count = 10) {
        // The corners go in as two edges of equal x: (0, 0), (0, far), (far, 0), (far, far). They
        // do not run around the rim.
        const std::uint32_t a = course.add_point(0, ground_y, 0), b = course.add_point(0, ground_y, 0x1FFFFF);
        const std::uint32_t c = course.add_point(0x1FFFFF, ground_y, 0);
        const std::uint32_t d = course.add_point(0x1FFFFF, ground_y, 0x1FFFFF);
        test::CourseFace quad = test::CourseFace::polygon();
        for (std::uint32_t k = 0; k < 4; ++k) quad.set_u32(4 + 4 * k, std::array{a, b, c, d}[k]);
        const std::uint32_t face = course.add_face(quad);
        course.add_record(0, {0, face, face});
        std::vector<LinePoint> points;
        // Faces are flagged at positions 4 and 7. A count below 5 would leave the line without a
        // checkpoint face.
        for (std::uint32_t p = 0; p < count; ++p)
            points.push_back({line_x, spacing * static_cast<std::int32_t>(p + 1), p == first_face || p == 7});
        course.add_line(points);
        test::write_course(dir, 7, course);
        return load_level(*session, *scene);
    }
    // Car n as the current car: wheels at (+-0.75, +-1.25), the height point 6, two body points.
    void make_current(std::uint32_t n) {
        test::set_up_current_car(*session);
        session::write(session->blocks_store)
            ->set_u32(blocks_store::word_at(blocks_store::current_car_word), n);
        auto car = session->current_car.write();
        // Four wheels and three body points; the wheel_y list runs on past the wheels, so its
        // entries 4, 5 and 6 belong to the body points.
        car->set_u32(physics::car::probe_count, 7);
        car->set_u32(physics::car::state_bits, 0x1E | 0x1E0);
        car->set_f32(172, 1.0f);
        for (std::size_t w = 0; w < 4; ++w) {
            // Odd wheels are at x 0.75 and even ones at -0.75, the first two ahead: wheel 1 is at
            // (0.75, 1.25), wheel 2 at (-0.75, -1.25).
            car->set_f32(physics::car::wheel_x + 4 * w, w % 2 ? 0.75f : -0.75f);
            car->set_f32(physics::car::wheel_z + 4 * w, w < 2 ? 1.25f : -1.25f);
        }
        car->set_f32(physics::car::wheel_y + 4 * 4, 0.5f);
        car->set_f32(physics::car::wheel_y + 4 * 5, 0.5f);
        car->set_f32(physics::car::wheel_y + 4 * 6, 0.3f);
    }
    // Sets the car up afresh before starting it, so fields written beforehand cannot be relied on.
    // Tests that need a moving or displaced car call make_current and start_car themselves.
    Status start(std::uint32_t n, car_starts::StartOptions options = {}) {
        make_current(n);
        car_starts::StartContext context{*session, owner, ground};
        return car_starts::start_car(context, options);
    }
    std::int32_t car_i32(std::size_t at) { return session->current_car.read()->i32(at); }
    void set_mode(std::int32_t mode) { race::owner_shared::settings::write(*session)->set_i32(rs::game_mode, mode); }
    // The share is the 16.16 part of the way from the checkpoint to the next: 0x8000 is halfway.
    void set_start(std::uint32_t checkpoint, std::uint32_t share) {
        auto place = session->start_place.write();
        place->set_u32(sp::checkpoint, checkpoint);
        place->set_u32(sp::share, share);
    }
    // Angles use the full 32 bits for one turn, so 0x10000000 is 22.5 degrees and sums wrap as
    // angles do. Checkpoint 2 has its heading in word 12342.
    void set_heading(std::uint32_t p, std::uint32_t angle) {
        session::write(session->checkpoint_tables)->set_u32(4 * (12338 + p + 2), angle);
    }

    test::CourseFileBuilder course;
    // Carries state between calls: nearest_checkpoint leaves the point it was asked about in
    // query_x and query_z, and nearest_checkpoint_between measures from whatever stands there.
    start_place::PhysicsOwnerWords owner;
    // Lives as long as the test, so a second start meets what the first one left here.
    physics::GroundRecords ground;
};

// The z of checkpoint p: checkpoint 3 gives 4 * 4.0 = 16.0, the middle of the quad.
std::int32_t line_z(std::uint32_t p) {
    return spacing * static_cast<std::int32_t>(p + 1);
}

TEST_F(StartPlaces, TheProbeFindsTheLoadedGroundUnderTheCar) {
    ASSERT_TRUE(load().ok());
    make_current(0);
    {
        auto car = session->current_car.write();
        // Every fifth float is the diagonal of a four by four matrix; ones there make the car
        // level and unturned, so a point's own height adds straight to the car's.
        for (std::size_t k = 0; k < 4; ++k) car->set_f32(physics::car::orientation + 20 * k, 1.0f);
        // The car's origin is 3.0 above the ground, not at height 3.0: y is 0.5 + 3.0.
        car->set_i32(216, line_x), car->set_i32(220, ground_y + 0x30000), car->set_i32(224, line_z(3));
    }
    auto car = session->current_car.write();
    ASSERT_TRUE(physics::probe_ground(*session, physics::CarImage(*car), ground).ok());
    auto probes = session->probe_record.read();
    EXPECT_EQ(probes->u32(pr::off_course_flag), 0u);
    EXPECT_EQ(probes->i32(pr::depth + 4 * 4), 0x30000 + 0x8000);  // body point 4 stands 0.5 up
    // 0.3 * 65536 is 19660.8, so the expected depth is rounded to 19661 and not cut off to 19660.
    EXPECT_EQ(probes->i32(pr::depth + 4 * 6), 0x30000 + static_cast<std::int32_t>(std::lround(0.3f * 65536.0f)));
}

TEST_F(StartPlaces, TheGridPutsTwoCarsToACheckpointBackAndAside) {
    ASSERT_TRUE(load().ok());
    // Set ahead of the single-race cases, because with one player that mode leaves out the side
    // step, as the end of this test shows.
    race::owner_shared::race_view::write(*session)->set_u32(race::view_cell::players, 2);
    struct Case {
        std::uint32_t car;
        std::int32_t mode;
        std::uint32_t checkpoint;
        std::int32_t side;
    };
    // In a single race car n goes n / 2 checkpoints back from the first face, even numbers to
    // -1.25 and odd ones to +1.25. Car 5 gets checkpoint 4 - 2 = 2 and x 17.25. In the simulation
    // and time trial modes the number moves nothing.
    const Case cases[] = {
        {0, physics::mode_single, first_face, -81920},    {1, physics::mode_single, first_face, 81920},
        {2, physics::mode_single, first_face - 1, -81920}, {3, physics::mode_single, first_face - 1, 81920},
        {5, physics::mode_single, first_face - 2, 81920},  {3, physics::mode_simulation, first_face, 0},
        {6, physics::mode_time_trial, first_face, 0},
    };
    for (const Case& c : cases) {
        set_mode(c.mode);
        ASSERT_TRUE(start(c.car).ok()) << c.car;
        // The car stands 2.0 before its checkpoint: car 5 at 12.0 - 2.0 = 10.0. The start place
        // checked below still names the checkpoint itself.
        EXPECT_EQ(car_i32(224), line_z(c.checkpoint) - 0x20000) << c.car << " mode " << c.mode;
        EXPECT_EQ(car_i32(216), line_x + c.side) << c.car << " mode " << c.mode;
        EXPECT_EQ(session->start_place.read()->u32(sp::checkpoint), c.checkpoint) << c.car;
    }
    // One player in a single race stands in line, unless the options ask for the side step.
    race::owner_shared::race_view::write(*session)->set_u32(race::view_cell::players, 1);
    set_mode(physics::mode_single);
    ASSERT_TRUE(start(1).ok());
    EXPECT_EQ(car_i32(216), line_x);
    ASSERT_TRUE(start(1, {.side_step = true}).ok());
    EXPECT_EQ(car_i32(216), line_x + 81920);
    // A network race's grid, one player at this machine: back by pairs and aside, in every mode.
    const Case network[] = {
        {2, physics::mode_single, first_face - 1, -81920},
        {3, physics::mode_simulation, first_face - 1, 81920},
        {4, physics::mode_time_trial, first_face - 2, -81920},
    };
    for (const Case& c : network) {
        set_mode(c.mode);
        // With the option set, neither the single player nor the mode holds the cars in line: car
        // 3 in simulation gets checkpoint 3 and +1.25.
        ASSERT_TRUE(start(c.car, {.network_grid = true}).ok()) << c.car;
        EXPECT_EQ(car_i32(224), line_z(c.checkpoint) - 0x20000) << c.car << " mode " << c.mode;
        EXPECT_EQ(car_i32(216), line_x + c.side) << c.car << " mode " << c.mode;
    }
}

TEST_F(StartPlaces, AStartedCarIsSettledAtRestOnItsNearestCheckpoint) {
    ASSERT_TRUE(load().ok());
    set_mode(physics::mode_simulation);
    // Set up by hand instead of through start(), which would prepare the record again after the
    // leftovers below are written.
    make_current(0);
    {
        auto car = session->current_car.write();
        // Leftovers of a moving car; without them the zeros checked after the start could simply
        // be the values the record began with.
        car->set_f32(physics::car::velocity, 3.0f);
        car->set_u32(1488, 5);
    }
    car_starts::StartContext context{*session, owner, ground};
    ASSERT_TRUE(car_starts::start_car(context, {}).ok());
    // 2.0 back from the checkpoint, halfway to the one before: of the two the later.
    const std::uint32_t nearest = first_face;
    // The car is at 20.0 - 2.0 = 18.0, with checkpoint 3 at 16.0 and checkpoint 4 at 20.0.
    for (std::size_t at : {124u, 128u, 132u}) EXPECT_EQ(car_i32(at), static_cast<std::int32_t>(nearest)) << at;
    EXPECT_EQ(car_i32(120), 0);  // no checkpoint face passed before it
    auto probes = session->probe_record.read();
    std::int32_t lowest = probes->i32(pr::depth);
    for (std::size_t w = 1; w < 4; ++w) lowest = std::min(lowest, probes->i32(pr::depth + 4 * w));
    // A lowest wheel depth of exactly 0 means that a wheel touches the ground and none is below
    // it.
    EXPECT_EQ(lowest, 0);
    // Compared as bits, so a velocity of negative zero would fail too.
    EXPECT_EQ(car_i32(physics::car::velocity), 0);
    EXPECT_EQ(session->current_car.read()->f32(324), 1.0f);
    EXPECT_EQ(car_i32(1484), 4);
    EXPECT_EQ(car_i32(1488), 0);
    EXPECT_EQ(owner.angles[0], session->current_car.read()->u32(1832));
    // A level car on level ground settles within the last of the halving steps of level.
    EXPECT_LE(std::abs(car_i32(1836)), 0x400000);
    EXPECT_LE(std::abs(car_i32(1840)), 0x400000);
}

// What a car's steps carry from one to the next (the ground probe's bump factor, the wheels'
// squeeze and the squeeze before it, the contact passes' count) is left as the last race ended;
// a car started after a race starts as one started in a fresh run.
TEST_F(StartPlaces, ACarStartedAfterARaceStartsAsInAFreshRun) {
    ASSERT_TRUE(load().ok());
    set_mode(physics::mode_simulation);
    ASSERT_TRUE(start(0).ok());
    // Held by value, since the second start writes to the same record.
    const auto fresh_car = *session->current_car.read();
    const auto fresh_record = session::physics_record_ref(*session)->u32(physics::record::pass_counter);
    make_current(0);
    {
        auto car = session->current_car.write();
        car->set_f32(physics::car::ground_bump, 1.0f);
        // Eight words: the four wheels' squeeze and the four of the squeeze before it.
        for (std::size_t w = 0; w < 8; ++w) car->set_f32(physics::car::squeeze + 4 * w, 0.05f);
    }
    session::physics_record_mut(*session)->set_u32(physics::record::pass_counter, 1);
    car_starts::StartContext context{*session, owner, ground};
    ASSERT_TRUE(car_starts::start_car(context, {}).ok());
    const auto raced_car = *session->current_car.read();
    // Compares the record from end to end, so any field that a start neither sets nor clears shows
    // up here. A new field carried from step to step has to be cleared by the start as well.
    EXPECT_TRUE(std::equal(raced_car.all().begin(), raced_car.all().end(), fresh_car.all().begin()));
    EXPECT_EQ(session::physics_record_ref(*session)->u32(physics::record::pass_counter), fresh_record);
}

TEST_F(StartPlaces, AResetPutsTheCarBackOnTheLineAtItsCheckpointSettled) {
    ASSERT_TRUE(load().ok());
    set_mode(physics::mode_single);
    make_current(0);
    {
        auto car = session->current_car.write();
        car->set_i32(physics::car::checkpoint, 6);
        // Far off the line, at x 31.0 and z 1.0, so the nearest checkpoint would be 0. The reset
        // has to go by the checkpoint the car holds, 6.
        car->set_i32(216, 0x1F0000), car->set_i32(224, 0x10000);
        car->set_f32(physics::car::velocity, 3.0f);
    }
    physics::CallerContext caller;
    physics::StepContext context{*session, caller};
    ASSERT_TRUE(physics::reset_car(context).ok());
    for (std::size_t at : {124u, 128u, 132u}) EXPECT_EQ(car_i32(at), 6) << at;
    // Placed from checkpoint 6 at the share the reset leaves, which takes the checkpoint's number.
    EXPECT_EQ(car_i32(224), line_z(6) + ((spacing * 6) >> 16));
    EXPECT_EQ(car_i32(216), line_x);
    EXPECT_EQ(car_i32(physics::car::velocity), 0);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(static_cast<std::uint32_t>(car_i32(physics::car::restart_words + 4 * k)), physics::restart_values[k]);
    EXPECT_EQ(session->start_place.read()->u32(sp::checkpoint), 6u);
}

TEST_F(StartPlaces, PlacesBetweenCheckpoints) {
    ASSERT_TRUE(load().ok());
    make_current(0);
    // The line has checkpoints 0 to 9 and 14 is asked for. With both ends held at 9, the share of
    // a quarter has nothing to move along.
    set_start(9 + 5, 0x4000);  // past the end: the last checkpoint twice
    const auto at_end = start_place::place_at_checkpoint(*session);
    ASSERT_TRUE(at_end.ok());
    // Checkpoint 9 is at z 40.0, past the quad, so no ground height enters: the result is the
    // line's 0 plus the lift.
    EXPECT_EQ(at_end->height, 0 + start_place::place_lift);
    EXPECT_EQ(car_i32(224), line_z(9));
    EXPECT_EQ(session->start_place.read()->i32(sp::height), start_place::place_lift);

    // 22.5 degrees either side of zero. Halfway by the short way is 0, whereas the plain average
    // of the two words would be 0x80000000, facing backwards.
    set_heading(2, 0xF0000000u);
    set_heading(3, 0x10000000u);
    set_start(2, 0x8000);
    const auto halfway = start_place::place_at_checkpoint(*session);
    ASSERT_TRUE(halfway.ok());
    EXPECT_EQ(car_i32(224), (line_z(2) + line_z(3)) / 2);
    EXPECT_EQ(halfway->heading, 0u);  // across zero the short way
    EXPECT_EQ(session->current_car.read()->u32(1832), 0u);
    EXPECT_EQ(session->start_place.read()->i32(sp::z), (line_z(2) + line_z(3)) / 2);
}

TEST_F(StartPlaces, NearestCheckpoints) {
    ASSERT_TRUE(load().ok());
    // A marker value; the 1.0 found afterwards must have been written by the query.
    session::physics_record_mut(*session)->set_f32(2224, -1.0f);
    const auto near_3 = start_place::nearest_checkpoint(*session, owner, line_x + 3, line_z(3) + 0x10000);
    ASSERT_TRUE(near_3.ok());
    EXPECT_EQ(*near_3, 3u);
    EXPECT_EQ(owner.query_z, line_z(3) + 0x10000);
    EXPECT_EQ(session::physics_record_ref(*session)->f32(2224), 1.0f);
    // Halfway between 5 and 6: the later one. Asked twice, the second from the thread's cache.
    for (int twice = 0; twice < 2; ++twice) {
        const auto tie = start_place::nearest_checkpoint(*session, owner, line_x, line_z(5) + spacing / 2);
        ASSERT_TRUE(tie.ok());
        EXPECT_EQ(*tie, 6u);
    }
    // The ranged search takes no point, so it is put into the owner words directly, replacing what
    // the queries above left.
    owner.query_x = line_x, owner.query_z = line_z(8);
    const auto within = start_place::nearest_checkpoint_between(*session, owner, 1, 4);
    ASSERT_TRUE(within.ok());
    // From z 36.0 the nearest of the range is 3, at 16.0. Checkpoint 4, at 20.0, would be nearer,
    // so the range stops before its second number. The measure is 5 * 4.0 = 20.0.
    EXPECT_EQ(within->first, 3u);
    EXPECT_EQ(within->second, static_cast<std::uint32_t>(5 * spacing));
    const auto too_far = start_place::nearest_checkpoint_between(*session, owner, 0, 6000);
    ASSERT_FALSE(too_far.ok());
    EXPECT_EQ(too_far.error().text, "more measures than checkpoints");
}

TEST_F(StartPlaces, FewOrTooManyCheckpoints) {
    ASSERT_TRUE(load().ok());
    make_current(0);
    // The count comes from this settings word and not from the course, so the loaded ten points do
    // not matter here.
    race::owner_shared::settings::write(*session)->set_u32(rs::numsorted, 0);
    session::physics_record_mut(*session)->set_f32(2224, 7.0f);
    const auto none = start_place::nearest_checkpoint(*session, owner, 5, 5);
    ASSERT_TRUE(none.ok());
    // With no checkpoints the search still succeeds, answering 0 and leaving the record's 7.0
    // alone, while placing a car is refused. Callers cannot take 0 as proof that a checkpoint
    // exists.
    EXPECT_EQ(*none, 0u);
    EXPECT_EQ(session::physics_record_ref(*session)->f32(2224), 7.0f);
    auto refused = start_place::place_at_checkpoint(*session);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "no checkpoints to place the car between");

    race::owner_shared::settings::write(*session)->set_u32(rs::numsorted, 5145);
    refused = start_place::place_at_checkpoint(*session);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "more checkpoints than the lists hold");
    const auto nearest = start_place::nearest_checkpoint(*session, owner, 5, 5);
    ASSERT_FALSE(nearest.ok());
    EXPECT_EQ(nearest.error().text, "more checkpoints than the lists hold");
}

TEST_F(StartPlaces, KeptPlacesAndFreePlay) {
    ASSERT_TRUE(load().ok());
    set_mode(physics::mode_single);
    // A kept place overrides the grid: car 4 stands at z 4.0 itself, neither stepped 2.0 back nor
    // moved aside.
    ASSERT_TRUE(start(4, {.place_kept = true}).ok());
    EXPECT_EQ(car_i32(224), line_z(0));  // the first checkpoint, not stepped back
    EXPECT_EQ(car_i32(216), line_x);

    set_mode(physics::mode_free_play);
    make_current(0);
    {
        auto car = session->current_car.write();
        // Written after make_current and followed by start_car directly, as start() would set the
        // car up again. The car is 1.5 above the ground.
        car->set_i32(216, line_x), car->set_i32(220, 0x20000), car->set_i32(224, line_z(6));
    }
    car_starts::StartContext context{*session, owner, ground};
    ASSERT_TRUE(car_starts::start_car(context, {}).ok());
    EXPECT_EQ(car_i32(224), line_z(6));  // left where it stood
    // The place is the car's own, yet its nearest checkpoint is still worked out from it.
    EXPECT_EQ(car_i32(128), 6);
}

}  // namespace
}  // namespace zelk::race
