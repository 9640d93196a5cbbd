#include "race/launch/launch_steps.hpp"

#include <gtest/gtest.h>

#include "draw_calls/handles/platform_handles.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "launch_fixture.hpp"
#include "owners/access.hpp"
#include "race/best_line/best_line.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/race/owners.hpp"
#include "race/launch/race_seed.hpp"
#include "stand_ins/launch_ops.hpp"
#include "zelk/test/car_figures.hpp"

namespace zelk {
namespace {

using race::LaunchStep;
using Launch = test::LaunchTest;

Status run(race::LaunchContext& context, LaunchStep step) {
    return race::rally::run_rally_step(context, step);
}

TEST_F(Launch, ARaceFromTheMenuRunsItsStepsInOrder) {
    const std::uint32_t before = race::recovery_point_count().load();
    ASSERT_TRUE(run(context, LaunchStep::RaceFromMenu).ok());
    EXPECT_EQ(race::recovery_point_count().load(), before);
    EXPECT_EQ(calls_of("settling_round"), 50u);
    EXPECT_EQ(calls_of("start_car"), 1u);

    const std::string log = game_log();
    const char* in_order[] = {"COPY TESSIK TO MORVA", "[morvanumplayers] 1", "[morvastagenumber] 0",
                              "MORVAINITEVERYTHING - START", "MORVAINITEVERYTHING : loadlevel_init",
                              "RACEINIT : setbestline", "RACEINIT : singlecarinit", "RACEINIT : end",
                              "MORVAINITEVERYTHING - FINIS", "MORVATIDYEVERYTHING : START",
                              "LOADLEVEL_TIDY : tidymud", "LOADLEVEL_TIDY : objects tidy", "LOADLEVEL_TIDY : finis",
                              "MORVATIDYEVERYTHING : stop sounds", "COPY MORVA TO TESSIK"};
    std::size_t at = 0;
    for (const char* text : in_order) {
        std::size_t found = log.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << log;
        at = found;
    }
    // Calls in their order: the race loop between the level load and the tidy.
    auto index = [&](std::string_view name) { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
    EXPECT_LT(index("release_lists"), index("load_level"));
    EXPECT_LT(index("load_level"), index("race_loop"));
    EXPECT_LT(index("race_loop"), index("tidy_mud"));
    EXPECT_TRUE(reported.empty());
}

TEST_F(Launch, ARecoverableErrorClosesTheRaceAndGoesBackToTheMenu) {
    context.ops.race_loop = [] { return Status(Error::recoverable("the peer left")); };
    context.ops.apply_settings = [] { return Status(Error::bad_input("no sound device")); };
    const std::uint32_t before = race::recovery_point_count().load();
    EXPECT_TRUE(run(context, LaunchStep::RaceFromMenu).ok());
    EXPECT_EQ(race::recovery_point_count().load(), before);
    EXPECT_EQ(calls_of("set_up_engine"), 2u);
    EXPECT_EQ(calls_of("take_key"), 1u);
    EXPECT_EQ(calls_of("record_replay_frame"), 1u);  // the recovery's, the race never got there
    EXPECT_TRUE(logged("recover: ApplySettings could not be done: BadInput(\"no sound device\")"));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "the peer left");
    EXPECT_NE(game_log().find("COPY MORVA TO TESSIK"), std::string::npos);
}

TEST_F(Launch, OtherErrorsComeBackWithoutRecovery) {
    const Error errors[] = {Error::bad_input("a broken car"), Error::fatal(0x80739281, "Unknown Morva TrakNum")};
    for (const Error& error : errors) {
        calls.clear();
        context.ops.race_loop = [&] { return Status(error); };
        const std::uint32_t before = race::recovery_point_count().load();
        Status raced = run(context, LaunchStep::RaceFromMenu);
        ASSERT_FALSE(raced.ok());
        EXPECT_EQ(raced.error(), error);
        EXPECT_EQ(race::recovery_point_count().load(), before);
        EXPECT_EQ(calls_of("set_up_engine"), 0u);
        EXPECT_TRUE(reported.empty());
    }
}

TEST_F(Launch, ARecoveryStopInsideTheRaceIsCaughtAndPassedOn) {
    context.ops.race_loop = []() -> Status { throw race::RecoveryStop("lost the connection"); };
    context.ops.report_recovery = [this](const std::string& message) {
        reported.push_back(message);
        throw race::RecoveryStop(message);  // the front end's recovery point is further up
    };
    const std::uint32_t before = race::recovery_point_count().load();
    EXPECT_THROW((void)run(context, LaunchStep::RaceFromMenu), race::RecoveryStop);
    EXPECT_EQ(race::recovery_point_count().load(), before);
    EXPECT_EQ(calls_of("set_up_engine"), 2u);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "lost the connection");
}

TEST_F(Launch, ARecoveringTidyLogsItsFailuresAndGoesOn) {
    context.ops.tidy_render3d = [] { return Status(Error::bad_input("a memory list holding a block")); };
    ASSERT_TRUE(race::tidy_everything(context, true).ok());
    EXPECT_TRUE(logged("recover: a tidying step failed: BadInput(\"a memory list holding a block\")"));
    EXPECT_EQ(calls_of("stop_sounds"), 1u);
    EXPECT_EQ(calls_of("dealloc_course"), 1u);

    calls.clear();
    Status normal = race::tidy_everything(context, false);
    ASSERT_FALSE(normal.ok());
    EXPECT_EQ(normal.error().text, "a memory list holding a block");
    EXPECT_EQ(calls_of("dealloc_course"), 0u);
    EXPECT_EQ(calls_of("stop_sounds"), 0u);
}

TEST_F(Launch, TheRaceStartAsksForTheControlsAndTheTidyForTheirEnd) {
    {
        auto view = owners->session->race.view.write();
        view->set_u32(race::view_cell::players, 2);
        view->set_u32(race::view_cell::car_count, 2);
    }
    owners->session->race.no_best_line = 1;
    race::LaunchContext copy = context;  // a step handed a copy reaches the same input record
    const Status started = race::init_everything(copy);
    ASSERT_TRUE(started.ok()) << started.error().text;
    EXPECT_EQ(context.cells->controls.player_count.load(), 2u);
    EXPECT_EQ(context.cells->controls.state.load(), race::controls_create);
    ASSERT_TRUE(race::tidy_everything(copy, false).ok());
    EXPECT_EQ(context.cells->controls.state.load(), race::controls_destroy);
}

TEST_F(Launch, TheRaceStartNeedsABestLineAndItsCars) {
    context.ops.best_line_count = [] { return 1u; };
    Status started = race::init_everything(context);
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().kind, ErrorKind::Fatal);
    EXPECT_EQ(started.error().code, race::no_best_line_code);
    EXPECT_EQ(started.error().text, "Race initialisation failed - no best line");

    owners->session->race.no_best_line = 1;
    ASSERT_TRUE(race::init_everything(context).ok());
    EXPECT_EQ(calls_of("start_car"), 0u);
    EXPECT_EQ(calls_of("settling_round"), 0u);

    context.ops.best_line_count = nullptr;
    for (std::uint32_t cars : {0u, 9u}) {
        owners->session->race.view.write()->set_u32(race::view_cell::car_count, cars);
        EXPECT_EQ(race::init_everything(context).error().text, "no cars or more than eight");
    }
}

TEST_F(Launch, TheInGameMusicFollowsTheSpecialTuneAndTheRaceMusicSwitch) {
    struct Case {
        std::uint8_t special;
        std::uint32_t choice;
        std::int32_t music_on;
        race::RaceTune tune;
    };
    // Music volume 40, race music volume 50.
    const Case cases[] = {
        {1, 1, 1, {6, 0, 40, 2}}, {1, 0, 1, {5, 0, 40, 2}}, {0, 1, 1, {8, 10, 50, 2}}, {0, 1, 0, {0, 0, 0, 0}},
    };
    owners->session->race.view.write()->set_u32(race::view_cell::car_count, 1);
    system::owner::write(owners->sounds->settings, [](SoundSettings& s) {
        s.music_volume = 40;
        s.race_music_volume = 50;
    });
    for (const Case& c : cases) {
        std::optional<race::RaceTune> sent;
        context.ops.start_music = [&](const race::RaceTune& t) {
            sent = t;
            return ok();
        };
        context.ops.special_tune = c.special;
        owners->session->race.state.write()->set_u32(race::state_cell::tune_choice, c.choice);
        system::owner::write(owners->sounds->settings, [&](SoundSettings& s) { s.race_music_on = c.music_on; });
        ASSERT_TRUE(race::init_everything(context).ok());
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(*sent, c.tune) << int(c.special) << " " << c.choice << " " << c.music_on;
    }
}

TEST_F(Launch, APendingRaceSeedIsTakenAndTheLoadingBarReported) {
    owners->session->race.view.write()->set_u32(race::view_cell::car_count, 1);
    std::vector<std::array<std::uint32_t, 4>> seeded;
    context.ops.seed_generators = [&](const std::array<std::uint32_t, 4>& words) { seeded.push_back(words); };
    context.ops.load_level = [] {
        race::load_bar().frames.store(12);
        race::load_bar().micros.store(34567);
        return ok();
    };
    race::leave_race_seed(0);  // a seed of 0 is a seed
    ASSERT_TRUE(race::init_everything(context).ok());
    ASSERT_EQ(seeded.size(), 1u);
    EXPECT_EQ(seeded[0], (std::array<std::uint32_t, 4>{0, 0, 0, 0x9E3779B9u}));
    EXPECT_TRUE(logged(" ms, 12 bar frames in 34 ms"));
    EXPECT_EQ(race::load_bar().frames.load(), 0u);
    EXPECT_EQ(race::load_bar().loading.load(), 0u);

    // Taken once: the next race start finds none waiting and writes nothing.
    ASSERT_TRUE(race::init_everything(context).ok());
    EXPECT_EQ(seeded.size(), 1u);
    EXPECT_EQ(race::seeded_generators(0x12345678u)[3], 0x56781234u ^ 0x9E3779B9u);
}

TEST_F(Launch, EachCarGoesToItsStartPlaceFromItsOwnBlock) {
    // The owners' own start of a car keeps its block as the current car and starts it on the
    // course's checkpoint line: with no course loaded the first car's start ends the race start.
    context.ops.start_car = race::launch_ops(*owners).start_car;
    owners->session->race.view.write()->set_u32(race::view_cell::car_count, 1);
    const Status started = race::init_everything(context);
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().text, "no checkpoints to place the car between");
    EXPECT_EQ(calls_of("settling_round"), 0u);
}

TEST_F(Launch, TheRaceSoundObjectsTakeTheFrontEndsPlayersAndCars) {
    context.ops.set_up_race_sound_objects = race::launch_ops(*owners).set_up_race_sound_objects;
    owners->system->window.quit.store(1);  // no audio thread here: its waits end after one slice
    {
        auto front = owners->session->race.state.write();
        front->set_u32(race::state_cell::players_wanted, 3);
        front->set_u32(race::state_cell::car_kind_1, 5);
        front->set_u32(race::state_cell::car_kind_3, 7);
    }
    ASSERT_TRUE(race::rally::run_rally_step(context, race::LaunchStep::SetUpRaceSoundObjects).ok());
    race::RaceSounds& sounds = *owners->sounds->race_sounds;
    EXPECT_EQ(sounds.objects[0].read()->car_kind, 5u);
    EXPECT_EQ(sounds.objects[2].read()->car_kind, 7u);
    EXPECT_EQ(sounds.objects[2].read()->car_voice, 2);
    EXPECT_EQ(sounds.objects[3].read()->car_voice, -4);  // three players: object 3 keeps its slot
}

TEST_F(Launch, SetUpEngineFillsTheEngineTablesAndTheirErrorIsTheSteps) {
    context.ops.set_up_engine = race::launch_ops(*owners).set_up_engine;
    test::SpecRow row;
    row.drive_kind = 4;  // the current car's performance run refuses it
    test::write_spec(*owners->session, 0, row);
    const Status set_up = race::rally::run_rally_step(context, race::LaunchStep::SetUpEngine);
    ASSERT_FALSE(set_up.ok());
    EXPECT_EQ(set_up.error().text, "a drive kind past 3");
}

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

TEST_F(Launch, TheRaceStartsOnTheBestLineTheLevelLoadKeptElseOneBuiltFromTheCourse) {
    const race::LaunchOps owners_ops = race::launch_ops(*owners);
    context.ops.set_best_line = owners_ops.set_best_line;
    context.ops.best_line_count = owners_ops.best_line_count;
    race::BestLine kept;
    kept.line = {4, 5, 6};
    kept.numsorted = 3;
    owners->session->kept_best_line.write(kept);
    owners->session->race.view.write()->set_u32(race::view_cell::car_count, 1);
    ASSERT_TRUE(race::init_everything(context).ok());
    EXPECT_FALSE(owners->session->kept_best_line.read().has_value());  // taken
    EXPECT_EQ(owners_ops.best_line_count(), 3u);
    EXPECT_EQ(calls_of("start_car"), 1u);

    // None kept: the line is built from the course, and an empty course has none to build.
    calls.clear();
    const Status again = race::init_everything(context);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().text, race::best_line::face_count_bad);
    EXPECT_EQ(calls_of("start_car"), 0u);
}

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

TEST_F(Launch, TheRaceStartsWithAViewForEachPlayerOnThePlayersCars) {
    namespace vc = race::view_cell;
    struct Case {
        std::uint32_t players, views, view_2;
    } cases[] = {{1, 1, 0}, {2, 2, 1}, {4, 4, 1}, {6, 4, 1}};
    for (const Case& c : cases) {
        {
            auto view = owners->session->race.view.write();
            view->set_u32(vc::car_count, 1);
            view->set_u32(vc::players, c.players);
            view->set_u32(vc::view1_car, 0);
            view->set_u32(vc::view2_car, 0);
        }
        ASSERT_TRUE(race::init_everything(context).ok());
        const auto view = owners->session->race.view.read();
        EXPECT_EQ(view->u32(vc::views), c.views) << c.players;
        EXPECT_EQ(view->u32(vc::view1_car), race::blocks_store::car_handle(0)) << c.players;
        EXPECT_EQ(view->u32(vc::view2_car), race::blocks_store::car_handle(c.view_2)) << c.players;
    }
}

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

TEST_F(Launch, TheSettlingRoundsStepEachRacingCar) {
    context.ops.settling_round = race::launch_ops(*owners).settling_round;
    owners->session->race.view.write()->set_u32(race::view_cell::car_count, 1);
    race::owner_shared::race_view::write(*owners->session)->set_u32(race::view_cell::car_count, 1);  // as copied in
    // A car out of the race is kept and fetched, never stepped: the fifty rounds pass.
    session::car_blocks_mut(*owners->session)->set_u8(3394, 0);
    const Status idle = race::init_everything(context);
    ASSERT_TRUE(idle.ok()) << debug_form(idle.error());
    // A racing car is stepped each round, and with no course loaded its first step fails the start.
    session::car_blocks_mut(*owners->session)->set_u8(3394, 1);
    const Status started = race::init_everything(context);
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().text, "a read outside the course faces or records");
}

TEST_F(Launch, TheLoadingPictureIsTheOneTheEventNames) {
    context.ops.show_loading_picture = race::launch_ops(*owners).show_loading_picture;
    gfx::GfxOwner& gfx = owners->picture->gfx;
    gfx.pitch_code = 77;
    ASSERT_TRUE(race::rally::run_rally_step(context, LaunchStep::ShowLoadingPicture).ok());
    EXPECT_EQ(gfx.pitch_code, 77) << "no picture named: the screen is left alone";

    // A named picture goes to the picture step, whose error is the step's (these owners have no
    // picture buffer).
    system::owner::write(owners->screens->events, [](EventStore& e) { e.loading_picture = "files\\load.pcx"; });
    const Status shown = race::rally::run_rally_step(context, LaunchStep::ShowLoadingPicture);
    ASSERT_FALSE(shown.ok());
    EXPECT_EQ(shown.error().text, "no picture buffer");
}

TEST_F(Launch, TheFrontEndSceneIsLoadedAgainAfterTheRace) {
    context.ops.set_up_front_end_scene = race::launch_ops(*owners).set_up_front_end_scene;
    owners->session->level.write()->front_end_loaded = 0;
    // The textures of a 32-bit screen, as an opened one describes them.
    const gfx::TextureLayout argb{{static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
                                  0, 4, 6};
    gfx::GfxOwner& gfx = owners->picture->gfx;
    gfx.surface.texture_layouts = {argb, argb, argb, argb, argb};
    draw_calls::handles::set_platform_handles(gfx, owners->scene->recorders);
    const Status loaded = race::rally::run_rally_step(context, LaunchStep::SetUpFrontEndScene);
    draw_calls::texture_store::release_all_textures(gfx);
    ASSERT_TRUE(loaded.ok()) << loaded.error().text;
    EXPECT_EQ(owners->session->level.read()->front_end_loaded, 1u);
}

}  // namespace
}  // namespace zelk
