// The clear-place search and the car reset. The search runs with a wall test of the test's own
// that notes each place tried and puts the car back until a chosen try; the reset runs on a
// Session without checkpoints, so that a reset that gets as far as placing the car ends with
// the placing's refusal or with the start places' own result, after what it decided before is in
// its records.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "physics/contact_layout.hpp"
#include "physics/course/free_place.hpp"
#include "physics/put_back.hpp"
#include "physics_fixture.hpp"
#include "physics/start/start_place.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/game_log.hpp"

namespace zelk::physics::testing {
namespace {

namespace pr = sections::probe_record;
namespace sp = sections::start_place;

// The offsets of the search are added to this place. Even the widest one, 10 << 16 = 0xA0000,
// leaves x at 0x60000 and so above zero.
constexpr std::int32_t kept_x = 0x100000, kept_y = 1000, kept_z = 0x200000;

// The places the wall test saw, and the try (counted from 1) from which it lets the car be.
std::vector<std::array<std::int32_t, 2>> tried;
// Empty means that no try is ever clear, so the search runs to its end.
std::optional<std::size_t> clear_from;

// The try is noted before the choice is made, so tried.size() is already the number of the current
// try: with clear_from at 3, tries 1 and 2 are put back and try 3 returns with the car where the
// search set it. Only x and z are noted; the tests read y from the car afterwards.
Status noting_wall(StepContext& c) {
    return on_work(c, [&](CarWork& w) -> Status {
        tried.push_back({w.car.i32(car::position), w.car.i32(car::position + 8)});
        if (clear_from && tried.size() >= *clear_from) return ok();
        auto probes = c.session.probe_record.read();
        return put_car_back(w, *probes);
    });
}

// The replaced parts report success and touch nothing, so the depths written by set_body_depths
// are still there when the search reads them.
StepParts search_parts() {
    StepParts parts = default_parts();
    auto none = [](StepContext&) { return ok(); };
    parts.place_probes = none;  // no course under the car: the tests give the probe lists
    parts.crossed_edge = none;
    parts.car_collisions = none;
    parts.face_contact = none;
    parts.wall_contacts = noting_wall;
    return parts;
}

// The notes of the wall test are globals that outlive a fixture, so the constructor empties them.
// A test that searches several times must itself clear tried if it counts the tries.
class FreePlace : public PhysicsTest {
  protected:
    FreePlace() {
        tried.clear();
        clear_from.reset();
        level_car();
        car([](CarImage c) {
            c.set_u32(car::probe_count, 8);
            c.set_f32(car::velocity, 10.0f);
        });
        // The kept orientation is copied from the car, so level_car has to come first; otherwise
        // the last good place would hold a tilted car.
        work([](CarWork& w) {
            w.record.set_i32(record::kept_position, kept_x);
            w.record.set_i32(record::kept_position + 4, kept_y);
            w.record.set_i32(record::kept_position + 8, kept_z);
            w.record.put_bytes(record::kept_orientation, w.car.bytes(car::orientation, 64));
            w.record.set_f32(record::speed_limit, 1000.0f);
        });
        set_body_depths(9000);
    }
    // Sets the last four of the eight points, numbers 4 to 7, all to one depth. Negative is under
    // the ground: the tests expect a raise at -300 and none at 0 or 5.
    void set_body_depths(std::int32_t depth) {
        auto probes = session().probe_record.write();
        for (std::size_t i = 4; i < 8; ++i) probes->set_i32(pr::depth + 4 * i, depth);
    }
    void set_step_clock(std::uint32_t clock) {
        car([&](CarImage c) { c.set_u32(car::step_clock, clock); });
    }
    // The context is new for each call but the session is not: a second search in one test meets
    // whatever the first left in the car and its record.
    Status search() {
        StepContext context{session(), caller_, parts_};
        return find_clear_place(context);
    }
    Status run(Status (*part)(StepContext&)) {
        StepContext context{session(), caller_, parts_};
        return part(context);
    }
    std::int32_t car_word(std::size_t at) {
        return work([&](CarWork& w) { return w.car.i32(at); });
    }
    std::int32_t record_word(std::size_t at) {
        return work([&](CarWork& w) { return w.record.i32(at); });
    }

    StepParts parts_ = search_parts();
    CallerContext caller_;
};

TEST(SearchOffsets, TriesGoRoundTwoRingsWideningWithEachSixteen) {
    struct Case {
        std::uint32_t i;
        std::int32_t x, z;
    };
    // The low three bits of the try give the direction, bit 3 picks the outer ring, and the shift
    // is (i >> 4) + 1. So 0x75 is direction 5 on the inner ring with shift 8, giving -7 << 8 =
    // -1792 on both axes, and 0xFF is direction 7 on the outer ring with shift 16.
    const Case cases[] = {
        {0x70, 0, 10 << 8}, {0x75, -7 << 8, -7 << 8}, {0x7A, 14 << 8, 0}, {0x80, 0, 10 << 9}, {0xFF, -10 << 16, 10 << 16},
    };
    for (const Case& c : cases) EXPECT_EQ(search_offset(c.i), (std::array{c.x, c.z})) << c.i;
}

TEST_F(FreePlace, TheFirstClearTryIsKeptAndTraced) {
    test::GameLog log;
    clear_from = 1;
    ASSERT_TRUE(search().ok());
    ASSERT_EQ(tried.size(), 1u);
    // With the step clock at 0 the search begins at try 112 (0x70), whose offset is 0 in x and 10
    // << 8 = 2560 in z.
    EXPECT_EQ(tried[0], (std::array{kept_x, kept_z + 2560}));
    EXPECT_EQ(car_word(car::position + 4), kept_y);
    work([](CarWork& w) {
        EXPECT_EQ(w.record.u32(record::put_back_count), 0u);
        // The search slows the car to nine tenths: 10 becomes 9.
        EXPECT_EQ(w.car.f32(car::velocity), 9.0f);
    });
    // 112 is the number of the try, and 0x2328 is the depth of 9000 set by the fixture.
    EXPECT_NE(log.text().find("porky 112 00002328 00002328"), std::string::npos) << log.text();
}

TEST_F(FreePlace, EachTryStartsFromTheLastGoodPlace) {
    // The clock moves the first try from 112 to 117 (0x75), hence direction 5. Each expected place
    // is measured from the kept position, so offsets must not add up from try to try.
    set_step_clock(5);
    clear_from = 3;
    ASSERT_TRUE(search().ok());
    ASSERT_EQ(tried.size(), 3u);
    EXPECT_EQ(tried[0], (std::array{kept_x - 1792, kept_z - 1792}));  // direction 5
    EXPECT_EQ(tried[1], (std::array{kept_x - 2560, kept_z}));          // direction 6
    EXPECT_EQ(tried[2], (std::array{kept_x - 1792, kept_z + 1792}));   // direction 7
}

TEST_F(FreePlace, ASearchThatNeverClearsResetsTheCarAfterTry255) {
    // Only the low four bits of the clock count. Clock 15 starts at 127 and leaves 255 - 127 + 1 =
    // 129 tries; clock 16 starts at 112 again and leaves 144.
    for (auto [clock, tries] : {std::pair{0u, 144u}, {15u, 129u}, {16u, 144u}}) {
        tried.clear();
        set_step_clock(clock);
        const Status status = search();
        ASSERT_FALSE(status.ok());
        // This refusal comes from the placing, which shows that the exhausted search went on to
        // the reset.
        EXPECT_EQ(status.error().text, race::start_place::no_checkpoints) << clock;
        EXPECT_EQ(tried.size(), tries) << clock;
        EXPECT_EQ(tried.back(), (std::array{kept_x - (10 << 16), kept_z + (10 << 16)})) << clock;
    }
}

TEST_F(FreePlace, AFoundPlaceUnderTheGroundIsRaised) {
    // The raise is the depth below ground plus 2048: 300 + 2048 = 2348. A depth of exactly 0 is
    // not under the ground.
    for (auto [depth, y] : {std::pair{-300, kept_y + 2348}, {0, kept_y}, {5, kept_y}}) {
        test::GameLog log;
        set_body_depths(depth);
        // tried is not cleared between rounds, which does no harm here: its size only grows, so it
        // stays at or above 1 and each round's first try is clear.
        clear_from = 1;
        ASSERT_TRUE(search().ok());
        EXPECT_EQ(car_word(car::position + 4), y) << depth;
        // The record keeps the depth as measured, before the raise.
        EXPECT_EQ(record_word(record::kept_lowest_point), depth);
    }
}

TEST_F(FreePlace, BadProbeCountsAndPointsAreRefused) {
    car([](CarImage c) { c.set_u32(car::probe_count, 0); });
    Status status = search();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, probe_count_bad);
    // The count is checked before the first try, so the wall test is never reached.
    EXPECT_TRUE(tried.empty());

    // A good count again, so that the second refusal can come only from the point.
    car([](CarImage c) { c.set_u32(car::probe_count, 8); });
    {
        auto probes = session().probe_record.write();
        probes->set_u32(pr::off_course_flag, 1);
        probes->set_u32(pr::off_course_point, 64);
    }
    status = search();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, probe_point_past);
}

class CarReset : public FreePlace {
  protected:
    // Writes into the block of car n directly, at n * car_size.
    void computer_car(std::uint32_t n, std::uint8_t driver, std::int32_t checkpoint) {
        auto cars = session::car_blocks_mut(session());
        cars->set_u8(n * blocks::car_size + car::driver, driver);
        cars->set_i32(n * blocks::car_size + car::checkpoint, checkpoint);
    }
    void set_checkpoints(std::int32_t count) {
        race::owner_shared::settings::write(session())->set_i32(race::settings_cell::numsorted, count);
    }
};

TEST_F(CarReset, TheArcadeGameKeepsEightCheckpointsFromTheComputerCars) {
    set_game_mode(mode_arcade);
    set_checkpoints(40);
    car([](CarImage c) { c.set_i32(car::checkpoint, 20); });
    struct Case {
        std::int32_t other;
        std::uint8_t driver;
        std::int32_t step;
        std::int32_t from;
    };
    // Steps of 0, 8 and -8 are tried from checkpoint 20. Against a car at 21, 28 is only 7 away
    // and is passed over, while 12 is 9 away and is taken. Driver 1 is not counted as a computer
    // car, so the last case stays at 20.
    for (const Case& c : {Case{20, 2, 8, 28}, Case{21, 2, -8, 12}, Case{21, 1, 0, 20}}) {
        computer_car(1, c.driver, c.other);
        // The lambda's parameter hides the namespace's name, but a name before :: is looked up
        // among namespaces and types only, so car::checkpoint still works.
        car([](CarImage car) { car.set_i32(car::checkpoint, 20); });
        (void)run(reset_car);  // the placing itself is the start places' own
        EXPECT_EQ(record_word(record::reset_step), c.step) << c.other;
        EXPECT_EQ(record_word(record::reset_checkpoint), c.from) << c.other;
    }
}

TEST_F(CarReset, WithoutAFreeCheckpointTheCarWaitsASecond) {
    test::GameLog log;
    set_game_mode(mode_arcade);
    set_checkpoints(16);
    computer_car(3, 2, 100);
    car([](CarImage c) {
        c.set_i32(car::checkpoint, 5);
        c.set_u32(car::reset_count, 700);
    });
    ASSERT_TRUE(run(reset_car).ok());
    // Back to 600 means the timer, which fires at 700, tries again after 100 steps.
    EXPECT_EQ(car_word(car::reset_count), 600);
    // The car was not placed, and the missing checkpoints raised no refusal, because the reset
    // ended before the placing.
    EXPECT_EQ(car_word(car::position), 0);
    EXPECT_EQ(record_word(record::reset_step), 64);
    EXPECT_EQ(log.text(), "cant reset car anywhere - waiting a second\r\n");
}

TEST_F(CarReset, TheTimerResetsACarAfter700StepsInDriverMode1) {
    struct Case {
        std::uint8_t driver;
        std::uint32_t count;
        std::uint32_t after;
        bool reset;
    };
    // Drivers other than 1 have their count set to zero. The reset fires on reaching 700 exactly;
    // a count already at 700 goes on to 701 without one.
    const Case cases[] = {{2, 5, 0, false}, {0, 699, 0, false}, {1, 698, 699, false}, {1, 699, 700, true},
                          {1, 700, 701, false}};
    for (const Case& c : cases) {
        car([&](CarImage car) {
            car.set_u8(car::driver, c.driver);
            car.set_u32(car::reset_count, c.count);
        });
        const Status status = run(count_to_reset);
        // A failed status stands for a reset here, since the placing refuses without checkpoints.
        EXPECT_EQ(status.ok(), !c.reset) << int(c.driver) << " " << c.count;
        EXPECT_EQ(static_cast<std::uint32_t>(car_word(car::reset_count)), c.after);
    }
}

}  // namespace
}  // namespace zelk::physics::testing
