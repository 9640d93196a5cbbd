// The host's own car of a network race in the simulation mode, driven off its start place as a
// player drives it with the manual box: the accelerator held, first gear taken with one press of
// the gear-up key at once, then the accelerator let go and either the brake held from then on or
// no pedal at all. Braking in a straight line on the flat road, or rolling on with the throttle
// off, the car stays on its wheels: it dips and squats a little on its springs but never stands
// on its nose or its tail, however long the throttle was held, and once braked it stands still
// on all four wheels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "network_race_fixture.hpp"
#include "drive/car_fields.hpp"
#include "input/read_device.hpp"
#include "input/store.hpp"
#include "physics/layout.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::test::braking_upright {
namespace {

constexpr std::int32_t game_mode_simulation = 1;
constexpr std::int32_t steps_a_second = 100;
// A second after the start lets the cars go (step 800), the player drives off.
constexpr std::int32_t drive_off_step = 900;
// The gear-up key is held as a key is pressed once: 0.3 s.
constexpr std::int32_t gear_up_steps = 30;
// How long the run goes on after the accelerator is let go.
constexpr std::int32_t after_steps = 6 * steps_a_second;

// The orientation's words: the side axis's rise (roll), the up axis's height, the forward
// axis's rise (pitch).
constexpr std::size_t side_rise = drive::car::orientation + 4 * 1;
constexpr std::size_t up_height = drive::car::orientation + 4 * 5;
constexpr std::size_t forward_rise = drive::car::orientation + 4 * 9;

double degrees(float rise) {
    return std::asin(std::clamp(static_cast<double>(rise), -1.0, 1.0)) * 180.0 / 3.14159265358979;
}

// What car 0 went through.
struct Ride {
    double most_pitch = 0, most_roll = 0;  // degrees either way, from the drive-off on
    float let_go_speed = 0;                // forward, metres a second, as the accelerator is let go
    float end_speed = 0;
    float end_up = 0;  // the up axis's height at the end
};

struct Case {
    bool sprint;  // stage 1-2's straight sprint; else the folder's own stage, the loop
    double throttle_seconds;
    bool brake;         // the brake held once the accelerator is let go; else no pedal
    float least_speed;  // forward, as the accelerator is let go
};

// "sprint_1500ms_then_brake" and the like.
std::string case_name(const Case& c) {
    return std::string(c.sprint ? "sprint" : "loop") + "_" +
           std::to_string(static_cast<int>(c.throttle_seconds * 1000)) + "ms_then_" +
           (c.brake ? "brake" : "lift");
}

class BrakingUpright : public InNetworkDemoRace, public testing::WithParamInterface<Case> {
  protected:
    // This machine hosts, both players drive with the manual box; the host's player holds the
    // accelerator for `throttle_steps` from the drive-off, then the brake or nothing.
    Ride drive(std::uint32_t track, std::int32_t throttle_steps, bool brake) {
        seat_demo_players(owners, demo(), track, 0, {manual_gearbox, manual_gearbox}, game_mode_simulation);
        const std::int32_t let_go = drive_off_step + throttle_steps;
        const auto controls = [&](std::int32_t n) {
            input::StateWords words;
            if (n >= drive_off_step && n < let_go) {
                words.accelerate = 256;
                words.word |= input::state_bit::keyed_accelerate;
            }
            if (n >= drive_off_step && n < drive_off_step + gear_up_steps) words.word |= gear_up_key_bit;
            if (brake && n >= let_go) {
                words.brake = 256;
                words.word |= input::state_bit::keyed_brake;
            }
            input::set_state_words(owners.input->players[0], words);
        };
        Ride ride;
        const auto taken = [&](std::int32_t n) {
            const auto cars = race::blocks_store::car_blocks_ref(*owners.session);
            if (n < drive_off_step) return;
            ride.most_pitch = std::max(ride.most_pitch, std::abs(degrees(cars->f32(forward_rise))));
            ride.most_roll = std::max(ride.most_roll, std::abs(degrees(cars->f32(side_rise))));
            if (n == let_go) ride.let_go_speed = cars->f32(physics::car::forward_speed);
            ride.end_speed = cars->f32(physics::car::forward_speed);
            ride.end_up = cars->f32(up_height);
        };
        const Status raced = run_demo_network_race(owners, let_go + after_steps, controls, taken);
        EXPECT_TRUE(raced.ok()) << raced.error().text;
        return ride;
    }
};

TEST_P(BrakingUpright, TheCarStaysOnItsWheels) {
    const Case& c = GetParam();
    const Ride ride = drive(c.sprint ? demo_sprint_track : demo().track,
                            static_cast<std::int32_t>(c.throttle_seconds * steps_a_second), c.brake);
    if (HasFailure()) return;
    EXPECT_GT(ride.let_go_speed, c.least_speed) << "first gear took the car off its place";
    // At rest the car sits half a degree nose up; it squats under the throttle and dips under the
    // brake by a degree or two.
    EXPECT_LT(ride.most_pitch, 5.0);
    EXPECT_LT(ride.most_roll, 5.0);
    EXPECT_GT(ride.end_up, 0.99f);
    if (c.brake) {
        EXPECT_LT(std::abs(ride.end_speed), 0.05f) << "the brake stops the car";
    }
}

// Each case in a race of its own, on owners of its own.
INSTANTIATE_TEST_SUITE_P(DrivenOff, BrakingUpright,
                         testing::Values(Case{true, 1.0, true, 4.0f}, Case{true, 1.5, true, 6.5f},
                                         Case{true, 2.0, true, 8.5f}, Case{true, 2.5, true, 10.5f},
                                         Case{false, 1.5, true, 6.5f}, Case{false, 2.0, true, 8.5f},
                                         Case{true, 1.5, false, 6.5f}, Case{true, 3.0, false, 12.0f}),
                         [](const testing::TestParamInfo<Case>& info) { return case_name(info.param); });

}  // namespace
}  // namespace zelk::test::braking_upright
