// The race rules of the physics step: the race clock, the arcade count-down, time limit and
// split bonuses, the regular splits and finish, the stop counters, the notices and the false
// start with its restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/race_fields.hpp"
#include "physics/race_rules.hpp"
#include "physics_fixture.hpp"
#include "zelk/base/memory/blocks_store.hpp"

namespace zelk::physics::testing {
namespace {

namespace sr = sections::split_record;

// What the split parts were asked; reset by each test.
struct SplitCalls {
    // Goes up on a refused ranking too, since counting_rank counts before it looks at fail.
    int ranked = 0;
    int written = 0;
    // Empty lets counting_rank succeed; with any text, counting_rank returns a bad_input error
    // carrying that text.
    std::string fail;
};
// Outlives each fixture, so the RaceRulesTest constructor has to clear it or one test's counts and
// refusal would reach the next.
thread_local SplitCalls split_calls;

Status counting_rank(StepContext&) {
    ++split_calls.ranked;
    if (!split_calls.fail.empty()) return Error::bad_input(split_calls.fail);
    return ok();
}
Status counting_write(StepContext&) {
    ++split_calls.written;
    return ok();
}

// Works on a copy of the default table and swaps two entries. The others stay the real parts,
// which is why the false start test can call parts_.false_start and get the game's own rule.
StepParts rule_parts() {
    StepParts parts = default_parts();
    parts.rank_split_time = counting_rank;
    parts.write_split_fields = counting_write;
    return parts;
}

class RaceRulesTest : public PhysicsTest {
  protected:
    // Sets up a viewed car in arcade mode that is past the start and moving, so a test has to
    // change only the fields its own rule reads.
    RaceRulesTest() : parts_(rule_parts()), context_{session(), caller_, parts_} {
        split_calls = {};
        caller_.viewed_cars[0] = 1;
        caller_.cues = &cues_;
        set_game_mode(mode_arcade);
        // A moving car: the stop counters hold still unless a test stops it.
        car([](CarImage c) {
            // The first clock value at which the arcade count-down runs; at start_given - 1 it
            // still waits.
            c.set_i32(car::start_clock, start_given);
            c.set_f32(car::abs_speed, 5.0f);
        });
    }

    // Writes one bonus entry along with the count. Called with the count alone, it also sets the
    // bonus of entry 0 to 0.
    void set_splits(std::uint32_t count, std::uint32_t entry = 0, std::uint32_t bonus = 0) {
        auto record = session().split_record.write();
        record->set_u32(sr::split_count, count);
        record->set_u32(sr::bonus(entry), bonus);
    }
    // Changes only the number the rules take as the current car. The fields reached through car()
    // stay the same ones, so a test can set them up first and then step them under another number.
    void set_current_car(std::uint32_t n) {
        race::blocks_store::borrow_blocks_store_mut(session())
            ->set_u32(race::blocks_store::word_at(race::blocks_store::current_car_word), n);
    }
    // Reads four bytes whatever the field's width, so a one-byte field such as gear_at_start has
    // to be masked with 0xFF by the test.
    std::int32_t field(std::size_t at) {
        std::int32_t value = 0;
        car([&](CarImage c) { value = c.i32(at); });
        return value;
    }
    // Runs the bookkeeping alone; the false start is a separate part and is called through parts_.
    Status step() { return race_bookkeeping(context_); }

    // Members are built in this order, and context_ takes caller_ and parts_, so it has to stay
    // below both. Changes a test makes to caller_ later are seen by the next step.
    StepParts parts_;
    RaceCues cues_;  // the race sound record's
    CallerContext caller_;
    StepContext context_;
};

TEST_F(RaceRulesTest, TheArcadeCountDownCuesFirstAt800ThenEveryHundred) {
    car([](CarImage c) { c.set_i32(car::time_left, 901); });
    std::vector<std::int32_t> cued;
    for (int n = 0; n < 901; ++n) {
        // Cleared before the step, not after it, so a cue found below belongs to this step and the
        // last step's cues are still there for the time_up check after the loop.
        cues_ = {};
        ASSERT_TRUE(step().ok());
        if (cues_.count_down != 0) cued.push_back(field(car::time_left));
    }
    // The first step goes from 901 to 900, a full hundred too, yet 900 is missing from the list
    // because cues begin at 800.
    EXPECT_EQ(cued, (std::vector<std::int32_t>{800, 700, 600, 500, 400, 300, 200, 100, 0}));
    EXPECT_EQ(field(car::time_left), 0);
    // The time ran out in the last step: the time-up notice and its cue.
    EXPECT_EQ(cues_.time_up, 1);
    EXPECT_EQ(field(car::time_up_count), 1);
}

TEST_F(RaceRulesTest, TheCountDownWaitsForTheStartAndAnUnviewedCarIsNotCued) {
    caller_.viewed_cars[0] = 0;
    car([](CarImage c) {
        // One step above a cue: the held step must leave 801, and the released one lands on 800,
        // where a viewed car would be cued. The zero count_down at the end therefore comes from
        // the cleared view flag.
        c.set_i32(car::time_left, 801);
        c.set_i32(car::start_clock, start_given - 1);
    });
    ASSERT_TRUE(step().ok());
    EXPECT_EQ(field(car::time_left), 801);
    car([](CarImage c) { c.set_i32(car::start_clock, start_given); });
    ASSERT_TRUE(step().ok());
    EXPECT_EQ(field(car::time_left), 800);
    EXPECT_EQ(cues_.count_down, 0);
}

TEST_F(RaceRulesTest, ACountDownCueOfACarPast7IsRefused) {
    set_current_car(8);
    // 801 again, so that this step reaches 800 and has a cue to give for car 8.
    car([](CarImage c) { c.set_i32(car::time_left, 801); });
    Status status = step();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, current_car_past_7);
}

TEST_F(RaceRulesTest, TimeUpAtTheStartUnlessTheCheatIsOnOrTheCarIsABot) {
    struct Case {
        std::uint8_t driver;
        std::uint32_t cheats;
        std::int32_t counted;
    };
    for (const Case& k : {Case{1, 0, 1}, Case{1, no_time_limit_cheat, 0}, Case{2, 0, 0}}) {
        // Cleared for every case, because the first one leaves a time-up count and notice that
        // would otherwise carry over into the cases expecting 0.
        car([&](CarImage c) {
            c.set_i32(car::time_left, 0);
            c.set_i32(car::time_up_count, 0);
            c.set_i32(car::notice, 0);
            c.set_u8(car::driver, k.driver);
        });
        caller_.cheat_bits = k.cheats;
        ASSERT_TRUE(step().ok());
        EXPECT_EQ(field(car::time_up_count), k.counted) << int(k.driver) << " " << k.cheats;
        EXPECT_EQ(field(car::notice), k.counted ? notices::time_up : 0);
        if (k.counted) {
            // The time-up, finish and false start notices are set with -1, whereas the split bonus
            // and restart notices get 300 steps.
            EXPECT_EQ(field(car::notice_time), -1);
            EXPECT_EQ(field(car::notice_place), 50);
        }
    }
}

TEST_F(RaceRulesTest, TwoArcadeSplitsInOneStepAddOneBonus) {
    // Entry 3 holds 7, and a bonus unit is worth 100 steps of time: 5000 - 1 + 7 * 100 = 5699.
    set_splits(10, 3, 7);
    car([](CarImage c) {
        c.set_i32(car::time_left, 5000);
        c.set_u32(car::splits_counted, 2);
        c.set_u32(car::splits_passed, 4);
        // A time-up count already running, to show that the bonus sets it back to 0.
        c.set_i32(car::time_up_count, 12);
    });
    ASSERT_TRUE(step().ok());
    // One step of count-down, then one bonus of entry splits_counted + 1 = 3.
    EXPECT_EQ(field(car::time_left), 4999 + 700);
    EXPECT_EQ(field(car::splits_counted), 4);
    EXPECT_EQ(field(car::notice), notices::split_bonus);
    EXPECT_EQ(field(car::notice_time), 300);
    EXPECT_EQ(field(car::notice_place), 50);
    EXPECT_EQ(field(car::time_up_count), 0);
    EXPECT_EQ(cues_.split, 1);
    EXPECT_EQ(split_calls.ranked, 1);
    EXPECT_EQ(split_calls.written, 1);
    // Counted and passed are both 4 now, so a further step finds no new split and ranks nothing.
    ASSERT_TRUE(step().ok());
    EXPECT_EQ(split_calls.ranked, 1);
}

TEST_F(RaceRulesTest, TheLastArcadeSplitFinishesWithoutABonusAndOnlyCar0TakesSplits) {
    // Entry 4 gets a bonus of 9 so that paying it by mistake would show: time_left would end 900
    // higher than the 98 expected below.
    set_splits(4, 4, 9);
    car([](CarImage c) {
        c.set_i32(car::time_left, 100);
        c.set_u32(car::splits_counted, 3);
        c.set_u32(car::splits_passed, 4);
    });
    // As car 1 the step still takes the count-down from 100 to 99 but leaves split 4 waiting; the
    // next step, as car 0, takes it and brings the time to 98.
    set_current_car(1);
    ASSERT_TRUE(step().ok());
    EXPECT_EQ(field(car::splits_counted), 3);
    set_current_car(0);
    ASSERT_TRUE(step().ok());
    EXPECT_EQ(field(car::finish_count), 1);
    EXPECT_EQ(field(car::notice), notices::finished);
    EXPECT_EQ(field(car::notice_time), -1);
    EXPECT_EQ(field(car::notice_place), 0);
    EXPECT_EQ(field(car::time_left), 98);
}

TEST_F(RaceRulesTest, RegularSplitsFinishEveryCarAndClearItsBreakdown) {
    set_game_mode(mode_simulation);
    set_splits(5);
    set_current_car(3);
    car([](CarImage c) {
        // Four splits are waiting, 2 to 5. They are taken in one step with a single ranking, and
        // reaching the split count of 5 finishes the car.
        c.set_u32(car::splits_counted, 1);
        c.set_u32(car::splits_passed, 5);
        c.set_i32(car::breakdown_count, 7);
        c.set_f32(car::abs_speed, 5.0f);
    });
    ASSERT_TRUE(step().ok());
    EXPECT_EQ(field(car::splits_counted), 5);
    EXPECT_EQ(field(car::finish_count), 1);
    EXPECT_EQ(field(car::breakdown_count), 0);
    EXPECT_EQ(field(car::notice), notices::finished);
    EXPECT_EQ(cues_.split, 0);
    // A finished car takes no more splits.
    car([](CarImage c) { c.set_u32(car::splits_passed, 6); });
    ASSERT_TRUE(step().ok());
    EXPECT_EQ(split_calls.ranked, 1);
}

// Setting off over the start line (the split list's first entry) ranks nothing outside the
// arcade: the car's first split is its first split point.
TEST_F(RaceRulesTest, TheStartLineIsCountedButNotRanked) {
    set_splits(5);
    // Per mode: the rankings after the start line, then after the first split point (the
    // arcade's place comes from its race order at every line).
    const struct {
        std::int32_t mode;
        int at_start, at_split;
    } cases[] = {{mode_single, 0, 1}, {mode_simulation, 0, 1}, {mode_arcade, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        set_game_mode(c.mode);
        // The counts expected below run on over both steps of a mode, so they start again from 0
        // for each mode.
        split_calls = {};
        car([](CarImage car) {
            car.set_u32(car::splits_counted, 0);
            car.set_u32(car::splits_passed, 1);
        });
        ASSERT_TRUE(step().ok());
        EXPECT_EQ(field(car::splits_counted), 1);
        EXPECT_EQ(split_calls.ranked, c.at_start);
        EXPECT_EQ(split_calls.written, c.at_start);
        car([](CarImage car) { car.set_u32(car::splits_passed, 2); });
        ASSERT_TRUE(step().ok());
        EXPECT_EQ(field(car::splits_counted), 2);
        EXPECT_EQ(split_calls.ranked, c.at_split);
        EXPECT_EQ(split_calls.written, c.at_split);
    }
}

TEST_F(RaceRulesTest, ASplitPast63AndARankingErrorAreRefusedBeforeTheSplitIsTaken) {
    for (std::int32_t mode : {mode_single, mode_arcade}) {
        set_game_mode(mode);
        car([](CarImage c) {
            // 64 splits counted is the first value refused for lack of room; 63, used further
            // down, gets past that check and reaches the ranking.
            c.set_u32(car::splits_counted, 64);
            c.set_u32(car::splits_passed, 65);
        });
        Status status = step();
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().text, split_past_room);
    }
    split_calls.fail = "a ranking refusal";
    // Two splits are still waiting, since splits_passed keeps its 65, and the mode is still arcade
    // from the loop's last turn.
    car([](CarImage c) { c.set_u32(car::splits_counted, 63); });
    Status status = step();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "a ranking refusal");
    // The ranking's error ends the step before splits_counted is written, so the split is still
    // waiting afterwards.
    EXPECT_EQ(field(car::splits_counted), 63);
}

TEST_F(RaceRulesTest, TheRaceTimeCountsOnlyWhileRacing) {
    set_game_mode(mode_time_trial);
    struct Case {
        std::int32_t hold, gate, finished, clock;
        bool counts;
    };
    // The first two rows count: a gate of 0 or below lets the time run. Each later row changes one
    // field of the first row, and that alone stops the clock.
    const Case cases[] = {
        {0, 0, 0, 800, true},  {0, -1, 0, 800, true}, {0, 1, 0, 800, false},
        {3, 0, 0, 800, false}, {0, 0, 1, 800, false}, {0, 0, 0, 799, false},
    };
    for (const Case& k : cases) {
        car([&](CarImage c) {
            c.set_i32(car::race_time, 10);
            c.set_i32(car::false_start_hold, k.hold);
            c.set_i32(car::race_time_gate, k.gate);
            c.set_i32(car::finish_count, k.finished);
            c.set_i32(car::start_clock, k.clock);
        });
        ASSERT_TRUE(step().ok());
        EXPECT_EQ(field(car::race_time), k.counts ? 11 : 10) << k.hold << " " << k.gate << " " << k.clock;
    }
    // The editor's free play keeps no race time at all.
    set_game_mode(mode_free_play);
    car([](CarImage c) { c.set_i32(car::finish_count, 0); });
    ASSERT_TRUE(step().ok());
    EXPECT_EQ(field(car::race_time), 10);
}

TEST_F(RaceRulesTest, TheStopCountersEndARunAfter300StillSteps) {
    set_game_mode(mode_single);
    struct Case {
        float speed;
        std::int32_t breakdown, time_up, finish;
        std::int32_t after_breakdown, after_time_up, after_finish;
        std::int32_t state, next;
    };
    // The scan goes breakdown, time-up, finish, and a counter at 0 is not running. In the second
    // row breakdown goes from 299 to 300 and ends the scan, so finish stays at 9; in the third a
    // time-up count already at 300 does the same.
    const Case cases[] = {
        // Standing: every running counter grows; the one reaching 300 stops the scan.
        {0.5f, 5, 0, 9, 6, 0, 10, 7, 7},
        {0.5f, 299, 0, 9, 300, 0, 9, 0, 2},
        {0.5f, 0, 300, 9, 0, 300, 9, 0, 2},
        {0.5f, 0, 0, 299, 0, 0, 300, 2, 2},
        // Moving: nothing counts; a full counter sets the state word alone, a finish both.
        {1.0f, 5, 0, 9, 5, 0, 9, 7, 7},
        {1.0f, 300, 0, 0, 300, 0, 0, 0, 7},
        {1.0f, 0, 0, 300, 0, 0, 300, 2, 2},
    };
    for (const Case& k : cases) {
        car([&](CarImage c) {
            c.set_f32(car::abs_speed, k.speed);
            c.set_i32(car::breakdown_count, k.breakdown);
            c.set_i32(car::time_up_count, k.time_up);
            c.set_i32(car::finish_count, k.finish);
            // 7 is a marker that none of the expected outcomes writes, so a 7 left afterwards
            // shows that the word was not touched.
            c.set_i32(car::car_state, 7);
            c.set_i32(car::car_state_next, 7);
        });
        ASSERT_TRUE(step().ok());
        EXPECT_EQ(field(car::breakdown_count), k.after_breakdown) << k.speed << " " << k.breakdown;
        EXPECT_EQ(field(car::time_up_count), k.after_time_up);
        EXPECT_EQ(field(car::finish_count), k.after_finish);
        EXPECT_EQ(field(car::car_state), k.state);
        EXPECT_EQ(field(car::car_state_next), k.next);
    }
    // A part that failed starts the breakdown count.
    car([](CarImage c) {
        c.set_i32(car::breakdown_count, 0);
        // The car still has the last case's speed of 1.0, at which a counter does not grow by
        // itself, so the step from 0 to 1 comes from this flag.
        c.set_u8(car::broken_down, 1);
    });
    ASSERT_TRUE(step().ok());
    EXPECT_EQ(field(car::breakdown_count), 1);
}

TEST_F(RaceRulesTest, InGearBeforeTheStartIsAFalseStartHeld499StepsThenRestarted) {
    int restarts = 0;
    caller_.start_car = [&](Session&) {
        ++restarts;
        return ok();
    };
    car([](CarImage c) {
        // In gear exactly at the start is allowed: no hold is set, and the gear is noted in
        // gear_at_start.
        c.set_i32(car::gear, 1);
        c.set_i32(car::start_clock, start_given);
    });
    ASSERT_TRUE(parts_.false_start(context_).ok());
    EXPECT_EQ(field(car::false_start_hold), 0);
    EXPECT_EQ(field(car::gear_at_start) & 0xFF, 1);

    car([](CarImage c) {
        // One step earlier, with the gear still 1 and the noted gear cleared, the same call
        // becomes a false start.
        c.set_i32(car::start_clock, start_given - 1);
        c.set_u8(car::gear_at_start, 0);
        c.set_i32(car::race_time, 40);
    });
    ASSERT_TRUE(parts_.false_start(context_).ok());
    EXPECT_EQ(field(car::false_start_hold), false_start_steps);
    EXPECT_EQ(field(car::notice), notices::false_start);
    EXPECT_EQ(field(car::notice_time), -1);
    // Starts at 1 for the call above, which only set the hold. Each call in the loop takes one off
    // it, and the one that brings it to 0 restarts the car.
    int steps = 1;
    // The bound of 1000 ends the loop if the restart never comes, leaving the check on steps to
    // fail.
    while (restarts == 0 && steps < 1000) {
        ASSERT_TRUE(parts_.false_start(context_).ok());
        ++steps;
    }
    EXPECT_EQ(steps, 1 + false_start_steps);
    // The false start costs 1000 on the race time in all, 40 + 1000, and the restart keeps that
    // time although it sets the start clock back to 0.
    EXPECT_EQ(field(car::race_time), 1040);
    EXPECT_EQ(field(car::start_clock), 0);
    EXPECT_EQ(field(car::false_start_hold), 0);
    EXPECT_EQ(field(car::notice), notices::restarted);
    EXPECT_EQ(field(car::notice_time), 300);
    EXPECT_EQ(field(car::gear_at_start) & 0xFF, 0);

    caller_.start_car = [](Session&) { return Status(Error::bad_input("no start place")); };
    // With one step of hold left, the next call goes straight to the restart, and the error from
    // start_car has to come back through the part.
    car([](CarImage c) { c.set_i32(car::false_start_hold, 1); });
    Status status = parts_.false_start(context_);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, "no start place");
}

TEST_F(RaceRulesTest, TimedAndLastingNotices) {
    struct Countdown {
        std::uint8_t on;
        std::int32_t time;
        std::uint8_t on_after;
        std::int32_t time_after;
    };
    // A time of 0 means no timer, so the notice stays on. 2 drops to 1 and stays on, 1 drops to 0
    // and goes off. An on value of 3 is cleared at once with its time of 5 left alone.
    for (const Countdown& k : {Countdown{1, 0, 1, 0}, Countdown{1, 2, 1, 1}, Countdown{1, 1, 0, 0}, Countdown{3, 5, 0, 5}}) {
        car([&](CarImage c) {
            c.set_u8(car::notice_on, k.on);
            c.set_i32(car::notice_time, k.time);
            notice_countdown(c);
            EXPECT_EQ(c.u8(car::notice_on), k.on_after) << int(k.on) << " " << k.time;
            EXPECT_EQ(c.i32(car::notice_time), k.time_after);
        });
    }
    car([](CarImage c) {
        // 300 is the first stray count that raises the lasting notice; 299, below, takes it down
        // again.
        c.set_i32(car::stray_count, 300);
        c.set_u8(car::notice_on, 0);
        c.set_i32(car::notice_shown, 12);
        c.set_i32(car::notice_time, 9);
        // Returns the notice that was shown before the call, 12 here, and not the one it has just
        // set.
        EXPECT_EQ(lasting_notice(c), 12);
        EXPECT_EQ(c.i32(car::notice), notices::lasting);
        // The old time of 9 must be replaced by 0, or notice_countdown would run it out and switch
        // the lasting notice off.
        EXPECT_EQ(c.i32(car::notice_time), 0);
        c.set_i32(car::notice_shown, notices::lasting);
        c.set_u8(car::notice_on, 1);
        c.set_i32(car::stray_count, 299);
        EXPECT_EQ(lasting_notice(c), notices::lasting);
        EXPECT_EQ(c.i32(car::notice_shown), 0);
        EXPECT_EQ(c.u8(car::notice_on), 0);
    });
}

}  // namespace
}  // namespace zelk::physics::testing
