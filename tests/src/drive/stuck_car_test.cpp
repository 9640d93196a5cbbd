// The stuck-car watch on the test race: car 1 is current, its mark comes from the probe lists as
// its physics step left them, and the reset runs on a course without checkpoints, so a reset
// that is reached ends with the placing's own result.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "drive/stuck_car.hpp"
#include "physics/contact_layout.hpp"
#include "physics/layout.hpp"
#include "race/set_up/current_car.hpp"
#include "race_fixture.hpp"
#include "zelk/base/memory/physics_records.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk {
namespace {

constexpr std::uint32_t watched_car = 1;

class StuckCar : public ::testing::Test {
  protected:
    StuckCar() {
        race.race.race_ticks = drive::stuck_watch_from;
        race::set_current_car(race.session(), watched_car);
        set_off_course(1);
        set_speed(0.0f);
    }
    // The probe lists as the car's physics step leaves them, noted for the car.
    void set_off_course(std::uint32_t flag) {
        race.session().probe_record.write()->set_u32(sections::probe_record::off_course_flag, flag);
        drive::note_off_course(race.context, watched_car);
    }
    void set_speed(float speed) { race.session().current_car.write()->set_f32(physics::car::abs_speed, speed); }
    const drive::StuckWatch& watch() { return race.race.stuck_watch[watched_car]; }
    // Runs the watch n times; the first refusal stops it and is given back with its step.
    std::pair<std::uint32_t, Status> run(std::uint32_t n) {
        for (std::uint32_t i = 1; i <= n; ++i) {
            Status status = drive::reset_stuck_car(race.context);
            if (!status.ok()) return {i, status};
        }
        return {n, ok()};
    }
    bool untouched() {
        return watch().count == 0 && watch().recovery == 0 && race.race.stuck_reset_time == 0;
    }

    test::RaceFixture race;
};

TEST_F(StuckCar, ACarHeldOffTheCourseIsResetOnItsHundredthStep) {
    race.session().current_car.write()->set_u32(physics::car::reset_count, 40);
    ASSERT_TRUE(run(1).second.ok());
    EXPECT_EQ(watch().count, 1u);
    EXPECT_EQ(watch().recovery, 205u);
    EXPECT_EQ(watch().recovery_pair, (std::array<std::uint32_t, 2>{300, 400}));
    ASSERT_TRUE(run(98).second.ok());
    EXPECT_EQ(watch().count, 99u);
    EXPECT_EQ(race.race.stuck_reset_time, 0u);

    // The 100th step resets the car: the reset's placing has no checkpoints to place it by.
    const Status reset = run(1).second;
    ASSERT_FALSE(reset.ok());
    EXPECT_NE(reset.error().text.find("checkpoint"), std::string::npos) << reset.error().text;
    EXPECT_EQ(race.race.stuck_reset_time, 700u - 40u);
    EXPECT_EQ(watch().count, 0u);
    EXPECT_EQ(watch().recovery, 0u);
    EXPECT_EQ(watch().off_course, 0u);
}

TEST_F(StuckCar, ACarThatMovesAgainStartsCountingAfresh) {
    ASSERT_TRUE(run(50).second.ok());
    set_speed(10.0f);
    ASSERT_TRUE(run(1).second.ok());
    EXPECT_TRUE(untouched());
    set_speed(0.0f);
    // Counted from 0 again: 99 more steps pass without a reset.
    ASSERT_TRUE(run(99).second.ok());
    EXPECT_EQ(watch().count, 99u);
}

TEST_F(StuckCar, OnlyASlowCarOffTheCourseAfterTheStartOutsideTheArcadeGameIsCounted) {
    struct Case {
        const char* what;
        std::uint32_t ticks;
        std::uint32_t mode;
        std::uint32_t off;
        float speed;
        bool counted;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"watched", 800, 0, 1, 4.99f, true},
        {"a speed that is no number", 800, 1, 1, nan, true},
        {"before the watch looks", 799, 0, 1, 0.0f, false},
        {"the arcade game", 800, 2, 1, 0.0f, false},
        {"on the course", 800, 0, 0, 0.0f, false},
        {"moving", 800, 0, 1, 5.0f, false},
    };
    for (const Case& c : cases) {
        race.race.stuck_watch = {};
        race.race.race_ticks = c.ticks;
        race::owner_shared::game_mode.set(race.session(), c.mode);
        set_off_course(c.off);
        set_speed(c.speed);
        ASSERT_TRUE(run(1).second.ok()) << c.what;
        EXPECT_EQ(watch().count, c.counted ? 1u : 0u) << c.what;
    }
}

// Each car keeps the mark of its own step: another car's step leaves this car's mark alone.
TEST_F(StuckCar, EachCarKeepsTheMarkOfItsOwnStep) {
    race.session().probe_record.write()->set_u32(sections::probe_record::off_course_flag, 0);
    drive::note_off_course(race.context, 0);
    EXPECT_EQ(race.race.stuck_watch[0].off_course, 0u);
    EXPECT_EQ(watch().off_course, 1u);
    ASSERT_TRUE(run(1).second.ok());
    EXPECT_EQ(watch().count, 1u);
}

}  // namespace
}  // namespace zelk
