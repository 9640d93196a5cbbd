// A race over the owners: its words come from the Session's race cells and the window record,
// it runs on the system owner's clock, draws into the scene owner's recorders, and a window
// closed during the race takes the caller's closing path.
#include "drive/owned_race.hpp"

#include <gtest/gtest.h>

#include "drive/car_fields.hpp"
#include "drive/input_tape.hpp"
#include "drive/race_loop.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_follow.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk::drive {
namespace {

namespace vc = race::view_cell;
using race::blocks_store::car_handle;

void no_watch() {}

class OwnedRaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::place_race_cars(session(), 2);
        set_view(2, 1, 1);
        auto view = session().race.view.write();
        view->set_u32(vc::view1_car, car_handle(0));
        view->set_u32(vc::view2_car, car_handle(1));
        owners.system->window_record.screen.width = 640;
        owners.system->window_record.screen.height = 480;
    }
    Session& session() { return *owners.session; }
    void set_view(std::uint32_t cars, std::uint32_t players, std::uint32_t views) {
        auto view = session().race.view.write();
        view->set_u32(vc::car_count, cars);
        view->set_u32(vc::players, players);
        view->set_u32(vc::views, views);
    }
    std::int32_t car_i32(std::uint32_t car, std::size_t at) {
        return race::blocks_store::car_blocks_ref(session())->i32(car * blocks::car_size + at);
    }

    Owners owners = owners::construct_owners();
};

TEST_F(OwnedRaceTest, TheRaceRunsOnTheOwnersRecords) {
    auto owned = owned_race(owners, [] {});
    EXPECT_EQ(&owned->context.session, owners.session.get());
    EXPECT_EQ(&owned->context.clock, &owners.system->clock);
    EXPECT_EQ(owned->context.audio, static_cast<audio::AudioShared*>(owners.audio.get()));
    EXPECT_EQ(&owned->context.race, &owned->race);
    EXPECT_EQ(owned->frame.owner->scratch[0].recorder, &owners.scene->recorders.slots[0]);
    EXPECT_EQ(owned->race.screen_width, 640u);
    EXPECT_EQ(owned->race.screen_height, 480u);
}

TEST_F(OwnedRaceTest, TheRaceWordsComeFromTheRaceCellsWithinTheirRanges) {
    struct Case {
        std::uint32_t cars, players, views;
        std::uint32_t want_cars, want_players, want_views, want_sound_views;
    };
    const Case cases[] = {
        {2, 1, 1, 2, 1, 1, 2},
        {4, 4, 4, 4, 4, 4, 4},
        {0, 0, 0, 1, 1, 1, 2},  // a cell not yet set: one car, one player, one view
        {9, 9, 7, 8, 8, 4, 4},  // past the race's room
        {2, 3, 2, 2, 2, 2, 2},  // no more players than cars
    };
    for (const Case& c : cases) {
        set_view(c.cars, c.players, c.views);
        RaceWords race;
        take_race_words(race, session(), owners.system->window_record);
        EXPECT_EQ(race.car_count, c.want_cars) << c.cars;
        EXPECT_EQ(race.player_count, c.want_players) << c.players;
        EXPECT_EQ(race.views, c.want_views) << c.views;
        EXPECT_EQ(race.sound_views, c.want_sound_views) << c.views;
    }
    session().race.view.write()->set_u32(vc::view1_car, car_handle(1));
    RaceWords race;
    take_race_words(race, session(), owners.system->window_record);
    EXPECT_EQ(race.view_car_1, car_handle(1));
    EXPECT_EQ(race.view_car_2, car_handle(1));
}

TEST_F(OwnedRaceTest, ARaceDrivesByTheTapeUntilTheWindowClosesAndThenTakesTheClosingPath) {
    ASSERT_TRUE(sdl::init_video());
    shell::set_close_watch(no_watch);
    while (sdl::poll_event()) {
    }
    struct Closed {};
    int leaves = 0;
    auto owned = owned_race(owners, [&] {
        ++leaves;
        throw Closed{};
    });
    use_input_tape(owned->hooks, {{0, 0, 0x1FF, 0, 0, 0}});
    // A stand-in car step that moves each car by its throttle, as the fixtures' races do.
    owned->hooks.car_physics_step = [](RaceContext& context) {
        auto car = context.session.current_car.write();
        car->set_i32(car::position, car->i32(car::position) + car->i32(car::throttle));
        return ok();
    };
    // Each turn moves the frozen clock 20 ms on; turn 50 closes the window.
    std::uint32_t now = 100000, turns = 0;
    system::freeze_clock(owners.system->clock, now);
    owned->hooks.key_step = [&](RaceContext&) {
        system::freeze_clock(owners.system->clock, now += 20);
        if (++turns == 50) {
            sdl::Event quit;
            quit.kind = sdl::Event::Kind::Quit;
            [&] { ASSERT_TRUE(sdl::push_event(quit)); }();
        }
        return ok();
    };
    try {
        const Status ran = race_loop(owned->context);
        ADD_FAILURE() << "the race ended without the window: " << (ran.ok() ? "ok" : ran.error().text);
    } catch (const Closed&) {
    }
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(owners.system->window_record.closed, 1);
    EXPECT_GT(owned->race.race_ticks, 90u);
    EXPECT_GT(car_i32(0, car::position), 0) << "the player's car drove by the tape";
    EXPECT_EQ(car_i32(1, car::position), 0) << "car 1 is no player's";
    EXPECT_FALSE(owned->race.loop_running);
    EXPECT_EQ(car_i32(0, car::out_state), 2);
    EXPECT_EQ(car_i32(0, car::out_state_2), 0);
}

}  // namespace
}  // namespace zelk::drive
