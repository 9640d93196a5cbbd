// The finish scene over the owners: between the caller's race start-up and tidy it draws the race
// frames of a race made from the owners on the system owner's clock, until its end time or until
// Escape or Return is down.
#include "drive/owned_finish.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive/car_fields.hpp"
#include "drive/frame_step.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk::drive {
namespace {

class OwnedFinishTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::place_race_cars(*owners.session, 1);
        auto view = owners.session->race.view.write();
        view->set_u32(race::view_cell::car_count, 1);
        view->set_u32(race::view_cell::players, 1);
        system::freeze_clock(owners.system->clock, now);
    }
    FinishSteps steps() {
        FinishSteps s;
        s.init_everything = [this] {
            calls.push_back("init");
            return ok();
        };
        s.tidy_everything = [this] {
            calls.push_back("tidy");
            return ok();
        };
        return s;
    }
    // Each shown frame moves the clock 100 ms on; from frame `escape_after` on Escape is held in the
    // input store, which the race's key step reads.
    void script(OwnedFinish& finish, int escape_after = -1) {
        RaceHooks& hooks = finish.race->hooks;
        hooks.follow_window = [](RaceContext&) {};
        hooks.show_frame = [this, escape_after](RaceContext&) {
            ++frames;
            system::freeze_clock(owners.system->clock, now += 100);
            if (frames == escape_after) owners.input->key_state[1] = 0xFF;
            return true;
        };
        finish.table.words[2] = 31;                      // stage 2's course
        finish.table.set_f32(finish_word::end_short, 1.0f);  // one unit of finish time: 1,000 ms
        finish.table.set_f32(finish_word::ease_start, 0.5f);
        finish.table.set_f32(finish_word::ease_end, 1.0f);
    }

    Owners owners = owners::construct_owners();
    std::uint32_t now = 50000;
    std::vector<std::string> calls;
    int frames = 0;
};

TEST_F(OwnedFinishTest, TheSceneDrawsRaceFramesUntilItsEndBetweenTheStartUpAndTheTidy) {
    auto finish = owned_finish(owners, {2, 69, 5, 0}, steps());
    script(*finish);
    const Status ran = finish_run(finish->context);
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "tidy"}));
    EXPECT_GE(frames, 10) << "a second of frames 100 ms apart";
    EXPECT_LE(frames, 11);
    EXPECT_EQ(owners.session->race.settings.read()->i32(race::settings_cell::track), 31);
    EXPECT_EQ(race::blocks_store::car_blocks_ref(*owners.session)->i32(ctd_carnum), 69);
    EXPECT_EQ(finish->race->race.race_start, 50000u) << "the race loop's clock words";
    EXPECT_EQ(finish->race->race.race_elapsed, now - 50000) << "the last turn's elapsed time, which ended it";
}

TEST_F(OwnedFinishTest, EscapeEndsTheSceneAtTheNextTurnAndTheTidyRuns) {
    auto finish = owned_finish(owners, {2, 69, 5, 0}, steps());
    script(*finish, 3);
    const Status ran = finish_run(finish->context);
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(calls.back(), "tidy");
}

TEST_F(OwnedFinishTest, AFailingStartUpEndsTheSceneBeforeAnyFrame) {
    FinishSteps failing = steps();
    failing.init_everything = [] { return Status(Error::bad_input("no course")); };
    auto finish = owned_finish(owners, {2, 69, 5, 0}, failing);
    script(*finish);
    const Status ran = finish_run(finish->context);
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().text, "no course");
    EXPECT_EQ(frames, 0);
}

// The race settles the counts the start-up leaves, not those from before it: a start-up that leaves
// nine cars and no player races eight cars and one player.
TEST_F(OwnedFinishTest, TheRaceSettlesTheCountsTheStartUpLeaves) {
    namespace vc = race::view_cell;
    FinishSteps start_up = steps();
    start_up.init_everything = [this] {
        test::place_race_cars(*owners.session, 8);
        auto view = owners.session->race.view.write();
        view->set_u32(vc::car_count, 9);
        view->set_u32(vc::players, 0);
        return ok();
    };
    auto finish = owned_finish(owners, {2, 69, 5, 0}, start_up);
    script(*finish);
    std::uint32_t cars_seen = 0, players_seen = 0;
    finish->context.frame_step = [&] {
        cars_seen = owners.session->race.view.read()->u32(vc::car_count);
        players_seen = owners.session->race.view.read()->u32(vc::players);
        return drive::frame_step(finish->race->context, no_overlay);
    };
    const Status ran = finish_run(finish->context);
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(cars_seen, 8u);
    EXPECT_EQ(players_seen, 1u);
}

}  // namespace
}  // namespace zelk::drive
