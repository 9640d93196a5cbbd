// The put-back key: the car is reset only in the step its key went down, and only while it races
// (driven, past the start, not finished). The fixture's race has no course line, so a reset that
// is reached ends with the start places' refusal and the car where it was.
#include "drive/put_back.hpp"

#include <gtest/gtest.h>

#include "physics/race_rules.hpp"
#include "physics/start/start_place.hpp"
#include "race_fixture.hpp"

namespace zelk::drive {
namespace {

TEST(PutBack, OnlyTheKeysPressOfARacingCarResetsIt) {
    const struct {
        std::uint32_t pressed;
        std::uint8_t driver;
        std::int32_t ticks, finished;
        bool reset;
        std::string_view what;
    } cases[] = {
        {put_back_bit, 1, physics::start_given, 0, true, "pressed while racing"},
        {0, 1, physics::start_given, 0, false, "held, not pressed this step"},
        {0x40, 1, physics::start_given, 0, false, "another key"},
        {put_back_bit, 1, physics::start_given - 1, 0, false, "before the start"},
        {put_back_bit, 1, physics::start_given, 1, false, "finished"},
        {put_back_bit, 0, physics::start_given, 0, false, "no driver"},
    };
    for (const auto& c : cases) {
        test::RaceFixture race;
        {
            auto car = race.session().current_car.write();
            car->set_u32(car::keys_pressed, c.pressed);
            car->set_u8(car::driver_kind, c.driver);
            car->set_i32(car::run_ticks, c.ticks);
            car->set_i32(car::finish_flag, c.finished);
        }
        const Status status = put_back_on_request(race.context);
        EXPECT_EQ(!status.ok(), c.reset) << c.what;
        if (c.reset) {
            EXPECT_EQ(status.error().text, race::start_place::no_checkpoints) << c.what;
        }
    }
}

}  // namespace
}  // namespace zelk::drive
