// A race of two players launched the way the menus launch one, through the event runner's single
// rally in the smallest complete game folder: the front end's two players become the race's
// players in one place, the copy into the race, and every step that counts them reads that
// count: the level load's plates of the cars, the game mode's two-player settling and the race
// loop's views.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "../game_folder/demo_folder.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "game_data/players_store.hpp"
#include "hud/views/view_scratch.hpp"
#include "owners/access.hpp"
#include "race/launch/event_runner.hpp"
#include "scene/view_layout.hpp"
#include "drive/owned_launch.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/demo/folder_race.hpp"

namespace zelk::test {
namespace {

class TwoPlayerLaunch : public InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        zero_texture_infos(dir.path(), demo());
    }
    void TearDown() override {
        tidy_folder_race(owners);
        InDemoFolder::TearDown();
    }

    // An event of two players racing each other (kind 1) in the demo car, on the demo stage, in
    // the simulation mode, the screen split as the front end's split mode says (1 beside, 2 above).
    void set_up_two_player_event(std::uint32_t split_mode = 1) {
        draw_calls::handles::set_platform_handles(owners.picture->gfx, owners.scene->recorders);
        ASSERT_TRUE(ready_folder_screen(owners).ok());
        system::owner::write(owners.screens->events, [split_mode](EventStore& event) {
            event.event_kind = 1;
            event.player_count = 2;
            event.current_player = 0;
            event.split_mode = split_mode;
        });
        for (std::size_t n = 0; n < 2; ++n)
            system::owner::write(owners.players->players[n], [](PlayerRecord& record) {
                record.set_u32(player_field::entry, 1);
                record.set_i32(player_field::car_number, demo().car_model);
            });
        namespace fe = race::state_cell;
        auto state = owners.session->race.state.write();
        state->set_u32(fe::track, demo().track);
        state->set_u32(fe::game_mode, 1);
        state->set_u32(fe::stage_number, 1);
    }

    race::LaunchOps quiet_launch_ops() { return test::quiet_launch_ops(owners); }

    // The race runs its first turn and frame, then finds the window closed and ends.
    void end_after_first_frame(race::LaunchOps& ops, std::function<void()> after = {}) {
        const race::Op loop = ops.race_loop;
        ops.race_loop = [this, loop, after]() -> Status {
            owners.system->window_record.closed = 1;
            const Status raced = loop();
            owners.system->window_record.closed = 0;
            if (after) after();
            return raced;
        };
    }

    Owners owners = owners::construct_owners();
};

TEST_F(TwoPlayerLaunch, TheLevelLoadTheGameModeAndTheRaceLoopSeeTheSameTwoPlayers) {
    ASSERT_NO_FATAL_FAILURE(set_up_two_player_event());
    race::LaunchContext context{owners, quiet_launch_ops()};
    Session& session = *owners.session;
    // What each step saw: the level load's cars (car n's first plate is set for each car below
    // the count it checked), the players the game mode settles the cars for, and the views the
    // race loop's frames showed.
    std::optional<std::uint32_t> plated_cars, settled_players, loop_views;
    const race::Op load = context.ops.load_level;
    context.ops.load_level = [&, load]() -> Status {
        ZELK_TRY(load());
        const auto& plates = owners.scene->texture_slots.slot_pictures;
        std::uint32_t cars = 0;
        while (cars < 8 && plates[256 + 8 * cars] >= 0) ++cars;
        plated_cars = cars;
        return ok();
    };
    const race::Op mode = context.ops.init_game_mode;
    context.ops.init_game_mode = [&, mode]() -> Status {
        settled_players = race::owner_shared::player_count(session);
        return mode();
    };
    end_after_first_frame(context.ops, [&] { loop_views = race::owner_shared::views(session); });
    bool left = false;
    context.ops.leave_on_close = [&left] { left = true; };

    const Status ran = race::launch_single_rally(context, 0, 0);
    ASSERT_TRUE(ran.ok()) << ran.error().text << "\n" << game_log();
    EXPECT_FALSE(left);
    EXPECT_EQ(race::owner_shared::player_count(session), 2u) << "the race's own count";
    EXPECT_EQ(race::owner_shared::car_count(session), 2u);
    EXPECT_EQ(plated_cars, 2u) << "the level load plated two cars";
    EXPECT_EQ(settled_players, 2u) << "the game mode settles the cars of two players";
    EXPECT_EQ(loop_views, 2u) << "the race loop showed two views";
}

// The recording starts with an empty tape of cars 3 and 4: a race of two cars after a race of
// four keeps none of the earlier race's rows in its blocks' extension.
TEST_F(TwoPlayerLaunch, TheRecordingStartsWithoutAnEarlierRacesTapeOfCarsThreeAndFour) {
    ASSERT_NO_FATAL_FAILURE(set_up_two_player_event());
    race::LaunchContext context{owners, quiet_launch_ops()};
    end_after_first_frame(context.ops);
    std::optional<bool> tape_empty;
    const race::Op save = context.ops.save_replay;
    context.ops.save_replay = [&, save]() -> Status {
        owners.session->replay_staging.lock()->tape_23[40][1] = TapeEntry{0x4040, 0x1230};
        ZELK_TRY(save());
        tape_empty = owners.session->replay_staging.lock()->tape_23 == decltype(ReplayStaging::tape_23){};
        return ok();
    };
    const Status ran = race::launch_single_rally(context, 0, 0);
    ASSERT_TRUE(ran.ok()) << ran.error().text << "\n" << game_log();
    EXPECT_EQ(tape_empty, true);
}

// The front end's split mode reaches the race through the launch: with split mode 1 the race
// of two players on a 640 x 480 screen lays its views beside each other (0..319 and 320..639
// wide), with 2 one above the other (0..239 and 240..479 high), as the race's own words give
// them after its first frame.
struct SplitCase {
    std::uint32_t split_mode;
    race::view_layout::ViewRect first, second;
};

class TwoPlayerSplitScreen : public TwoPlayerLaunch, public testing::WithParamInterface<SplitCase> {};

TEST_P(TwoPlayerSplitScreen, TheFrontEndsSplitModeLaysOutTheRacesViews) {
    constexpr std::uint32_t width = 640, height = 480;
    const SplitCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(set_up_two_player_event(c.split_mode));
    const gfx::SharedPixels screen = use_software_screen(owners, width, height);
    race::LaunchContext context{owners, quiet_launch_ops()};
    std::optional<std::uint32_t> race_split;
    std::optional<std::uint8_t> layout;
    std::array<std::uint32_t, 2> race_screen{};
    end_after_first_frame(context.ops, [&] {
        Session& session = *owners.session;
        const shell::ScreenDescription& described = owners.system->window_record.screen;
        race_screen = {described.width, described.height};
        race_split = race::owner_shared::split_mode(session);
        layout = static_cast<std::uint8_t>(race::layout_byte(race::owner_shared::views(session), *race_split,
                                                             race::owner_shared::split_choice(session)));
    });
    const Status ran = race::launch_single_rally(context, 0, 0);
    ASSERT_TRUE(ran.ok()) << ran.error().text << "\n" << game_log();
    EXPECT_EQ(race_split, c.split_mode) << "the race's own two-view layout";
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(race_screen, (std::array{width, height})) << "the race's screen";
    const race::view_layout::ViewRect expected[] = {c.first, c.second};
    for (std::uint8_t n = 0; n < 2; ++n) {
        const auto rect = race::view_layout::view_rect(*layout, 2, n, race_screen[0], race_screen[1]);
        ASSERT_TRUE(rect.has_value()) << "view " << int{n};
        EXPECT_EQ((std::array{rect->x, rect->y, rect->width, rect->height}),
                  (std::array{expected[n].x, expected[n].y, expected[n].width, expected[n].height}))
            << "view " << int{n};
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TwoPlayerSplitScreen,
                         testing::Values(SplitCase{1, {0, 0, 320, 480}, {320, 0, 320, 480}},
                                         SplitCase{2, {0, 0, 640, 240}, {0, 240, 640, 240}}),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             return std::string(info.param.split_mode == 1 ? "Beside" : "Above");
                         });

}  // namespace
}  // namespace zelk::test
