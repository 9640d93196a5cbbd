// The computer's driving and the input step of every car, on a synthetic checkpoint line: the
// controls record from the input, the lights and view keys, the start at 800 run ticks, the
// target speeds and pedals from the bends ahead, the look-ahead point and its steering, and the
// watch that backs a stopped car out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drive/car_fields.hpp"
#include "drive/computer_car.hpp"
#include "drive/computer_driving.hpp"
#include "drive/drive_step.hpp"
#include "race/set_up/race_words.hpp"
#include "race_fixture.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/test/checkpoint_line.hpp"
#include "zelk/test/course_tables.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {
namespace {

// A computer car (race mode 2, driver kind 2) as car 1 of a one-player race, upright, facing +z
// at (0, 0), with 800 run ticks on a straight line along x = 0.
struct Bot {
    Bot() {
        car.set_u8(car::driver_kind, 2);
        car.set_i32(car::run_ticks, 800);
        car.set_f32(car::uprightness, 1.0f);
        car.set_f32(car::orientation + 40, 1.0f);
        car.set_i32(car::gear, 1);
        turn.by.race_mode = 2;
        turn.by.current_car = 1;
        turn.player_count = 1;
        turn.settings.target_pivot = 50.0f;
        turn.previous_keys = &previous_keys;
        record.speed_table[38] = 39;  // row 7, a straight line ahead
    }
    Status step() { return drive_computer_car(record, car, input, controls, turn, course.line()); }
    void ground_speed(std::uint32_t s) { car.set_f32(car::velocity, static_cast<float>(s) / 2.0f); }

    Image<blocks::car_size> car;
    ComputerDriving record;
    ComputerTurn turn;
    CarInputs input;
    Controls controls{};
    std::uint32_t previous_keys = 0;
    test::CheckpointLineBuilder course = test::CheckpointLineBuilder::straight(40);
};

// A player's car: car 0, driver kind 1.
Bot player() {
    Bot b;
    b.car.set_u8(car::driver_kind, 1);
    b.turn.by.current_car = 0;
    return b;
}

TEST(ComputerInputs, APlayersKeysBecomeTheControlsRecord) {
    Bot b = player();
    b.controls[6] = 7;
    b.input = {200, 0x4 | 0x1, -90, 30};
    ASSERT_TRUE(b.step());
    EXPECT_EQ(b.controls, (Controls{-90, 200, 30, 384, 1, 0, 7}));
    EXPECT_EQ(b.car.i32(car::throttle_input), 200);
    EXPECT_EQ(b.car.i32(car::steering_input), -90);
    EXPECT_EQ(b.car.i32(car::brake_input), 30);
    EXPECT_EQ(b.car.u32(car::input_keys), 0x5u);
    EXPECT_EQ(b.car.u32(car::keys_pressed), 0x5u);

    // Gear up counts once a press: held, released, pressed again.
    const std::vector<std::pair<std::uint32_t, std::int32_t>> presses{{0x1, 0}, {0x1, 0}, {0, 0}, {0x3, 1}};
    for (const auto& [keys, gear_up] : presses) {
        b.input.keys = keys;
        ASSERT_TRUE(b.step());
        EXPECT_EQ(b.controls[4], gear_up) << keys;
        EXPECT_EQ(b.controls[3], 0);
    }
    EXPECT_EQ(b.controls[5], 1);
    EXPECT_EQ(b.previous_keys, 0u);
}

TEST(ComputerInputs, TheViewKeyCyclesByCarKindAndPlayers) {
    struct Case {
        std::uint32_t kind, players;
        std::vector<std::uint32_t> views;
    };
    const std::vector<Case> cases{
        {5, 1, {1, 2, 3, 4, 5, 6, 0}},
        {33, 1, {1, 2, 3, 4, 5, 6, 0}},
        {25, 1, {1, 4, 5, 6, 0}},
        {5, 2, {1, 4, 5, 6, 0}},
        {34, 1, {1, 4, 5, 6, 0}},
    };
    for (const Case& c : cases) {
        Bot b = player();
        b.turn.player_count = c.players;
        b.car.set_u32(car::car_kind, c.kind);
        b.car.set_i32(car::step_clock, 77);
        for (std::uint32_t want : c.views) {
            b.input.keys = 0x20;
            ASSERT_TRUE(b.step());
            EXPECT_EQ(b.car.u32(car::camera_view), want) << c.kind << " " << c.players;
            EXPECT_EQ(b.car.u32(car::view_choice), want);
            b.input.keys = 0;
            ASSERT_TRUE(b.step());
        }
        EXPECT_EQ(b.car.i32(car::view_time), 77);
    }
}

TEST(ComputerInputs, ViewAndLightsKeysOnlyWhereTheyCount) {
    struct Case {
        const char* what;
        std::uint32_t current, replay_mode;
        std::uint8_t lock, networked;
        bool view_moves, lights_toggle;
    };
    const std::vector<Case> cases{
        {"a player's car", 0, 0, 0, 0, true, true},
        {"locked view", 0, 0, 1, 0, false, true},
        {"playing a replay", 0, 2, 0, 0, false, true},
        {"a car past the players", 1, 0, 0, 0, false, false},
        {"networked", 1, 0, 0, 1, true, true},
    };
    for (const Case& c : cases) {
        Bot b = player();
        b.turn.by.current_car = c.current;
        b.turn.replay_mode = c.replay_mode;
        b.turn.by.networked = c.networked;
        b.turn.by.players = 8;  // a networked car that is not the computer's
        b.car.set_u8(car::view_lock, c.lock);
        b.car.set_u32(car::view_words, 9);
        b.input.keys = 0x20 | 0x8;
        ASSERT_TRUE(b.step());
        EXPECT_EQ(b.car.u32(car::camera_view), c.view_moves ? 1u : 0u) << c.what;
        EXPECT_EQ(b.car.u32(car::view_words), c.view_moves ? 0u : 9u) << c.what;
        EXPECT_EQ(b.car.u8(car::lights_on), c.lights_toggle ? 1 : 0) << c.what;
    }
}

TEST(ComputerDriven, WhoTheComputerDrives) {
    struct Case {
        const char* what;
        DrivenBy by;
        std::uint8_t driver_kind;
        bool driven;
    };
    const std::vector<Case> cases{
        {"a bot in race mode 2", {0, 0, 0, 1, 0, 2}, 2, true},
        {"a bot in race mode 1", {0, 0, 0, 1, 0, 1}, 2, false},
        {"a player in race mode 2", {0, 0, 0, 1, 0, 2}, 1, false},
        {"the race's computer word", {0, 0, 0, 0, 1, 0}, 1, true},
        {"a network bot", {1, 2, 3, 4, 0, 0}, 1, true},
        {"past the network bots", {1, 2, 3, 5, 0, 0}, 1, false},
        {"a network player", {1, 2, 3, 1, 0, 0}, 1, false},
        {"bots but not networked", {0, 2, 3, 4, 0, 0}, 1, false},
    };
    for (const Case& c : cases) {
        Image<blocks::car_size> car;
        car.set_u8(car::driver_kind, c.driver_kind);
        EXPECT_EQ(is_computer_driven(c.by, car), c.driven) << c.what;
    }
}

TEST(ComputerDriving, NothingBefore800RunTicksOrWhileNotUpright) {
    struct Case {
        std::int32_t run_ticks;
        float upright;
        bool drives;
    };
    const std::vector<Case> cases{{799, 1.0f, false}, {800, 1.0f, true}, {800, 0.5f, true},
                                  {800, 0.49f, false}, {900, std::nanf(""), false}};
    for (const Case& c : cases) {
        Bot b;
        b.input = {256, 0x4, 100, 256};  // a bot's own input is replaced
        b.car.set_i32(car::run_ticks, c.run_ticks);
        b.car.set_f32(car::uprightness, c.upright);
        ASSERT_TRUE(b.step());
        EXPECT_EQ(computer_may_drive(b.car, b.record.upright_threshold), c.drives);
        EXPECT_EQ(b.controls[1], c.drives ? 256 : 0) << c.run_ticks;
        if (!c.drives) {
            EXPECT_EQ(b.controls, (Controls{0, 0, 0, 0, 0, 0, 0}));
        }
    }
}

TEST(ComputerDriving, PedalsAgainstTheTargetSpeed) {
    struct Case {
        std::uint32_t s;
        std::int32_t throttle, brake, hard;
    };
    // The target is 39 on a straight line.
    const std::vector<Case> cases{{38, 256, 0, 0}, {42, 0, 0, 0}, {44, 0, 255, 0}, {52, 0, 255, 0}, {54, 0, 255, 1}};
    for (const Case& c : cases) {
        Bot b;
        b.ground_speed(c.s);
        ASSERT_TRUE(b.step());
        EXPECT_EQ(b.record.target_speed, 39);
        EXPECT_EQ(b.record.ground_speed, c.s);
        EXPECT_EQ(b.controls[1], c.throttle) << c.s;
        EXPECT_EQ(b.controls[2], c.brake) << c.s;
        EXPECT_EQ(b.controls[3], c.hard) << c.s;
    }
}

TEST(ComputerDriving, TheLookAheadDistancesFollowTheSpeedAndClass) {
    struct Case {
        std::uint32_t s, driving_class, bend;
    };
    // Checkpoints 4, 5, 15 and 16 stand out, so the bend names the pair looked at.
    const std::vector<Case> cases{{88, 0, 100}, {90, 0, 50}, {68, 3, 30}, {70, 3, 70}};
    for (const Case& c : cases) {
        Bot b;
        b.course.direction(4, 100).direction(5, 200).direction(14, 0).direction(15, 50);
        b.course.direction(3, 70).direction(16, 120);
        b.ground_speed(c.s);
        b.car.set_u32(car::driving_class, c.driving_class);
        ASSERT_TRUE(b.step());
        EXPECT_EQ(b.record.bend, c.bend) << c.s << " " << c.driving_class;
    }
}

TEST(ComputerDriving, BendsAreRememberedUntilReached) {
    struct Case {
        std::int32_t d;
        std::uint32_t bend_checkpoint, sharp;
        std::int32_t target;
    };
    // s = 20: a remembered bend gives 50 scaled by pace 0 (the pivot, 50), a sharp one 25.
    const std::vector<Case> cases{{1919, 0, 0, 39}, {1920, 4, 0, 50}, {3071, 4, 0, 50}, {3072, 4, 1, 25}, {-3072, 4, 1, 25}};
    for (const Case& c : cases) {
        Bot b;
        b.course.direction(5, c.d);
        b.ground_speed(20);
        ASSERT_TRUE(b.step());
        EXPECT_EQ(b.record.bend_checkpoint[0], c.bend_checkpoint) << c.d;
        EXPECT_EQ(b.record.sharp_bend[0], c.sharp) << c.d;
        EXPECT_EQ(b.record.target_speed, c.target) << c.d;
        if (c.bend_checkpoint == 0) continue;
        // Fast past the bend: 40 while it lies ahead, forgotten once the car reaches it.
        b.course.direction(5, 0);
        b.record.sharp_bend[0] = 0;
        b.ground_speed(40);
        ASSERT_TRUE(b.step());
        EXPECT_EQ(b.record.target_speed, 40);
        b.car.set_u32(car::checkpoint, 4);
        ASSERT_TRUE(b.step());
        EXPECT_EQ(b.record.bend_checkpoint[0], 0u);
        EXPECT_EQ(b.record.bend_peak[0], 0u);
    }
}

TEST(ComputerDriving, CurvinessWidthsAndTheScaledTableSpeed) {
    Bot b;
    // k = |(direction 4 - direction 0) >> 25| = 6 (no bend beyond): curvy; its table speed 80 scaled by the pace.
    for (std::size_t n = 4; n < b.course.directions.size(); ++n) b.course.directions[n] = 6u << 25;
    b.course.widths[2] = {8, 9};
    b.record.speed_table[7 * 4 + 6 + 10] = 80;
    b.car.set_f32(car::start_share, 0.25f);
    b.car.set_f32(car::pace_push, 0.25f);
    ASSERT_TRUE(b.step());
    EXPECT_EQ(b.record.curvy, 1u);
    EXPECT_EQ(b.record.narrow, 1u);
    EXPECT_EQ(b.record.widths, (std::array<std::uint32_t, 2>{8, 9}));
    EXPECT_EQ(b.record.target_speed, 65);  // (80 - 50) x 0.5 + 50

    // Curviness past 14 reads entry 14 of the row; class 3 takes row 14.
    Bot c;
    for (std::size_t n = 3; n < c.course.directions.size(); ++n) c.course.directions[n] = 30u << 25;
    c.car.set_u32(car::driving_class, 3);
    c.record.speed_table[14 * 4 + 14 + 10] = 33;
    ASSERT_TRUE(c.step());
    EXPECT_EQ(c.record.target_speed, 33);
    EXPECT_EQ(c.record.narrow, 0u);
}

TEST(ComputerDriving, ThePaceFromTheLeadAndItsLimits) {
    struct Case {
        std::int32_t checkpoint, car0_checkpoint;
        float start_share, push, pace;
    };
    // Lead factor 0.01: the lead is clamped to 0 .. 100 checkpoints.
    const std::vector<Case> cases{{10, 0, 0.0f, 0.0f, 0.1f},   {300, 0, 0.0f, 0.0f, 1.0f}, {0, 10, 0.25f, 0.0f, 0.25f},
                                  {0, 0, -0.5f, 0.25f, 0.0f}, {0, 0, 0.75f, 0.25f, 1.0f}, {20, 0, 0.3f, 0.1f, 0.6f}};
    for (const Case& c : cases) {
        Bot b;
        b.turn.settings.lead_factor = 0.01f;
        b.car.set_i32(car::checkpoint, c.checkpoint);
        b.turn.car0_checkpoint = c.car0_checkpoint;
        b.car.set_f32(car::start_share, c.start_share);
        b.car.set_f32(car::pace_push, c.push);
        ASSERT_TRUE(b.step());
        EXPECT_FLOAT_EQ(b.record.pace, c.pace) << c.checkpoint;
        EXPECT_EQ(b.car.f32(car::pace), b.record.pace);
    }
}

TEST(ComputerDriving, SteersTowardTheShiftedLookAheadPoint) {
    struct Case {
        const char* what;
        float lane;
        std::int32_t gear;
        std::int32_t steering;
    };
    // Checkpoint 2 lies at (3, 4) car units from the car: the sine of the turn toward it is 0.6.
    const std::vector<Case> cases{{"ahead to the right", 0.0f, 1, 154},
                                  {"shifted a unit left", -1.0f, 1, 114},
                                  {"reversing", 0.0f, -1, -154},
                                  {"shifted past the car", -6.0f, 1, -154}};
    for (const Case& c : cases) {
        Bot b;
        b.course = test::CheckpointLineBuilder::straight(40, 3 * 0x10000, 2 * 0x10000);
        b.record.lane_table[0] = c.lane;
        b.car.set_i32(car::gear, c.gear);
        ASSERT_TRUE(b.step());
        EXPECT_EQ(b.controls[0], c.steering) << c.what;
        EXPECT_EQ(b.record.offset_x, static_cast<std::int32_t>(c.lane * 65536)) << c.what;
    }
}

TEST(ComputerDriving, AStoppedCarBacksOutAndGivesUp) {
    Bot b;
    b.car.set_f32(car::orientation + 40, 0.0f);  // facing nowhere: no steering to watch
    for (int step = 1; step <= 199; ++step) ASSERT_TRUE(b.step());
    EXPECT_EQ(b.record.backing_steps[0], 0u);
    ASSERT_TRUE(b.step());
    EXPECT_EQ(b.record.backing_steps[0], 250u);
    EXPECT_EQ(b.record.moved, 0u);
    ASSERT_TRUE(b.step());
    EXPECT_EQ(b.record.backing_steps[0], 249u);
    EXPECT_EQ(b.controls[5], 1);  // gear down
    EXPECT_EQ(b.controls[2], 256);

    // Reversing without moving: a round each 200 steps, the fourth gives up.
    b.car.set_i32(car::gear, -1);
    int gave_up_at = 0;
    for (int step = 1; step <= 800 && gave_up_at == 0; ++step) {
        ASSERT_TRUE(b.step());
        if (b.record.gave_up != 0) gave_up_at = step;
    }
    EXPECT_EQ(b.record.backing_rounds[0], 0u);
    EXPECT_EQ(gave_up_at, 199 + 3 * 200);
    ASSERT_TRUE(b.step());
    EXPECT_EQ(b.record.gave_up, 0u);  // an output of the one step
}

TEST(ComputerDriving, GearRequestsWhileBackingOutAndAfter) {
    struct Case {
        std::uint32_t steps_left;
        std::int32_t gear;
        std::int32_t gear_up, gear_down, brake;
    };
    // The car is fast enough to brake on its own at 2 x 30: backing out brakes with 256.
    const std::vector<Case> cases{{5, 1, 0, 1, 256}, {5, 0, 0, 1, 256}, {5, -1, 0, 0, 255},
                                  {0, 0, 1, 0, 255}, {0, -1, 1, 0, 255}, {0, 2, 0, 0, 255}};
    for (const Case& c : cases) {
        Bot b;
        b.ground_speed(60);
        b.record.backing_steps[0] = c.steps_left;
        b.car.set_i32(car::gear, c.gear);
        ASSERT_TRUE(b.step());
        EXPECT_EQ(b.controls[4], c.gear_up) << c.steps_left << " " << c.gear;
        EXPECT_EQ(b.controls[5], c.gear_down) << c.steps_left << " " << c.gear;
        EXPECT_EQ(b.controls[2], c.brake) << c.steps_left << " " << c.gear;
        EXPECT_EQ(b.record.backing_steps[0], c.steps_left == 0 ? 0u : c.steps_left - 1);
    }
}

TEST(ComputerDriving, TheMovementMeasureOfTheStuckWatch) {
    struct Case {
        std::int32_t dx, dz;
        std::uint32_t moved;
        bool backs_out;
    };
    const std::vector<Case> cases{
        {40000, 0, 20000, true}, {65534, 0, 32767, true}, {65536, 0, 32768, false}, {-20000, 30000, 35000, false}};
    for (const Case& c : cases) {
        Bot b;
        b.record.stuck_watch[0] = 199;
        b.car.set_i32(car::position, c.dx);
        b.car.set_i32(car::position + 8, c.dz);
        ASSERT_TRUE(b.step());
        EXPECT_EQ(b.record.moved, c.moved) << c.dx;
        EXPECT_EQ(b.record.backing_steps[0], c.backs_out ? 250u : 0u) << c.dx;
        EXPECT_EQ(b.record.last_place, (std::array<std::int32_t, 2>{c.dx, c.dz}));
        EXPECT_EQ(b.record.stuck_watch[0], 0u);
    }
}

TEST(ComputerDriving, Refusals) {
    {
        Bot b;
        b.course = test::CheckpointLineBuilder::straight(0);
        b.input = {1, 0, 0, 0};
        const Status s = b.step();
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error().text, no_checkpoints_to_drive);
        EXPECT_EQ(b.car.i32(car::throttle_input), 0);  // refused before anything is taken
    }
    {
        // Neither a player nor a bot that may not drive yet needs a line.
        Bot p = player();
        p.course = test::CheckpointLineBuilder::straight(0);
        EXPECT_TRUE(p.step());
        Bot b;
        b.course = test::CheckpointLineBuilder::straight(0);
        b.car.set_i32(car::run_ticks, 10);
        EXPECT_TRUE(b.step());
    }
    {
        Bot b;
        b.course.refused_widths = 2;
        const Status s = b.step();
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error().text, test::CheckpointLineBuilder::past);
    }
    {
        // Checkpoints past the line read its last one.
        Bot b;
        b.course = test::CheckpointLineBuilder::straight(3);
        b.car.set_u32(car::checkpoint, 0x40000001);
        EXPECT_TRUE(b.step());
    }
}

// The line read from the Session: checkpoint n's line face names its scene point in word 1 and
// its widths in bytes 10 and 11; its heading is its C entry.
class SessionLine : public ::testing::Test {
  protected:
    void SetUp() override {
        test::CourseTablesBuilder course;
        for (std::uint32_t n = 0; n < count; ++n) {
            const std::uint32_t point = course.add_point(3 * 0x10000, 0, 2 * 0x10000 * static_cast<std::int32_t>(n));
            const std::uint32_t face = course.add_face({point, point, point, point});
            course.face(face).set_u8(10, 10);
            course.face(face).set_u8(11, n == 2 ? 7 : 10);
            faces.push_back(face);
        }
        course.load(race.session());
        auto tables = session::write(race.session().checkpoint_tables);
        for (std::uint32_t n = 0; n < count; ++n) {
            tables->set_u32((session::checkpoints::a_first_word + n) * 4, faces[n]);
            tables->set_u32((session::checkpoints::c_first_word + 2 + n) * 4, n >= 4 ? 6u << 25 : 0u);
        }
    }
    static constexpr std::uint32_t count = 12;
    test::RaceFixture race;
    std::vector<std::uint32_t> faces;
};

TEST_F(SessionLine, TheReadersFollowTheCheckpointTables) {
    const CheckpointLine line = session_checkpoint_line(race.session(), count);
    EXPECT_EQ(*line.point(5), (std::array<std::int32_t, 2>{3 * 0x10000, 10 * 0x10000}));
    EXPECT_EQ(*line.direction(5), 6u << 25);
    EXPECT_EQ(*line.widths(2), (std::array<std::uint8_t, 2>{10, 7}));
    // A line face past the course faces is the course reader's refusal.
    session::write(race.session().checkpoint_tables)->set_u32(session::checkpoints::a_first_word * 4, 5000);
    const auto past = line.widths(0);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, "a read outside the course faces or records");
}

TEST_F(SessionLine, TheDriveStepHandsABotItsControls) {
    race::owner_shared::game_mode.set(race.session(), 2);
    // The arcade grid has placed its first cars, as the game-mode set-up leaves it.
    race.set_car_u8(0, race::car_field::grid_set, 1);
    race::owner_shared::numsorted.set(race.session(), count);
    race.set_car_u8(1, car::driver_kind, 2);
    race.set_car_i32(1, car::run_ticks, 799);
    session::car_blocks_mut(race.session())->set_f32(blocks::car_size + car::uprightness, 1.0f);
    session::car_blocks_mut(race.session())->set_f32(blocks::car_size + car::orientation + 40, 1.0f);
    std::vector<Controls> seen;
    race.hooks.car_physics_step = [&](RaceContext& context) {
        if (race::blocks_store::blocks_store_ref(context.session)
                ->u32(race::blocks_store::word_at(race::blocks_store::current_car_word)) == 1)
            seen.push_back(context.input.controls);
        return ok();
    };
    ASSERT_TRUE(replay_check(race.context));  // 799: nothing
    ASSERT_TRUE(replay_check(race.context));  // 800: throttle and a steer to the right
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0][1], 0);
    EXPECT_EQ(seen[0][0], 0);
    EXPECT_EQ(seen[1][1], 256);
    EXPECT_EQ(seen[1][0], 154);
    EXPECT_EQ(race.session().race.computer_driving.read()->narrow, 1u);
    EXPECT_EQ(race.session().race.computer_driving.read()->curvy, 1u);
}

// The blocks store's word at byte 4904 (set while the credits race runs) hands every car to the
// computer: the player's car then drives by the computer's controls, not its input.
TEST_F(SessionLine, TheCreditsRaceWordHandsThePlayersCarToTheComputer) {
    race::owner_shared::numsorted.set(race.session(), count);
    race.set_car_i32(0, car::run_ticks, 700);  // before the computer's start: all-zero controls
    race.hooks.read_player_input = [](RaceContext& context) {
        context.input.a = 0x1FF;  // the player holds the throttle down
        return ok();
    };
    std::vector<std::int32_t> throttle;
    race.hooks.car_physics_step = [&](RaceContext& context) {
        if (race::blocks_store::blocks_store_ref(context.session)
                ->u32(race::blocks_store::word_at(race::blocks_store::current_car_word)) == 0)
            throttle.push_back(context.input.controls[controls::throttle]);
        return ok();
    };
    ASSERT_TRUE(replay_check(race.context));
    race::blocks_store::borrow_blocks_store_mut(race.session())
        ->set_u32(race::blocks_store::word_at(race::blocks_store::credits_race_word), 1);
    ASSERT_TRUE(replay_check(race.context));
    EXPECT_EQ(throttle, (std::vector<std::int32_t>{0x1FF, 0}));
}

TEST_F(SessionLine, ABotWithoutCheckpointsFailsTheDriveStep) {
    race::owner_shared::game_mode.set(race.session(), 2);
    race.set_car_u8(1, car::driver_kind, 2);
    race.set_car_i32(1, car::run_ticks, 900);
    session::car_blocks_mut(race.session())->set_f32(blocks::car_size + car::uprightness, 1.0f);
    const Status s = replay_check(race.context);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().text, no_checkpoints_to_drive);
}

}  // namespace
}  // namespace zelk::drive
