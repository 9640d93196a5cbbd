// The speed figure under the rev dial: the car's own ground speed in its player's units, written
// by the drive step after each car's physics step.
#include "drive/speed_readout.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "drive/drive_step.hpp"
#include "physics/layout.hpp"
#include "race_fixture.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::drive {
namespace {

TEST(SpeedReadout, TheFigureIsTheSpeedInItsUnits) {
    const struct {
        float speed;
        bool metric;
        std::int32_t figure;
    } cases[] = {
        {0.0f, false, 0},   {12.56f, false, 28},  {12.56f, true, 45},   {40.0f, false, 90},
        {40.0f, true, 145}, {-3.0f, false, 0},    {1000.0f, false, 999}, {std::numeric_limits<float>::quiet_NaN(), true, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(speed_figure(c.speed, 2.25f, c.metric), c.figure) << c.speed << " " << c.metric;
}

// Each car's step leaves its readout from its own speed, in the units of its player's slot.
TEST(SpeedReadout, TheDriveStepWritesEachCarsReadout) {
    test::RaceFixture race;
    race.hooks.car_physics_step = [](RaceContext& context) {
        auto car = context.session.current_car.write();
        const std::uint32_t n = race::blocks_store::blocks_store_ref(context.session)
                                    ->u32(race::blocks_store::word_at(race::blocks_store::current_car_word));
        car->set_f32(physics::car::abs_speed, n == 0 ? 20.0f : 30.0f);
        return ok();
    };
    {
        namespace sc = race::state_cell;
        race.session().race.state.write()->set_u32(sc::car_records + sc::car_record_size + 58 * 4, 1);
    }
    ASSERT_TRUE(replay_check(race.context).ok());
    EXPECT_EQ(race.car_i32(0, speed_readout_word), 45);   // 20 x 2.25 mph
    EXPECT_EQ(race.car_i32(1, speed_readout_word), 109);  // 30 x 2.25 mph in km/h
}

}  // namespace
}  // namespace zelk::drive
