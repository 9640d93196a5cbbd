// Where a car is along a synthetic line course: ten checkpoints every 4 units along +z (the
// course direction 0), splits at checkpoints 3 and 7, the car's player 0 listening on sound
// record 0.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "drive/replay_state.hpp"
#include "drive/replay_tape.hpp"

#include "physics/contact_layout.hpp"
#include "physics/course/split_crossing.hpp"
#include "physics/race_fields.hpp"
#include "physics_fixture.hpp"
#include "sound_rig.hpp"
#include "scene/engine_tables_fill.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/split_record.hpp"
#include "zelk/test/course_tables.hpp"

namespace zelk::physics::testing {
namespace {

namespace rs = race::settings_cell;
namespace sr = sections::split_record;

// Positions are fixed point with 65536 to the unit, so 0x40000 is 4 units and checkpoint 9 lies at
// z = 0x240000.
constexpr std::int32_t spacing = 0x40000;
// These are counted in 32-bit words, and load() multiplies by 4 for the byte offset: checkpoint
// 2's direction is at 4 * (12340 + 2) = 49368.
constexpr std::size_t checkpoint_words[] = {7192, 2048, 12338 + 2};  // A (faces), B (sections), C (directions)

// The car, split and checkpoint state lives in the session and carries over from one run() to the
// next. A test that loops over cases therefore has to put back the counters, cue times and cue
// queues it depends on.
class SplitCrossing : public PhysicsTest {
  protected:
    SplitCrossing() {
        scene::build_engine_tables(session());
        for (std::int32_t n = 0; n < 10; ++n) points_.push_back({0, spacing * n});
        race::owner_shared::race_view::write(session())->set_u32(race::view_cell::players, 1);
        // With kind 0 here the car's cues reach no sound record, so the warning tests depend on
        // this 1.
        tracking_.car_kinds[0] = 1;
        rig_.sounds->sound_object_count = 1;  // player 0's sound record is in use
        caller_.tracking = &tracking_;
        caller_.sound = &rig_.feed;
    }
    // The course with the checkpoints' points as they stand now.
    void load(std::uint32_t count = 10) {
        // A changed points_ takes effect at the next load(), since the course is built afresh from
        // it. One face is added per point, so face n is checkpoint n's mark, as the face table
        // below expects. A count of 0 turns off checkpoint tracking but still fills the tables and
        // the split list.
        test::CourseTablesBuilder course;
        for (std::size_t n = 0; n < points_.size(); ++n) {
            const std::uint32_t p = course.add_point(points_[n][0], 0, points_[n][1]);
            const std::uint32_t face = course.add_face({0, 0, 0, 0});
            course.face(face) = test::CourseFace::mark(0x11, p);
        }
        course.load(session());
        race::owner_shared::settings::write(session())->set_u32(rs::numsorted, count);
        {
            auto tables = session::write(session().checkpoint_tables);
            for (std::uint32_t n = 0; n < points_.size(); ++n) {
                tables->set_u32(4 * (checkpoint_words[0] + n), n);
                // The sections end at the splits: checkpoints 0 to 3 are in section 1, 4 to 7 in
                // section 2, and 8 and 9 in section 3.
                tables->set_u32(4 * (checkpoint_words[1] + n), n <= 3 ? 1 : n <= 7 ? 2 : 3);
                tables->set_u32(4 * (checkpoint_words[2] + n), 0);
            }
        }
        auto split = session().split_record.write();
        split->set_u32(sr::split_list, 3);
        split->set_u32(sr::split_list + 4, 7);
        split->set_u32(sr::split_count, 2);
    }
    // Both the nearest checkpoint and the route's checkpoint are set to the same number, so the
    // car starts on its route. Heading, stray counters and splits passed are left as they were.
    void place(std::int32_t x, std::int32_t z, std::uint32_t checkpoint) {
        car([&](CarImage c) {
            c.set_i32(car::position, x);
            c.set_i32(car::position + 8, z);
            c.set_u32(car::nearest_checkpoint, checkpoint);
            c.set_u32(car::checkpoint, checkpoint);
        });
    }
    Status run() {
        StepContext context{session(), caller_, default_parts()};
        return passed_split_point(context);
    }
    std::uint32_t word(std::size_t at) {
        return work([&](CarWork& w) { return w.car.u32(at); });
    }
    float split_distance() { return session::physics_record_ref(session())->f32(2228); }
    // The cue codes waiting in player 0's sound record, the latest first.
    std::vector<std::uint32_t> cued() {
        const sound::CueQueue queue = rig_.object(0).cue_queue;
        std::vector<std::uint32_t> codes;
        for (std::uint32_t k = 0; k < queue.count; ++k) codes.push_back(queue.cues[k].code);
        return codes;
    }
    void clear_cues() { rig_.sounds->objects[0].write()->cue_queue = {}; }

    std::vector<std::array<std::int32_t, 2>> points_;
    SoundRig rig_;
    CourseTracking tracking_;
    CallerContext caller_;
};

TEST(SplitBearing, TheCarIsPastTheLineWithinAQuarterTurnOfTheCourse) {
    struct Case {
        double dx, dz;
        std::uint32_t direction;
        bool crossed;
    };
    // The direction takes 32 bits for a full turn, so 0x40000000 is a quarter turn, from +z to +x.
    // The half circle ahead includes one of its two edges: for direction 0 an offset straight
    // along -x counts as crossed and one along +x does not. The second row is the same rule turned
    // by a quarter.
    const Case cases[] = {
        {0, 1, 0, true},  {0, -1, 0, false},          {-1, 0, 0, true},           {1, 0, 0, false},
        {1, 0, 0x40000000, true}, {0, 1, 0x40000000, true}, {0, -1, 0x40000000, false}, {-1, 0, 0x40000000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crossed_split(c.dx, c.dz, c.direction, 0.5f, 65536.0f), c.crossed) << c.dx << " " << c.dz;
}

TEST_F(SplitCrossing, EachSplitCountsOnceAsTheCarDrivesDownTheLine) {
    load();
    // The small +x offset matters: level with a split the car is then exactly on the excluded
    // edge, so the crossing counts one step later.
    place(0x100, 0, 0);
    // Steps of 0x10000 are one unit. Split 0 at z = 0xC0000 is still uncounted there and counted
    // at 0xD0000. Just z is rewritten, so the tracked checkpoint and the split count carry on from
    // step to step.
    for (std::int32_t z = 0; z <= 9 * spacing; z += spacing / 4) {
        car([&](CarImage c) { c.set_i32(car::position + 8, z); });
        ASSERT_TRUE(run().ok()) << z;
        // Level with a split point, just beside the line, the car is not past it yet.
        const std::uint32_t expected = (z > 3 * spacing) + (z > 7 * spacing);
        EXPECT_EQ(word(car::splits_passed), expected) << z;
    }
    EXPECT_EQ(word(car::nearest_checkpoint), 9u);
    EXPECT_EQ(word(car::checkpoint), 9u);  // the route follows the sections after the last split
    EXPECT_EQ(cued().size(), 0u);
}

TEST_F(SplitCrossing, AtThirtyTwoUnitsFromTheSplitPointNoCrossingCounts) {
    points_[3] = {0x2000000, 0};  // split 0's point far off the line
    load();
    // 0x200000 is exactly 32 units and is refused; 0x1FFFFF, one step nearer, counts. The limit
    // itself is outside the reach.
    for (auto [z, crossed] : {std::pair{0x200000, false}, {0x1FFFFF, true}}) {
        place(0x2000000, z, 0);
        // A crossing would leave the count at 1 and make the next case test split 1 instead of
        // split 0.
        car([&](CarImage c) { c.set_u32(car::splits_passed, 0); });
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(word(car::splits_passed), crossed ? 1u : 0u) << z;
        // One tolerance serves both cases, as 0x1FFFFF is 31.99998 units.
        EXPECT_NEAR(split_distance(), 32.0f, 1e-4f);
    }
}

TEST_F(SplitCrossing, ATrackerMeasurePastTheReachSearchesAllCheckpoints) {
    points_[8] = {0xA0000 + 0x1000, 2 * spacing};  // checkpoint 8 lies beside the car
    load();
    // At 0xA0000, 10 units from checkpoint 2, the tracker keeps 2 although checkpoint 8 is just
    // 0x1000 away. One step further the full search runs and finds 8.
    for (auto [x, found] : {std::pair{0xA0000, 2u}, {0xA0001, 8u}}) {
        place(x, 2 * spacing, 2);
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(word(car::nearest_checkpoint), found) << x;
    }
    // The offset from the checkpoint, across then along.
    place(0x1234, 2 * spacing + 0x20, 2);
    ASSERT_TRUE(run().ok());
    // The course direction is 0 at checkpoint 2, so across is plain x and along is plain z.
    EXPECT_EQ(word(1384), 0x1234u);
    EXPECT_EQ(word(1388), 0x20u);
}

TEST_F(SplitCrossing, WarningsComeAfter300StepsThenEvery3000) {
    load();
    struct Case {
        const char* what;
        std::uint32_t heading;
        std::uint32_t route;
        std::uint32_t cue;
    };
    // The first case turns the car by half a turn on its proper route. The second keeps it facing
    // down the course but with its route at checkpoint 9 while it stands at checkpoint 2.
    for (const Case& c : {Case{"turned", 0x80000000u, 2, wrong_way_cue}, Case{"off the line", 0, 9, off_line_cue}}) {
        clear_cues();
        place(0, 2 * spacing, 2);
        car([&](CarImage car) {
            car.set_u32(car::body_angles, c.heading);
            car.set_u32(car::checkpoint, c.route);
            car.set_i32(car::stray_count, 0);
            car.set_i32(488, 0);
            // Words 496 and 500 hold the count at which the next cue is due, for the turned and
            // the off-line warning. Giving a cue moves its time on by 3000, so the cues come at
            // steps 300 and 3300.
            car.set_i32(496, first_warning);  // as the race start leaves them
            car.set_i32(500, first_warning);
        });
        std::vector<int> cued_at;
        for (int step = 1; step <= 3300; ++step) {
            car([&](CarImage car) { car.set_u32(car::checkpoint, c.route); });  // no section resets it
            ASSERT_TRUE(run().ok());
            // The queue is not emptied during the loop, so a longer queue means that this step
            // gave a cue.
            if (cued().size() > cued_at.size()) cued_at.push_back(step);
        }
        EXPECT_EQ(cued_at, (std::vector<int>{300, 3300})) << c.what;
        for (const std::uint32_t cue : cued()) EXPECT_EQ(cue, c.cue) << c.what;
    }
}

TEST_F(SplitCrossing, TurnedFromThreeEighthsOfATurnAndNoCuesDuringPlayBack) {
    load();
    // 0x60000000 is three eighths of a turn, and 0xA0000000 is the same angle the other way round.
    // Both limits count as turned, while 0x5FFFFFFF leaves the count at 0.
    for (auto [heading, turned] : {std::pair{0x60000000u, 1u}, {0xA0000000u, 1u}, {0x5FFFFFFFu, 0u}}) {
        place(0, 2 * spacing, 2);
        car([&](CarImage c) {
            c.set_u32(car::body_angles, heading);
            c.set_i32(488, 0);
        });
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(word(488), turned) << heading;
    }
    clear_cues();
    session().replay_mode.write()->set_u32(sections::replay_mode::mode, 2);
    car([](CarImage c) {
        c.set_u32(car::body_angles, 0x80000000u);
        // One step brings the count from 299 to the cue time of 300, so a cue would be due on this
        // very step. In play-back the count still moves, but nothing is queued.
        c.set_i32(488, 299);
        c.set_i32(496, 300);
    });
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(word(488), 300u);
    EXPECT_EQ(word(496), 300u);  // the cue time stays
    EXPECT_EQ(cued().size(), 0u);
}

// A car kept turned or off the line for the warning's 300 steps, recorded and then played back:
// the recording moves the cue time on as it warns, the play-back holds it, and the play-back's
// check of the second still finds the car as it was recorded.
TEST_F(SplitCrossing, APlayBackThatGivesNoWarningChecksTheSameAsItsRecording) {
    load();
    struct Case {
        const char* what;
        std::uint32_t heading, route;
        std::size_t cue_time;
    };
    for (const Case& c : {Case{"turned", 0x80000000u, 2, 496}, Case{"off the line", 0, 9, 500}}) {
        std::vector<std::vector<std::uint32_t>> states;
        // Mode 1 records and mode 2 plays back. Both passes start from the same place, heading and
        // counters, so the cue time is what should set them apart.
        for (const std::uint32_t mode : {1u, 2u}) {
            session().replay_mode.write()->set_u32(sections::replay_mode::mode, mode);
            place(0, 2 * spacing, 2);
            car([&](CarImage car) {
                car.set_u32(car::body_angles, c.heading);
                car.set_i32(car::stray_count, 0);
                car.set_i32(488, 0);
                car.set_i32(496, first_warning);
                car.set_i32(500, first_warning);
            });
            // The loop ends on the step at which the cue falls due, so the recorded state is taken
            // just after its cue time has moved.
            for (std::int32_t step = 0; step < first_warning; ++step) {
                car([&](CarImage car) { car.set_u32(car::checkpoint, c.route); });
                ASSERT_TRUE(run().ok());
            }
            std::vector<std::uint32_t> state(starting_state_words, 0);
            work([&](CarWork& w) {
                const auto record = drive::replay_state::car_record(ImageCRef<blocks::car_size>(w.car));
                // The car's record is laid at the start of a zeroed state, so words past it are
                // equal in both states and cannot add a difference.
                std::memcpy(state.data(), record.data(), record.all().size());
            });
            states.push_back(state);
        }
        EXPECT_EQ(word(c.cue_time), std::uint32_t(first_warning)) << c.what << ": held in the play-back";
        // Without this difference the comparison below would prove nothing, as two equal states
        // would pass it anyway.
        EXPECT_NE(states[0], states[1]) << c.what << ": the recording moved its cue time on";
        drive::ReplayCheckCounters counters;
        EXPECT_EQ(drive::compare_starting_state(states[1], states[0], 300, counters).value(), 0u) << c.what;
    }
}

TEST_F(SplitCrossing, ACueGoesToThePlayersSoundRecordOnlyWhileItIsInUse) {
    load();
    struct Case {
        std::uint32_t kind, objects, player_object;
        int heard_by;  // the sound record that queues the cue, -1: none
    };
    // A cue needs car kind 1 and a player object below the object count. Object 1 with a count of
    // 1 is not in use and hears nothing; with a count of 2 it does.
    for (const Case& k : {Case{1, 1, 0, 0}, Case{0, 1, 0, -1}, Case{1, 0, 0, -1}, Case{1, 1, 1, -1},
                          Case{1, 2, 1, 1}}) {
        for (auto& object : rig_.sounds->objects) object.write()->cue_queue = {};
        tracking_.car_kinds[0] = k.kind;
        rig_.sounds->sound_object_count = k.objects;
        rig_.sounds->player_objects[0] = k.player_object;
        place(0, 2 * spacing, 2);
        car([](CarImage c) {
            c.set_u32(car::body_angles, 0x80000000u);  // turned the wrong way, the cue due now
            c.set_i32(488, 299);
            c.set_i32(496, 300);
        });
        ASSERT_TRUE(run().ok());
        // Both records are checked, so a cue sent to the wrong one fails as well as a missing one.
        for (std::uint32_t r = 0; r < 2; ++r)
            EXPECT_EQ(rig_.object(r).cue_queue.count, static_cast<int>(r) == k.heard_by ? 1u : 0u)
                << k.kind << " " << k.objects << " " << k.player_object << " record " << r;
    }
}

TEST_F(SplitCrossing, WithoutCheckpointTrackingTheSplitsAreStillTested) {
    load(0);
    // The car is 0x10 past split 0's checkpoint, while its own checkpoint is set to 5, so the
    // count of 1 comes from the split test and not from tracking.
    place(0x100, 3 * spacing + 0x10, 5);
    // The 99 is a marker: reading 0 afterwards shows that the step cleared the offset instead of
    // leaving it alone.
    car([](CarImage c) { c.set_i32(1384, 99); });
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(word(car::splits_passed), 1u);
    EXPECT_EQ(word(1384), 0u);
    // The crossing made the split's checkpoint the car's; the next step finds checkpoint 0 again.
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(word(car::nearest_checkpoint), 0u);
}

TEST_F(SplitCrossing, RefusalsOfSplitsAndCheckpoints) {
    load();
    place(0, 0, 0);
    // A count of 0x40 is accepted although the list holds two splits; 0x41 is the first to be
    // refused.
    for (auto [passed, refused] : {std::pair{0x40u, false}, {0x41u, true}}) {
        car([&](CarImage c) { c.set_u32(car::splits_passed, passed); });
        const Status status = run();
        EXPECT_EQ(!status.ok(), refused) << passed;
        if (refused) {
            EXPECT_EQ(status.error().text, split_past);
        }
    }
    session().split_record.write()->set_u32(sr::split_list, 0x1419);
    // The count is still 0x41 from the loop above, which would be refused first. At 0 the step
    // reads the list entry just overwritten.
    car([](CarImage c) { c.set_u32(car::splits_passed, 0); });
    const Status status = run();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, checkpoint_past);
}

}  // namespace
}  // namespace zelk::physics::testing
