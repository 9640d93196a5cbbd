// The demo car on the automatic box with the accelerator held from the count-down. Driven
// straight on where the loop bends, the box takes first at the start and second once the car's
// own speed reaches the up-shift share of first gear's top, and the car runs off the road's outer
// edge onto the grass beside it and drives on over it instead of stopping dead there. Turned
// hard left at some 30 mph, it leaves the road's inner edge for the grass inside the loop and
// goes round on it upright, touching nothing, its gear and its engine kept (against the course's
// edge at the road's it was hit on every step, its gearbox and engine worn out, and it tipped).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "../game_folder/demo_folder.hpp"
#include "drive/car_fields.hpp"
#include "physics/layout.hpp"
#include "race_run.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/demo/folder_race.hpp"

namespace zelk::test {
namespace {

constexpr std::uint32_t no_gear_choice = 14u << 8;
constexpr std::int32_t full_throttle = 0x1FF, full_left = -0x1FF;
using CarView = ImageCRef<blocks::CarBlocks::size>;  // car 0's block heads the blocks
// The road's outer edge lies 64 m from the loop's middle; the grass reaches 20 m past it.
constexpr double outer_edge = 64;

class GearboxRace : public InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        zero_texture_infos(dir.path(), demo());
    }
    // Races the tape with car 0 on the automatic box, showing its block to `each_turn` once a
    // turn, with its distance from the loop's middle.
    void race(const InputTape& tape, const std::function<void(const CarView&, double)>& each_turn) {
        RaceRunSettings settings;
        settings.cars = 1;
        settings.players = 1;
        settings.seconds = 14;
        settings.tape = tape;
        Owners* raced = nullptr;
        static std::unique_ptr<race::OwnedLevel> level;  // the race keeps its level records while it runs
        settings.prepare = [&raced](Owners& owners) {
            level = std::make_unique<race::OwnedLevel>();
            const Status ready = test::ready_folder_race(owners, *level, demo());
            ASSERT_TRUE(ready.ok()) << ready.error().text;
            session::car_blocks_mut(*owners.session)->set_u8(physics::car::gearbox_kind, 2);
            raced = &owners;
        };
        settings.tidy = tidy_folder_race;
        settings.each_turn = [&](std::uint32_t) {
            const auto car = race::blocks_store::car_blocks_ref(*raced->session);
            const double x = car->i32(drive::car::position) / 65536.0, z = car->i32(drive::car::position + 8) / 65536.0;
            each_turn(car.image(), std::hypot(x, z));
        };
        run_race(settings);
    }
};

TEST_F(GearboxRace, StraightOnTheBoxShiftsUpAndTheCarDrivesOnOverTheGrassPastTheRoad) {
    std::int32_t top_gear_on_road = 0;
    double farthest_moving = 0;
    race({{0, 0, full_throttle, no_gear_choice, 0, 0}}, [&](const CarView& car, double radius) {
        if (radius < outer_edge - 1) top_gear_on_road = std::max(top_gear_on_road, car.i32(physics::car::gear));
        if (car.f32(physics::car::abs_speed) > 10.0f) farthest_moving = std::max(farthest_moving, radius);
    });
    EXPECT_GE(top_gear_on_road, 2) << "the box shifts up before the car leaves the road";
    EXPECT_GT(farthest_moving, outer_edge + 10) << "past the road's edge the car drives on at speed";
}

TEST_F(GearboxRace, TurnedHardLeftTheCarGoesRoundOnTheGrassUprightKeepingItsGearAndEngine) {
    namespace pc = physics::car;
    // The start is at the car's step 800; from its step 1000 on (13 m/s) the wheel is held left.
    constexpr std::int32_t turned_from = 1000;
    std::uint32_t turned_turns = 0, hit_turns = 0, neutral_turns = 0;
    float least_up = 1, least_power = 1;
    double least_radius = 1e9;
    race({{0, 0, full_throttle, no_gear_choice, 0, 0}, {1000, 0, full_throttle, no_gear_choice, full_left, 0}},
         [&](const CarView& car, double radius) {
             if (car.i32(pc::start_clock) < turned_from + 10) return;
             ++turned_turns;
             if (car.u8(pc::hit_this_step) != 0) ++hit_turns;
             if (car.i32(pc::gear) == 0) ++neutral_turns;
             least_up = std::min(least_up, car.f32(pc::orientation + 20));  // the up axis's world y
             least_power = std::min(least_power, car.f32(pc::engine_power));
             least_radius = std::min(least_radius, radius);
         });
    ASSERT_GT(turned_turns, 100u);
    EXPECT_LT(least_radius, 50.0) << "the car turns off the road's inner edge (56 m) onto the grass";
    EXPECT_EQ(hit_turns, 0u) << "nothing is hit";
    EXPECT_GT(least_up, 0.99f) << "the car stays upright";
    EXPECT_EQ(neutral_turns, 0u) << "the box keeps a gear";
    EXPECT_GT(least_power, 0.9f) << "the engine keeps its power";
}

}  // namespace
}  // namespace zelk::test
