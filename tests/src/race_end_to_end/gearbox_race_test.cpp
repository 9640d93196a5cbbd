// The demo car on the automatic box, the accelerator held from the count-down and no steering:
// the box takes first at the start and second once the car's own speed reaches the up-shift share
// of first gear's top, and the car, going straight on where the loop bends, runs off the road's
// outer edge onto the grass beside it and drives on over it instead of stopping dead there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "../game_folder/demo_folder.hpp"
#include "drive/car_fields.hpp"
#include "physics/layout.hpp"
#include "race_run.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/test/folder_race.hpp"

namespace zelk::test {
namespace {

class GearboxRace : public InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        zero_texture_infos(dir.path(), demo());
    }
};

TEST_F(GearboxRace, TheAutomaticBoxShiftsUpAndTheCarDrivesOnOverTheGrassPastTheRoad) {
    RaceRunSettings settings;
    settings.cars = 1;
    settings.players = 1;
    settings.seconds = 14;
    constexpr std::uint32_t no_gear_choice = 14u << 8;
    settings.tape = {{0, 0, 0x1FF, no_gear_choice, 0, 0}};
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
    // The road's outer edge lies 64 m from the loop's middle; the grass reaches 20 m past it.
    constexpr double outer_edge = 64;
    std::int32_t top_gear_on_road = 0;
    double farthest_moving = 0;
    settings.each_turn = [&](std::uint32_t) {
        namespace pc = physics::car;
        const auto car = race::blocks_store::car_blocks_ref(*raced->session);
        const double x = car->i32(drive::car::position) / 65536.0, z = car->i32(drive::car::position + 8) / 65536.0;
        const double radius = std::hypot(x, z);
        if (radius < outer_edge - 1) top_gear_on_road = std::max(top_gear_on_road, car->i32(pc::gear));
        if (car->f32(pc::abs_speed) > 10.0f) farthest_moving = std::max(farthest_moving, radius);
    };
    run_race(settings);
    EXPECT_GE(top_gear_on_road, 2) << "the box shifts up before the car leaves the road";
    EXPECT_GT(farthest_moving, outer_edge + 10) << "past the road's edge the car drives on at speed";
}

}  // namespace
}  // namespace zelk::test
