/*
 * Feeds run_due_steps a hand-set clock and checks how elapsed milliseconds become 10 ms drive
 * steps. The tests set stepped_time, the moment up to which the race has been stepped, then move
 * the clock and make a turn. What comes out is read from the race's tick count, blend and draw
 * records, or seen through the car_physics_step hook. That hook runs once per car, so the tests
 * that count steps either look for current car 0 or race a single car.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drive/due_steps.hpp"
#include "drive/player_input.hpp"
#include "input/store.hpp"
#include "shell/input/take_screenshot.hpp"
#include "race_fixture.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk {
namespace {

using drive::run_due_steps;

// Counts the drive steps a call runs through the car step of car 0.
struct StepCount {
    // The hook keeps this object's address, so the counter must stay where it was built and
    // outlive the last turn of the race. It takes the place of the fixture's own car step, and the
    // look at the current car makes a drive step count once however many cars there are.
    explicit StepCount(test::RaceFixture& race) {
        race.hooks.car_physics_step = [this](drive::RaceContext& context) {
            if (race::blocks_store::blocks_store_ref(context.session)->u32(
                    race::blocks_store::word_at(race::blocks_store::current_car_word)) == 0)
                ++steps;
            return ok();
        };
    }
    int steps = 0;
};

TEST(DueSteps, ClockGivesStepsAndBlend) {
    struct Case {
        std::uint32_t after_ms;
        int steps;
        float blend;
    };
    // 25 ms gives two steps and leaves 5 ms, a blend of 0.5. 2500 ms would owe 250 steps, but one
    // turn runs at most 100.
    const Case cases[] = {{9, 0, 0.9f}, {10, 1, 0.0f}, {25, 2, 0.5f}, {2500, 100, 0.0f}};
    for (const auto& c : cases) {
        test::RaceFixture race;
        StepCount count(race);
        race.race.stepped_time = 100000;
        race.set_clock(100000 + c.after_ms);
        ASSERT_TRUE(run_due_steps(race.context).ok());
        EXPECT_EQ(count.steps, c.steps) << c.after_ms;
        EXPECT_FLOAT_EQ(race.race.step_blend, c.blend) << c.after_ms;
        // The time of the 150 steps not run is passed over too; otherwise they would fall due
        // again in the next turn.
        if (c.after_ms == 2500) {
            EXPECT_EQ(race.race.stepped_time, 102500u);
        }
    }
}

TEST(DueSteps, SlowMotionRunsEverySecondOrFourthTick) {
    std::vector<std::uint32_t> half, quarter;
    for (std::uint32_t tick = 0; tick < 12; ++tick) {
        // Setting 1 runs the even ticks, setting 2 the ticks that leave 2 when divided by 4.
        if (drive::step_runs(tick, 1)) half.push_back(tick);
        if (drive::step_runs(tick, 2)) quarter.push_back(tick);
    }
    EXPECT_EQ(half, (std::vector<std::uint32_t>{0, 2, 4, 6, 8, 10}));
    EXPECT_EQ(quarter, (std::vector<std::uint32_t>{2, 6, 10}));

    test::RaceFixture race;
    StepCount count(race);
    // The value 2 selects the quarter rate: 120 ms are ticks 0 to 11, and the cars step at 2, 6
    // and 10.
    race::owner_shared::after_credits.set(race.session(), 2);
    race.race.stepped_time = 100000;
    race.set_clock(100120);
    ASSERT_TRUE(run_due_steps(race.context).ok());
    EXPECT_EQ(race.race.race_ticks, 12u);  // every due step counts
    EXPECT_EQ(count.steps, 3);
}

TEST(DueSteps, FrozenRaceRunsNoStepButTimeMoves) {
    test::RaceFixture race;
    StepCount count(race);
    race.race.stepped_time = 100000;
    race.set_clock(100055);
    // The freeze pair the key step keeps in the race settings.
    race::owner_shared::settings::write(race.session())->set_u32(race::settings_cell::frozen, 1);
    // The 55 ms still use up five whole steps of time. The blend is 1.0 and not the 0.5 that the 5
    // ms left over would give a running race.
    const Status status = run_due_steps(race.context);
    ASSERT_TRUE(status.ok());
    EXPECT_EQ(count.steps, 0);
    EXPECT_EQ(race.race.stepped_time, 100050u);
    EXPECT_EQ(race.race.step_blend, 1.0f);
}

TEST(DueSteps, SameRaceWhateverTheFrameRate) {
    auto run = [](std::uint32_t turn_ms) {
        test::RaceFixture race;
        race.input.controls = {};
        race.hooks.read_player_input = [](drive::RaceContext& context) {
            context.input.a = 20;
            context.input.b = 3;
            return ok();
        };
        std::vector<std::uint64_t> hashes;
        // Copied before the hook is replaced, because the new hook calls the old one and would
        // otherwise call itself.
        auto inner = race.hooks.car_physics_step;
        race.hooks.car_physics_step = [&, inner](drive::RaceContext& context) -> Status {
            ZELK_TRY(inner(context));
            hashes.push_back(test::car_block_hash(context.session, 0));
            return ok();
        };
        race.race.stepped_time = 100000;
        for (std::uint32_t t = turn_ms; t <= 3000; t += turn_ms) {
            race.set_clock(100000 + t);
            EXPECT_TRUE(run_due_steps(race.context).ok());
        }
        return hashes;
    };
    const auto fast = run(1);
    const auto slow = run(33);
    // Turns of 33 ms end at 2970 ms and turns of 1 ms at 3000 ms, so the slow run has fewer hashes
    // and is compared with the start of the fast one.
    ASSERT_GE(fast.size(), slow.size());
    ASSERT_GT(slow.size(), 200u);
    EXPECT_TRUE(std::equal(slow.begin(), slow.end(), fast.begin()));
}

TEST(DueSteps, StepsStopWhenThePlayersAreOutOrCarZeroHasNoProbes) {
    test::RaceFixture race;
    int steps = 0;
    race.hooks.car_physics_step = [&](drive::RaceContext& context) {
        // Marks the working copy of the car as out during the sixth step. The 500 ms owe 50 steps,
        // and the other 44 are dropped.
        if (++steps == 6) context.session.current_car.write()->set_u32(drive::car::out_state, 1);
        return ok();
    };
    race::owner_shared::car_count.set(race.session(), 1);
    race.race.stepped_time = 100000;
    race.set_clock(100500);
    ASSERT_TRUE(run_due_steps(race.context).ok());
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(race.race.stepped_time, 100500u);  // the dropped steps' time is not owed

    race.set_car_i32(0, drive::car::ground_probes, 0);
    race.set_clock(100520);
    const Status status = run_due_steps(race.context);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().kind, ErrorKind::Fatal);
    EXPECT_EQ(status.error().text, "car 0 without ground probes");
}

TEST(DueSteps, DrawRecordsKeepThePreviousAndCurrentStep) {
    test::RaceFixture race;
    race.hooks.read_player_input = [](drive::RaceContext& context) {
        context.input.a = 7;
        return ok();
    };
    race.race.stepped_time = 100000;
    // Two steps, just enough to fill both records of the pair: index 0 holds the earlier step and
    // index 1 the later.
    race.set_clock(100020);
    ASSERT_TRUE(run_due_steps(race.context).ok());
    const auto& pair = race.draws.records[0];
    EXPECT_EQ(pair[0].u32(0), 1u);
    EXPECT_EQ(pair[1].u32(0), 1u);
    EXPECT_EQ(pair[1].i32(268) - pair[0].i32(268), 7);  // position x moved by the throttle
    EXPECT_EQ(pair[1].i32(268), race.car_i32(0, drive::car::position));

    // Word 0 of a record is 1 once a step has filled it, and the reset puts it back to 0.
    drive::reset_draw_records(race.context);
    EXPECT_EQ(race.draws.records[0][1].u32(0), 0u);
    EXPECT_TRUE(race.race.loop_running);
}

// A button pressed and let go between two turns (the input thread saw it down at one reading, up
// at the next) is read as held by every step of the next turn that steps, and by none after: the
// race's loop, which looks at the last step's keys, sees it once.
TEST(DueSteps, AButtonPressedBetweenTwoTurnsIsHeldThroughTheNextSteppingTurn) {
    test::RaceFixture race;
    race::owner_shared::player_count.set(race.session(), 1);
    drive::use_player_input(race.hooks, race.input_store);
    std::vector<std::uint32_t> keys;
    race.hooks.car_physics_step = [&keys](drive::RaceContext& context) {
        if (race::blocks_store::blocks_store_ref(context.session)
                ->u32(race::blocks_store::word_at(race::blocks_store::current_car_word)) == 0)
            keys.push_back(context.input.keys & 0xFF);
        return ok();
    };
    constexpr std::uint32_t pause_bit = 0x40;
    input::PlayerDevice& player = race.input_store.players[0];
    // Both readings arrive before the first turn, so the button is already up when the steps run.
    // The press reaches them because the store holds on to it until a turn has stepped.
    input::store_read_state(player, {0, 0, 0, input::cleared_word | pause_bit});
    input::store_read_state(player, {0, 0, 0, input::cleared_word});
    race.race.stepped_time = 100000;
    const auto turn = [&](std::uint32_t at) {
        keys.clear();
        race.set_clock(at);
        EXPECT_TRUE(run_due_steps(race.context).ok());
        return keys;
    };
    using Keys = std::vector<std::uint32_t>;
    EXPECT_EQ(turn(100005), Keys{}) << "a turn without a step keeps the press for the next";
    // This turn steps up to 100020, so the next one has 15 ms to use and runs one step.
    EXPECT_EQ(turn(100025), (Keys{pause_bit, pause_bit})) << "both steps of the turn";
    EXPECT_EQ(turn(100035), Keys{0}) << "once";
}

}  // namespace
}  // namespace zelk
