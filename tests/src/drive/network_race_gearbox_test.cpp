// A network race of two machines' players on the demo stage, set up and run as the lobby runs it
// (net::set_up_race, then net::run_network_race with the race's steps on a clock the test moves),
// both players holding the accelerator from the start: this machine's player through its input's
// state words, the other machine's through the controls words its messages leave in its car's
// block. Each car drives with the gearbox its player chose in the lobby, whichever machine drives
// it: the automatic box goes into a forward gear at the go and the car gains speed; the manual
// box stays in neutral until its player's gear-up key, then does the same.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "network_race_fixture.hpp"
#include "drive/car_fields.hpp"
#include "input/read_device.hpp"
#include "input/store.hpp"
#include "net/store.hpp"
#include "physics/layout.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::test {
namespace {

namespace pc = physics::car;

constexpr std::int32_t go_step = 800;  // the start lets the cars go

struct Motion {
    std::int32_t gear = 0;
    float speed = 0;  // forward, metres a second
};

class NetworkRaceGearbox : public InNetworkDemoRace {
  protected:
    // Both players' controls this step: the accelerator held, the gear-up key as asked.
    void hold_accelerator(std::uint32_t own, std::array<bool, 2> gear_up) {
        const std::uint32_t keys = input::cleared_word | input::state_bit::keyed_accelerate;
        const std::uint32_t other = 1 - own;
        input::set_state_words(owners.input->players[0], {0, 0, 256, keys | (gear_up[own] ? gear_up_key_bit : 0)});
        auto cars = session::car_blocks_mut(*owners.session);
        const std::size_t at = other * blocks::car_size + drive::car::network_controls;
        const std::array<std::uint32_t, 4> sent{256, keys | (gear_up[other] ? gear_up_key_bit : 0), 0, 0};
        for (std::size_t k = 0; k < sent.size(); ++k) cars->set_u32(at + 4 * k, sent[k]);
    }
    Motion motion(std::uint32_t car) {
        auto cars = race::blocks_store::car_blocks_ref(*owners.session);
        const std::size_t at = car * blocks::car_size;
        return {cars->i32(at + pc::gear), cars->f32(at + pc::forward_speed)};
    }

    // The race run for `own` as this machine's slot, each step with the accelerators held and
    // `step` looking at it (the gear-up keys it asks for held in the next).
    void race(std::uint32_t own, std::int32_t steps, const std::function<std::array<bool, 2>(std::int32_t)>& step) {
        std::array<bool, 2> gear_up{};
        const Status raced = run_demo_network_race(
            owners, steps, [&](std::int32_t) { hold_accelerator(own, gear_up); }, [&](std::int32_t n) { gear_up = step(n); });
        ASSERT_TRUE(raced.ok()) << raced.error().text;
    }
};

TEST_F(NetworkRaceGearbox, EachCarDrivesOffWithTheGearboxItsPlayerChoseOnEitherMachine) {
    // Car 0 (the host's player) has the manual box, car 1 the automatic; this machine is either.
    for (const std::uint32_t own : {0u, 1u}) {
        SCOPED_TRACE(own == 0 ? "this machine hosts" : "this machine joined");
        seat_demo_players(owners, demo(), demo().track, own, {manual_gearbox, automatic_gearbox}, 0);
        std::array<Motion, 2> held{}, at_go{}, gone{}, shifted{};
        race(own, 1100, [&](std::int32_t n) {
            if (n == go_step - 1) held = {motion(0), motion(1)};
            if (n == go_step + 150) at_go = {motion(0), motion(1)};
            if (n == go_step + 151) gone = {motion(0), motion(1)};
            if (n == 1100) shifted = {motion(0), motion(1)};
            // Car 0's player changes up once his car stood in neutral past the go.
            return std::array<bool, 2>{n == go_step + 150, false};
        });
        if (HasFatalFailure()) return;
        EXPECT_EQ(held[0].gear, 0);
        EXPECT_EQ(held[1].gear, 0) << "held until the go";
        EXPECT_GE(at_go[1].gear, 1) << "the automatic box engaged at the go";
        EXPECT_GT(at_go[1].speed, 1.5f);
        EXPECT_EQ(at_go[0].gear, 0) << "the manual box waits for its player";
        EXPECT_LT(at_go[0].speed, 0.5f);
        EXPECT_EQ(gone[0].gear, 1) << "the gear-up key";
        EXPECT_GE(shifted[0].gear, 1);
        EXPECT_GT(shifted[0].speed, at_go[0].speed + 1.0f);
    }
}

}  // namespace
}  // namespace zelk::test
