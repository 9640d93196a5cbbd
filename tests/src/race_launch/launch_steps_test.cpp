/*
 * Drives the launch steps, the race start and the tidy over the fixture's scripted neighbours, and
 * checks the order of calls, the log, the errors and the words left in the owners. Whole steps go
 * through `run` or `run_rally_step`, while narrower cases call `init_everything` and
 * `tidy_everything` directly. Where the program's own operation is under test, it is taken from
 * `drive::launch_ops` or `drive::settling_car_ops` and put in place of the scripted one. No course
 * is loaded, so several cases use the error of the first step that needs one as proof that the
 * real operation was reached. State is written into the owners before the start, and what a later
 * step would change is read from inside a replaced operation.
 */
#include "race/launch/launch_steps.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "draw_calls/handles/platform_handles.hpp"
#include "drive/car_fields.hpp"
#include "drive/owned_race.hpp"
#include "input/device_command.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "launch_fixture.hpp"
#include "menu_state/process_values.hpp"
#include "menu_state/recovery.hpp"
#include "owners/access.hpp"
#include "race/best_line/best_line.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/race/owners.hpp"
#include "race/launch/race_seed.hpp"
#include "shell/window/game_clock.hpp"
#include "drive/owned_launch.hpp"
#include "sound/launch_sounds.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/test/audio_queue.hpp"
#include "zelk/test/car_figures.hpp"

namespace zelk {
namespace {

using race::LaunchStep;
using Launch = test::LaunchTest;

// Gives the tests one short name for running a step, with the context they have changed so far.
Status run(race::LaunchContext& context, LaunchStep step) {
    return race::rally::run_rally_step(context, step);
}

// The whole road with nothing failing: start, race loop, tidy and copy back. The menu depth is
// compared with its value before the run, since it is a process-wide cell that may not start at
// zero.
TEST_F(Launch, ARaceFromTheMenuRunsItsStepsInOrder) {
    const std::uint32_t before = menu::menu_depth().load();
    ASSERT_TRUE(run(context, LaunchStep::RaceFromMenu).ok());
    EXPECT_EQ(menu::menu_depth().load(), before);
    // One player wanted gives one car to start, while the settling rounds are a fixed fifty.
    EXPECT_EQ(calls_of("settling_round"), 50u);
    EXPECT_EQ(calls_of("start_car"), 1u);

    const std::string log = game_log();
    const char* in_order[] = {"COPY TESSIK TO MORVA", "[morvanumplayers] 1", "[morvastagenumber] 0",
                              "MORVAINITEVERYTHING - START", "MORVAINITEVERYTHING : loadlevel_init",
                              "RACEINIT : setbestline", "RACEINIT : singlecarinit", "RACEINIT : end",
                              "MORVAINITEVERYTHING - FINIS", "MORVATIDYEVERYTHING : START",
                              "LOADLEVEL_TIDY : tidymud", "LOADLEVEL_TIDY : objects tidy", "LOADLEVEL_TIDY : finis",
                              "MORVATIDYEVERYTHING : stop sounds", "COPY MORVA TO TESSIK"};
    // Each search begins where the last text was found, so a text that occurs only earlier in the
    // log fails the case. The whole log is printed then, to show where the order broke.
    std::size_t at = 0;
    for (const char* text : in_order) {
        std::size_t found = log.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << log;
        at = found;
    }
    // Calls in their order: the race loop between the level load and the tidy.
    auto index = [&](std::string_view name) { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
    // A name that was never called gets the index calls.size(), after every recorded call, so a
    // missing step on the left of a comparison fails it.
    EXPECT_LT(index("release_lists"), index("load_level"));
    EXPECT_LT(index("load_level"), index("race_loop"));
    EXPECT_LT(index("race_loop"), index("tidy_mud"));
    EXPECT_TRUE(reported.empty());
}

// A recoverable error from the race loop is not the step's result: the race is closed, the front
// end set up again and the message reported, and the step ends ok.
TEST_F(Launch, ARecoverableErrorClosesTheRaceAndGoesBackToTheMenu) {
    context.ops.race_loop = [] { return Status(Error::recoverable("the peer left")); };
    // This second failure happens inside the recovery itself. It must only be logged, or the steps
    // after it, such as the engine set-up and the report, would be lost.
    context.ops.apply_settings = [] { return Status(Error::bad_input("no sound device")); };
    const std::uint32_t before = menu::menu_depth().load();
    EXPECT_TRUE(run(context, LaunchStep::RaceFromMenu).ok());
    EXPECT_EQ(menu::menu_depth().load(), before);
    // The recovery sets the engine up twice. An ordinary race does not do so at all, which makes
    // this count the mark of a recovery in the cases below.
    EXPECT_EQ(calls_of("set_up_engine"), 2u);
    EXPECT_EQ(calls_of("take_key"), 1u);
    EXPECT_EQ(calls_of("record_replay_frame"), 1u);  // the recovery's, the race never got there
    EXPECT_TRUE(logged("recover: ApplySettings could not be done: BadInput(\"no sound device\")"));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "the peer left");
    // The race's values are copied back to the front end after a failed race too.
    EXPECT_NE(game_log().find("COPY MORVA TO TESSIK"), std::string::npos);
}

// Only recoverable errors are turned into a return to the menu. A bad input or a fatal error comes
// back unchanged, and nothing is set up again or reported.
TEST_F(Launch, OtherErrorsComeBackWithoutRecovery) {
    const Error errors[] = {Error::bad_input("a broken car"), Error::fatal(0x80739281, "Unknown Morva TrakNum")};
    for (const Error& error : errors) {
        // The fixture is shared by both rounds, so the calls of the first error must not count for
        // the second.
        calls.clear();
        context.ops.race_loop = [&] { return Status(error); };
        const std::uint32_t before = menu::menu_depth().load();
        Status raced = run(context, LaunchStep::RaceFromMenu);
        ASSERT_FALSE(raced.ok());
        EXPECT_EQ(raced.error(), error);
        // The depth is put back on the error's way out as well, not just after a race that went
        // well.
        EXPECT_EQ(menu::menu_depth().load(), before);
        EXPECT_EQ(calls_of("set_up_engine"), 0u);
        EXPECT_TRUE(reported.empty());
    }
}

// The thrown form of a recovery: the launch catches it, runs the same recovery as for a
// recoverable error, and lets the exception that the report throws travel on to the caller.
TEST_F(Launch, ARecoveryStopInsideTheRaceIsCaughtAndPassedOn) {
    context.ops.race_loop = []() -> Status { throw menu::Recovery("lost the connection"); };
    context.ops.report_recovery = [this](const std::string& message) {
        reported.push_back(message);
        throw menu::Recovery(message);  // the main menu's catch is further up
    };
    const std::uint32_t before = menu::menu_depth().load();
    // The step gives no Status here, so the exception itself is the result that is checked.
    EXPECT_THROW((void)run(context, LaunchStep::RaceFromMenu), menu::Recovery);
    // The depth has to be restored although the step is left by an exception.
    EXPECT_EQ(menu::menu_depth().load(), before);
    // Two engine set-ups show that the recovery's steps were done before the report threw.
    EXPECT_EQ(calls_of("set_up_engine"), 2u);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "lost the connection");
}

// The flag of `tidy_everything` chooses what a failing step does. With true the failure is logged
// and the remaining steps still run; with false the first failure is returned at once.
TEST_F(Launch, ARecoveringTidyLogsItsFailuresAndGoesOn) {
    context.ops.tidy_render3d = [] { return Status(Error::bad_input("a memory list holding a block")); };
    ASSERT_TRUE(race::tidy_everything(context, true).ok());
    EXPECT_TRUE(logged("recover: a tidying step failed: BadInput(\"a memory list holding a block\")"));
    // Both of these steps come after the failing one, so their counts tell whether the tidy went
    // on.
    EXPECT_EQ(calls_of("stop_sounds"), 1u);
    EXPECT_EQ(calls_of("dealloc_course"), 1u);

    // Without this the counts of the recovering tidy would be added to those of the normal one.
    calls.clear();
    Status normal = race::tidy_everything(context, false);
    ASSERT_FALSE(normal.ok());
    EXPECT_EQ(normal.error().text, "a memory list holding a block");
    EXPECT_EQ(calls_of("dealloc_course"), 0u);
    EXPECT_EQ(calls_of("stop_sounds"), 0u);
}

// The start copies the slots' controls into the input store and leaves a command there; the tidy
// leaves another. Nothing takes the commands in this test, so the pending word can be read
// directly.
TEST_F(Launch, TheRaceStartAsksForTheControlsAndTheTidyForTheirEnd) {
    {
        auto view = owners->session->race.view.write();
        // Two players in two cars, so that the entry checked below belongs to a slot other than
        // the first.
        view->set_u32(race::view_cell::players, 2);
        view->set_u32(race::view_cell::car_count, 2);
    }
    // Lets the start succeed without a best line; no car is started then and no settling round
    // runs.
    owners->session->race.no_best_line = 1;
    // The second slot's player drives with controller 2 at sensitivity 3 and its own keys.
    context.slots.controls[1] = {2, 0, 3, 0x01020304u, 0, 40, 10, 75};
    // Twelve key bytes from offset 28 of the player's slot: 60 at byte 28 up to 71 at byte 39.
    // They should arrive as bindings 0 to 11.
    for (std::uint8_t k = 0; k < 12; ++k) context.slots.players[1].set_u8(28 + k, static_cast<std::uint8_t>(60 + k));
    const Status started = race::init_everything(context);
    ASSERT_TRUE(started.ok()) << started.error().text;
    input::InputStore& store = *owners->input;
    EXPECT_EQ(store.race_players.load(), 2u);
    EXPECT_EQ(owners->sounds->single_player.load(), 2u);
    // The pending command is a single word, so it is checked before the tidy writes its own over
    // it.
    EXPECT_EQ(store.pending_command.load(), input::command_word(input::command::race, 0));
    const input::PlayerControlEntry second = store.race_controls.read()[1];
    EXPECT_EQ(second.controller, 2u);
    EXPECT_EQ(second.sensitivity_level, 3u);
    // The packed word is carried over whole, with its four bytes in the same order.
    EXPECT_EQ(second.pedal_axis_codes, 0x01020304);
    EXPECT_EQ(second.end_zone_percent, 40u);
    EXPECT_EQ(second.centre_dead_zone_percent, 10u);
    EXPECT_EQ(second.strength, 75u);
    // The first and last binding together catch a copy that begins at the wrong byte or stops
    // early.
    EXPECT_EQ(second.bindings[0], 60);
    EXPECT_EQ(second.bindings[11], 71);
    ASSERT_TRUE(race::tidy_everything(context, false).ok());
    EXPECT_EQ(store.pending_command.load(), input::command_word(input::command::release_all, 0));
}

// A key tapped on the screen before the race (keypad 0 in a menu or the lobby, which took its own
// screenshot there) does not read as pressed in the level load's or the race's key steps; a key
// still held does.
TEST_F(Launch, KeysTappedBeforeTheRaceDoNotReachItsKeySteps) {
    // The start is called directly here, not through the menu's step, so the car count has to be
    // given by hand.
    owners->session->race.view.write()->set_u32(race::view_cell::car_count, 1);
    input::InputStore& store = *owners->input;
    // Key 82 has only been tapped, while key 30 has been tapped and is still held. Both taps must
    // go, but the held state of key 30 must stay.
    store.key_taps[82].store(1);
    store.key_taps[30].store(1);
    store.key_state[30].store(0xFF);
    // Starts at 1 so that the case fails if the level load is never called; the load sets it to 0
    // and then adds up what it finds.
    std::size_t taps_at_load = 1;
    context.ops.load_level = [&] {
        taps_at_load = 0;
        // The taps are counted inside the load because they must be gone by then; a look after the
        // start would also accept a later clearing.
        for (const auto& tap : store.key_taps) taps_at_load += tap.load();
        return ok();
    };
    const Status started = race::init_everything(context);
    ASSERT_TRUE(started.ok()) << started.error().text;
    EXPECT_EQ(taps_at_load, 0u);
    EXPECT_EQ(store.key_state[30].load(), 0xFF);
}

// Two demands of the race start: a best line, unless the race is marked as having none, and
// between one and eight cars.
TEST_F(Launch, TheRaceStartNeedsABestLineAndItsCars) {
    // A count of 1 is too small to be a best line, so the start ends with its own fatal code.
    context.ops.best_line_count = [] { return 1u; };
    Status started = race::init_everything(context);
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().kind, ErrorKind::Fatal);
    EXPECT_EQ(started.error().code, race::no_best_line_code);
    EXPECT_EQ(started.error().text, "Race initialisation failed - no best line");

    // The count is still 1, but the mark makes the start accept it. It then passes over the cars'
    // starts and the settling rounds.
    owners->session->race.no_best_line = 1;
    ASSERT_TRUE(race::init_everything(context).ok());
    EXPECT_EQ(calls_of("start_car"), 0u);
    EXPECT_EQ(calls_of("settling_round"), 0u);

    // With no count to ask for, the start is no longer stopped by the best line and the car count
    // decides: 0 and 9 are the nearest values outside 1 to 8.
    context.ops.best_line_count = nullptr;
    for (std::uint32_t cars : {0u, 9u}) {
        owners->session->race.view.write()->set_u32(race::view_cell::car_count, cars);
        EXPECT_EQ(race::init_everything(context).error().text, "no cars or more than eight");
    }
}

// The special tune goes first and uses the music volume of 40, with tune 5 for choice 0 and tune 6
// for choice 1. Otherwise the race tune 8 is sent at the race volume of 50, provided race music is
// switched on.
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
        // The two volumes differ so that a tune sent with the wrong one is noticed.
        s.music_volume = 40;
        s.race_music_volume = 50;
    });
    for (const Case& c : cases) {
        // Made anew for each case, so a tune sent in the case before cannot stand in for one that
        // was not sent.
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

// A seed left before the start replaces all four generator words, and the start also logs how long
// the loading bar took and clears its cells.
TEST_F(Launch, APendingRaceSeedIsTakenAndTheLoadingBarReported) {
    owners->session->race.view.write()->set_u32(race::view_cell::car_count, 1);
    race::RaceCells& cells = owners->session->race;
    // Reads the words at each call, so the same lambda serves before and after a start.
    auto generators = [&cells] {
        return std::array<std::uint32_t, 4>{cells.random_state[0], cells.random_state[1], cells.random_state[2], cells.generator_d};
    };
    // Equal values that no seed of 0 would give, so both a written and an untouched set can be
    // told apart.
    cells.random_state[0] = cells.random_state[1] = cells.random_state[2] = cells.generator_d = 7;
    cells.level_byte = 1;
    context.ops.load_level = [] {
        // 34567 microseconds are logged as 34 ms: the rest is cut off, not rounded up to 35.
        race::load_bar().frames.store(12);
        race::load_bar().micros.store(34567);
        return ok();
    };
    race::leave_race_seed(0);  // a seed of 0 is a seed
    ASSERT_TRUE(race::init_everything(context).ok());
    // The first three words are the seed itself, here 0. The fourth is the seed with its halves
    // exchanged, combined by exclusive or with the constant; for 0 only the constant is left.
    EXPECT_EQ(generators(), (std::array<std::uint32_t, 4>{0, 0, 0, 0x9E3779B9u}));
    EXPECT_EQ(cells.level_byte, 0u);
    EXPECT_TRUE(logged(" ms, 12 bar frames in 34 ms"));
    // The load filled this cell during the start, so 0 shows that it was cleared after the line
    // was logged.
    EXPECT_EQ(race::load_bar().frames.load(), 0u);
    EXPECT_EQ(race::load_bar().loading.load(), 0u);

    // Taken once: the next race start finds none waiting and writes nothing.
    cells.random_state[0] = cells.random_state[1] = cells.random_state[2] = cells.generator_d = 7;
    ASSERT_TRUE(race::init_everything(context).ok());
    EXPECT_EQ(generators(), (std::array<std::uint32_t, 4>{7, 7, 7, 7}));
    // The seed 0x12345678 becomes 0x56781234 with its halves exchanged, and the exclusive or gives
    // 0xC84F6B8D. A seed of 0 could not show the exchange.
    EXPECT_EQ(race::seeded_generators(0x12345678u)[3], 0x56781234u ^ 0x9E3779B9u);
}

TEST_F(Launch, EachCarGoesToItsStartPlaceFromItsOwnBlock) {
    // The owners' own start of a car keeps its block as the current car and starts it on the
    // course's checkpoint line: with no course loaded the first car's start ends the race start.
    context.ops.start_car = drive::launch_ops(*owners).start_car;
    // One car is enough, since its start is already the one that fails.
    owners->session->race.view.write()->set_u32(race::view_cell::car_count, 1);
    const Status started = race::init_everything(context);
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().text, "no checkpoints to place the car between");
    // A car that cannot be started ends the race start before any settling.
    EXPECT_EQ(calls_of("settling_round"), 0u);
}

// The front end counts players and cars from 1, the sound objects from 0: the kind of car 1 goes
// to object 0 and that of car 3 to object 2.
TEST_F(Launch, TheRaceSoundObjectsTakeTheFrontEndsPlayersAndCars) {
    context.ops.set_up_race_sound_objects = drive::launch_ops(*owners).set_up_race_sound_objects;
    owners->system->window.quit.store(1);  // no audio thread here: its waits end after one slice
    {
        auto front = owners->session->race.state.write();
        front->set_u32(race::state_cell::players_wanted, 3);
        // Only cars 1 and 3 are given a kind, and the two kinds differ, so a mix-up of places
        // would show.
        front->set_u32(race::state_cell::car_kind_1, 5);
        front->set_u32(race::state_cell::car_kind_3, 7);
    }
    // The operation belongs to a step of its own, so the case needs no race around it.
    ASSERT_TRUE(race::rally::run_rally_step(context, race::LaunchStep::SetUpRaceSoundObjects).ok());
    race::RaceSounds& sounds = *owners->sounds->race_sounds;
    EXPECT_EQ(sounds.objects[0].read()->car_kind, 5u);
    EXPECT_EQ(sounds.objects[2].read()->car_kind, 7u);
    EXPECT_EQ(sounds.objects[2].read()->car_voice, 2);
    EXPECT_EQ(sounds.objects[3].read()->car_voice, -4);  // three players: object 3 keeps its slot
    // The three players' cue queues and speech are heard, and the shell keeps the turn's angle.
    EXPECT_EQ(sounds.player_sound_slots, 3u);
    // Compared exactly. The float nearest to two pi is 6.2831855, a different value, so a library
    // constant in its place would fail here.
    EXPECT_EQ(owners->system->angle, 6.2831817f);
}

// The step hands back the error of the engine tables as it is, without logging it away or going
// on.
TEST_F(Launch, SetUpEngineFillsTheEngineTablesAndTheirErrorIsTheSteps) {
    context.ops.set_up_engine = drive::launch_ops(*owners).set_up_engine;
    test::SpecRow row;
    // Kinds up to 3 are accepted, so 4 is the first to be refused.
    row.drive_kind = 4;  // the current car's performance run refuses it
    // Car 0 is the one the set-up works on in fresh owners, so the bad row has to be written
    // there.
    test::write_spec(*owners->session, 0, row);
    const Status set_up = race::rally::run_rally_step(context, race::LaunchStep::SetUpEngine);
    ASSERT_FALSE(set_up.ok());
    EXPECT_EQ(set_up.error().text, "a drive kind past 3");
}

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

// The owners' replay-playing flag is the replay mode's playing value, which the viewer's race
// sets: a recording race is no replay, and its settings are copied out.
TEST_F(Launch, AReplayPlaysWhileTheReplayModeIsTheViewersPlayingMode) {
    // Built once before the loop: the operation must look the mode up at each call and not keep
    // the value it had when the table was made.
    const race::LaunchOps own = drive::launch_ops(*owners);
    ASSERT_TRUE(own.replay_playing);
    // Mode 2 alone counts as playing; 0 and 1 stand on the other side of the test.
    for (const auto& [mode, playing] : {std::pair{0u, false}, {1u, false}, {2u, true}}) {
        owners->session->replay_mode.write()->set_u32(sections::replay_mode::mode, mode);
        EXPECT_EQ(own.replay_playing(), playing) << mode;
    }
    owners->session->replay_mode.write()->set_u32(sections::replay_mode::mode, 0);
}

// Two starts in a row: the first uses the line kept by a level load and uses it up, the second has
// to build one and fails on the empty course.
TEST_F(Launch, TheRaceStartsOnTheBestLineTheLevelLoadKeptElseOneBuiltFromTheCourse) {
    // Both operations come from the owners, so the count that is checked belongs to the line that
    // was set.
    const race::LaunchOps owners_ops = drive::launch_ops(*owners);
    context.ops.set_best_line = owners_ops.set_best_line;
    context.ops.best_line_count = owners_ops.best_line_count;
    race::BestLine kept;
    kept.line = {4, 5, 6};
    // Three entries in the line and a sorted count to match; the same 3 comes back from
    // `best_line_count` below.
    kept.numsorted = 3;
    owners->session->kept_best_line.write(kept);
    owners->session->race.view.write()->set_u32(race::view_cell::car_count, 1);
    ASSERT_TRUE(race::init_everything(context).ok());
    // The line is taken out of the Session, so it cannot be used again for a race on another
    // course.
    EXPECT_FALSE(owners->session->kept_best_line.read().has_value());  // taken
    EXPECT_EQ(owners_ops.best_line_count(), 3u);
    EXPECT_EQ(calls_of("start_car"), 1u);

    // None kept: the line is built from the course, and an empty course has none to build.
    calls.clear();
    const Status again = race::init_everything(context);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().text, race::best_line::face_count_bad);
    // The best line is settled before the cars are started, so none is started when it cannot be
    // built.
    EXPECT_EQ(calls_of("start_car"), 0u);
}

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

// The number of views follows the players but stops at four: six players still get four. View 2 is
// on car 1 as soon as there is a second player, and on car 0 otherwise.
TEST_F(Launch, TheRaceStartsWithAViewForEachPlayerOnThePlayersCars) {
    namespace vc = race::view_cell;
    struct Case {
        std::uint32_t players, views, view_2;
    } cases[] = {{1, 1, 0}, {2, 2, 1}, {4, 4, 1}, {6, 4, 1}};
    for (const Case& c : cases) {
        {
            // The inner block ends the write access before the race start works on the same view.
            auto view = owners->session->race.view.write();
            // One car in every case, which shows that view 2 goes by the number of players and not
            // by that of the cars.
            view->set_u32(vc::car_count, 1);
            view->set_u32(vc::players, c.players);
            // Cleared for each case, so that a handle written by the case before cannot pass for a
            // new one.
            view->set_u32(vc::view1_car, 0);
            view->set_u32(vc::view2_car, 0);
        }
        ASSERT_TRUE(race::init_everything(context).ok());
        const auto view = owners->session->race.view.read();
        EXPECT_EQ(view->u32(vc::views), c.views) << c.players;
        // The cells hold car handles, not bare car numbers, so the expected values go through
        // `car_handle`.
        EXPECT_EQ(view->u32(vc::view1_car), race::blocks_store::car_handle(0)) << c.players;
        EXPECT_EQ(view->u32(vc::view2_car), race::blocks_store::car_handle(c.view_2)) << c.players;
    }
}

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

// The same start is run twice and differs in one byte of the car block: at 0 the car is left out
// of the stepping and the rounds pass, at 1 it is stepped.
TEST_F(Launch, TheSettlingRoundsStepEachRacingCar) {
    const race::LaunchOps own = drive::launch_ops(*owners);
    context.ops.settling_round = own.settling_round;
    context.ops.settling_frame = own.settling_frame;
    owners->session->race.view.write()->set_u32(race::view_cell::car_count, 1);
    // The count stands in two places. The start reads the one above and the rounds read this one,
    // which an ordinary launch fills when it copies the race in.
    race::owner_shared::race_view::write(*owners->session)->set_u32(race::view_cell::car_count, 1);  // as copied in
    // A car out of the race is kept and fetched, never stepped: the fifty rounds pass, the cars'
    // sharing in each of them over the settings a level load hands over (the shapes and the
    // effects frame need a loaded level; the whole races run them).
    {
        auto handover = owners->session->marks.handover.write();
        // The hand-over points at the Session's own records, which live as long as the owners do.
        handover->settings = &owners->session->car_records;
        handover->handed = 1;
    }
    // Byte 3394 of a car's block says whether the car is racing.
    session::car_blocks_mut(*owners->session)->set_u8(3394, 0);
    const Status idle = race::init_everything(context);
    ASSERT_TRUE(idle.ok()) << debug_form(idle.error());
    // A racing car is stepped each round, and with no course loaded its first step fails the start.
    session::car_blocks_mut(*owners->session)->set_u8(3394, 1);
    const Status started = race::init_everything(context);
    ASSERT_FALSE(started.ok());
    // An error about the course can only come from a real step, so it proves that the car was
    // driven this time.
    EXPECT_EQ(started.error().text, "a read outside the course faces or records");
}

TEST_F(Launch, TheLoadingPictureIsTheOneTheEventNames) {
    context.ops.show_loading_picture = drive::launch_ops(*owners).show_loading_picture;
    gfx::GfxOwner& gfx = owners->picture->gfx;
    // A value put there only to be recognised: if the step touched the screen, it would not be 77
    // afterwards.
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

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

// Every word is first given a value that differs from its start value, and is then looked at from
// inside the race loop. After the step it would be too late, as the tidy may have changed the
// words again.
TEST_F(Launch, ARaceFromTheMenuStartsFromItsWordsStartValues) {
    namespace vc = race::view_cell;
    Session& session = *owners->session;
    SceneOwner& scene = *owners->scene;
    // Expected to be 0 in the race, so any other number will do here.
    scene.temporary = 5;
    scene.system_plate_slots.fill(0);
    scene.texture_slots.system_levels.fill(2);
    scene.texture_slots.video_levels.fill(2);
    // The last race's pictures, loaded into textures the race start releases.
    scene.texture_slots.loaded_pictures.fill(1822);
    // If this mark of an earlier race stayed, the new one would go without its best line and its
    // car starts.
    session.race.no_best_line = 1;
    session.race.race_started = 0;
    session.race.view.write()->set_u32(vc::after_credits, 1);
    // Each first value is the opposite of what is expected, so the case fails if the replaced
    // operations are never called.
    struct Seen {
        std::int32_t temporary = -1;
        bool plates_empty = false, levels_empty = false, pictures_forgotten = false;
        std::uint8_t no_best_line = 1;
        std::uint32_t race_started = 0, after_credits = 1, started_at_check = 0;
    } seen;
    // The word is set before the chosen cars are checked: the check's own neighbour, the race
    // start, finds it set.
    context.ops.show_loading_picture = [&] {
        seen.started_at_check = session.race.race_started;
        return ok();
    };
    context.ops.race_loop = [&] {
        seen.temporary = scene.temporary;
        // Every byte must be 0xFF, which stands for an empty plate slot; the zeros written above
        // would be read as used.
        seen.plates_empty = std::all_of(scene.system_plate_slots.begin(), scene.system_plate_slots.end(),
                                        [](std::uint8_t b) { return b == 0xFF; });
        // One test serves the system levels, the video levels and the loaded pictures, since
        // `no_texture` marks an empty place in each.
        auto none = [](std::int32_t level) { return level == scene::no_texture; };
        seen.levels_empty = std::all_of(scene.texture_slots.system_levels.begin(), scene.texture_slots.system_levels.end(), none) &&
                            std::all_of(scene.texture_slots.video_levels.begin(), scene.texture_slots.video_levels.end(), none);
        const scene::SlotInts& loaded = scene.texture_slots.loaded_pictures;
        seen.pictures_forgotten = std::all_of(loaded.begin(), loaded.end(), none);
        seen.no_best_line = session.race.no_best_line;
        seen.race_started = session.race.race_started;
        seen.after_credits = session.race.view.read()->u32(vc::after_credits);
        return ok();
    };
    ASSERT_TRUE(run(context, LaunchStep::RaceFromMenu).ok());
    EXPECT_EQ(seen.temporary, 0);
    EXPECT_TRUE(seen.plates_empty);
    EXPECT_TRUE(seen.levels_empty);
    // The level load reads every system picture again into the new textures.
    EXPECT_TRUE(seen.pictures_forgotten);
    EXPECT_EQ(seen.no_best_line, 0);
    EXPECT_EQ(seen.started_at_check, 1u);
    EXPECT_EQ(seen.race_started, 1u);
    EXPECT_EQ(seen.after_credits, 0u);
    const auto view = session.race.view.read();
    // Both views are on after the race, although only one player took part.
    EXPECT_EQ(view->u32(vc::view1_on), 1u);
    EXPECT_EQ(view->u32(vc::view2_on), 1u);
}

// One long case with two starts. The first runs with the no-screen word set and checks the words
// the start writes; the second clears that word and checks that the picture and the sounds come
// back.
TEST_F(Launch, TheRaceStartWritesItsWordsAndARaceWithoutScreenShowsAndSoundsNothing) {
    namespace vc = race::view_cell;
    namespace rs = race::settings_cell;
    Session& session = *owners->session;
    owners->system->window.quit.store(1);  // no audio thread here: its waits end after one slice
    const race::LaunchOps own = drive::launch_ops(*owners);
    context.ops.start_sounds = own.start_sounds;
    {
        auto view = session.race.view.write();
        view->set_u32(vc::car_count, 2);
        // Must be back at 0 after the start, like the two settings words below.
        view->set_u32(vc::view_switch, 3);
    }
    {
        auto settings = session.race.settings.write();
        settings->set_u32(rs::word_1512, 7);
        settings->set_u32(rs::word_1980, 7);
    }
    // Counts over both starts: 0 after the first and 1 after the second.
    std::size_t pictures = 0;
    context.ops.show_loading_picture = [&] {
        ++pictures;
        return ok();
    };
    std::vector<std::uint8_t> record_at_start;
    context.ops.start_car = [&](std::uint32_t) {
        // Notes what each car's start finds in the record, then dirties it. Two zeros mean that
        // the record was cleared again between the two cars.
        record_at_start.push_back(session.race.start_record[99]);
        // Also left behind by the last car, so the record must be cleared once more after all cars
        // have started.
        session.race.start_record.fill(0xAB);
        return ok();
    };
    // Frame and effects both write into this list, so its order shows the word changing within
    // each round.
    std::vector<std::uint32_t> settling_seen;
    std::string round_order;
    context.ops.settling_round = [&] {
        round_order += 'r';
        return ok();
    };
    context.ops.settling_frame = [&] {
        settling_seen.push_back(session.race.settling);
        round_order += 'f';
        return ok();
    };
    context.ops.settling_effects = [&] {
        settling_seen.push_back(session.race.settling);
        round_order += 'e';
        return ok();
    };
    // No seed is left for this start, so the word keeps this value and can be looked for in the
    // mud's generator.
    owners->session->race.random_state[0] = 0x5EED1234;
    race::RaceSounds& sounds = *owners->sounds->race_sounds;
    // With no sound object to start, the sounds would stay off for another reason and the check
    // would prove nothing.
    sounds.sound_object_count = 1;
    // This word makes it a race without a screen, which keeps both the loading picture and the
    // sounds away.
    race::blocks_store::borrow_blocks_store_mut(session)->set_u32(
        race::blocks_store::word_at(race::blocks_store::no_screen_word), 1);
    ASSERT_TRUE(race::init_everything(context).ok());
    EXPECT_EQ(pictures, 0u);
    EXPECT_EQ(sounds.objects[0].read()->active, 0) << "the sounds stay off";
    EXPECT_EQ(record_at_start, (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(session.race.start_record[0], 0);
    // Each round: the cars' steps, their frame and sharing with the settling word 1, then the
    // shapes and effects with it 0.
    std::vector<std::uint32_t> words;
    std::string rounds;
    for (std::uint32_t n = 0; n < race::settling_rounds; ++n) {
        // Each round adds 1 for the frame and 0 for the effects, so fifty rounds make a list of
        // one hundred words.
        words.insert(words.end(), {1u, 0u});
        rounds += "rfe";
    }
    EXPECT_EQ(settling_seen, words);
    EXPECT_EQ(round_order, rounds);
    EXPECT_EQ(session.race.settling, 0u);
    EXPECT_EQ(session.race.view.read()->u32(vc::view_switch), 0u);
    EXPECT_EQ(session.race.settings.read()->u32(rs::word_1480), 0xFFFFFFFFu);
    EXPECT_EQ(session.race.settings.read()->u32(rs::word_1512), 0u);
    EXPECT_EQ(session.race.settings.read()->u32(rs::word_1980), 0u);
    EXPECT_EQ(race::owner_course::course::read(session)->u32(race::course_cell::mud_random), 0x5EED1234u)
        << "the mud's generator starts from the game's random word";
    // Read after the start, so a start time taken from the same clock cannot be later than this.
    const std::uint32_t now = system::milliseconds(owners->system->clock);
    for (std::uint32_t t : session.race.start_times) {
        EXPECT_NE(t, 0u);
        EXPECT_LE(t, now);
    }

    // The only change before the second start, so the picture and the active sound object are due
    // to this word.
    race::blocks_store::borrow_blocks_store_mut(session)->set_u32(
        race::blocks_store::word_at(race::blocks_store::no_screen_word), 0);
    ASSERT_TRUE(race::init_everything(context).ok());
    EXPECT_EQ(pictures, 1u);
    EXPECT_EQ(sounds.objects[0].read()->active, 1);
}

// The owners' own course and object tidies empty the lists and put their words at rest. A second
// tidy, with a block still in a list, has to stop halfway.
TEST_F(Launch, TheTidyGivesTheCourseListsBackAndLeavesTheirWords) {
    Session& session = *owners->session;
    const race::LaunchOps own = drive::launch_ops(*owners);
    context.ops.dealloc_course_2 = own.dealloc_course_2;
    context.ops.dealloc_course = own.dealloc_course;
    context.ops.tidy_objects = own.tidy_objects;
    // Gives each list a counted size and no block: the state in which it can be given back.
    memory::count_into(session.course_lists[0], 0x1000);
    memory::count_into(session.course_lists[1], 0x2000);
    // Values other than 0, so that the tidy's writes can be seen.
    session.tidy_words.write()->course_2_word = 9;
    session.tidy_words.write()->object_byte = 9;
    // The race level is kept in the Session and in the scene, and the tidy has to clear both.
    session.level.write()->race_level = 1;
    owners->scene->race_level = 1;
    owners->audio->trace_switch.store(1);
    // A running count, so only the difference is checked.
    const std::uint64_t tidies = session.course_tidies.load();
    ASSERT_TRUE(race::tidy_everything(context, false).ok());
    for (memory::MemoryList& list : session.course_lists) {
        EXPECT_EQ(list.read()->size, 0u);
        EXPECT_FALSE(list.read()->block.has_value());
    }
    {
        const auto words = session.tidy_words.read();
        EXPECT_EQ(words->course_2_word, 0u);
        EXPECT_EQ(words->course_markers, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
        EXPECT_EQ(words->object_markers, (std::array<std::int32_t, 2>{-1, -1}));
        EXPECT_EQ(words->object_byte, 0u);
    }
    // One tidy raises the count by two, with both course operations in place.
    EXPECT_EQ(session.course_tidies.load(), tidies + 2);
    EXPECT_EQ(session.level.read()->race_level, 0u);
    EXPECT_EQ(owners->scene->race_level, 0u);
    EXPECT_EQ(owners->audio->trace_switch.load(), 0u);

    // A course list still holding a block ends a normal tidy there: the objects keep their words.
    session.course_lists[0].write()->block = memory::Block(4, 0);
    session.level.write()->race_level = 1;
    const Status held = race::tidy_everything(context, false);
    ASSERT_FALSE(held.ok());
    EXPECT_EQ(held.error().text, memory::holding_a_block);
    // Still 1, because the objects' tidy that would clear it comes after the course lists.
    EXPECT_EQ(session.level.read()->race_level, 1u);
    // The one call is from the first tidy; the second ended before it reached the sounds.
    EXPECT_EQ(calls_of("stop_sounds"), 1u);
}

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

// Runs the real settling step of the cars with counters around it. Shown cars come first in each
// round, and the drive and the physics are for racing cars only.
TEST_F(Launch, EachSettlingRoundShowsTheCarsThenDrivesAndStepsEachRacingCar) {
    Session& session = *owners->session;
    auto owned = drive::owned_race(*owners, [] {});
    // The owners' operations are kept whole, and the copy made from them below has some replaced,
    // so clearing the drive requests stays the real one.
    const race::SingleCarOps own = drive::settling_car_ops(owned->context);
    ASSERT_TRUE(own.clear_drive_requests && own.shown_cars && own.drive_computer_car && own.computer_car_control &&
                own.step_physics && own.animate_lit_faces && own.fill_start_tables);
    std::map<std::string, std::uint32_t> counts;
    std::vector<std::string> order;
    // Wraps an operation so that its name is counted and put in order before the real one runs;
    // with nullptr there is nothing behind it and the call succeeds.
    auto through = [&](std::string name, std::function<Status()> real) {
        return [&, name, real] {
            ++counts[name];
            order.push_back(name);
            return real ? real() : ok();
        };
    };
    // A reference into the race's context: the real clearing and the replaced drive work on the
    // same record.
    drive::InputRecord& record = owned->context.input;
    std::uint32_t requests_left = 0;
    race::SingleCarOps counted = own;
    counted.shown_cars = through("shown", own.shown_cars);
    counted.animate_lit_faces = through("lit", own.animate_lit_faces);
    counted.fill_start_tables = through("start", own.fill_start_tables);
    // The course the computer drives on and the cars step on is not loaded here: those three are
    // counted, the drive record read and filled again for the next car.
    counted.drive_computer_car = [&] {
        // Adds 1 whenever a request is still set when the drive begins, so the total stays 0 only
        // if the record was cleared before each drive.
        requests_left += record.a != 0 || record.keys != 0 || record.b != 0 || record.c != 0;
        // Filled again after the look, so that the next round's clearing has something to do. The
        // controls are passed on unchanged.
        record = {1, 2, 3, 4, record.controls};
        return through("drive", nullptr)();
    };
    counted.computer_car_control = through("control", nullptr);
    counted.step_physics = through("step", nullptr);
    // The settling operation calls the cars' step with the counting table, which must therefore
    // live until the start is over.
    context.ops.settling_round = [&] { return race::single_car_init(session, counted); };
    race::owner_shared::race_view::write(session)->set_u32(race::view_cell::car_count, 2);
    // Car 0 races; car 1 is fetched but neither driven nor stepped.
    {
        auto cars = session::car_blocks_mut(session);
        cars->set_u8(3394, 1);
        // The second car's block follows one car size after the first, with the racing byte at the
        // same offset.
        cars->set_u8(blocks::car_size + 3394, 0);
    }
    record = {1, 2, 3, 4, record.controls};
    const Status started = race::init_everything(context);
    ASSERT_TRUE(started.ok()) << debug_form(started.error());
    // Fifty of each, not one hundred: the second car adds nothing to any of these counts.
    for (const char* name : {"shown", "drive", "control", "step", "lit", "start"})
        EXPECT_EQ(counts[name], race::settling_rounds) << name;
    EXPECT_EQ(requests_left, 0u);
    const std::vector<std::string> round{"shown", "drive", "control", "step", "lit", "start"};
    // Checked first because the next line reads six entries, which a shorter list would not have.
    ASSERT_GE(order.size(), round.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 6), round);
}

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

// The race sound load reads the car kinds the shown cars' step kept in the Session: in a race
// whose cars share one set and whose sound tables were given its cars, each shown car's engine
// layers are sent at the base of its place in the list (0 for the first, 1 for the second).
TEST_F(Launch, TheShownCarsKindsReachTheSoundLoadOfASharedSetRace) {
    // Goes from the shown cars' step through the Session to the sound commands, using the real
    // operations at each stage.
    Session& session = *owners->session;
    owners->system->window.quit.store(1);  // no audio thread here: its waits end after one slice
    // Two different kinds, so that their order in the list and their sound sets can be told apart.
    constexpr std::uint32_t first_kind = 4, second_kind = 9;
    {
        auto view = race::owner_shared::race_view::write(session);
        view->set_u32(race::view_cell::car_count, 2);
        view->set_u32(race::view_cell::players, 2);
    }
    {
        auto cars = session::car_blocks_mut(session);
        cars->set_u32(drive::car::car_kind, first_kind);
        cars->set_u32(blocks::car_size + drive::car::car_kind, second_kind);
    }
    EXPECT_FALSE(session.shown_car_kinds.read().has_value()) << "none before a race's views decided them";
    auto owned = drive::owned_race(*owners, [] {});
    // Called directly, without a race start, because its only effect needed here is the list of
    // kinds it keeps.
    const Status shown = drive::settling_car_ops(owned->context).shown_cars();
    ASSERT_TRUE(shown.ok()) << shown.error().text;
    ASSERT_EQ(session.shown_car_kinds.read(), (std::vector<std::uint32_t>{first_kind, second_kind}));

    race::RaceSounds& sounds = *owners->sounds->race_sounds;
    race::SoundSetUp set_up;
    set_up.players = 2;
    // The set-up holds only a span over this vector, so the vector has to outlive the call to
    // `sound_tables`.
    const std::vector<std::uint32_t> list{0, 1};
    set_up.car_list = std::span(list);
    ASSERT_TRUE(race::sound_tables(sounds, set_up, owners->system->angle, sound::audio_calls(*owners)).ok());
    sounds.sound_set_shared = 1;  // the event flow's: every car shares the one set
    (void)test::taken_commands(*owners->audio);
    // The audio queue was emptied just before, so what is taken from it next comes from this load
    // alone.
    const Status loaded = drive::launch_ops(*owners).set_up_race_sounds();
    ASSERT_TRUE(loaded.ok()) << loaded.error().text;
    std::vector<std::uint32_t> singles;
    // Keeps only sound sets sent as a list of one sample; other commands of the load do not matter
    // here.
    for (const audio::AudioCommand& c : test::taken_commands(*owners->audio))
        if (c.u32(0) == static_cast<std::uint32_t>(audio::CommandKind::SoundSet) &&
            c.u8(audio::set_fields::list_kind) == static_cast<std::uint8_t>(audio::ListKind::OneSample))
            singles.push_back(c.u32(audio::set_fields::number));
    // A car kind is first turned into the number of its set, and that set's entries 0, 10 and 20
    // are the ones sent.
    const auto& a = sounds.car_sound_sets[sounds.kind_to_set[first_kind]];
    const auto& b = sounds.car_sound_sets[sounds.kind_to_set[second_kind]];
    // The first car's three numbers go out as they are and the second car's each raised by 1, its
    // place in the list.
    EXPECT_EQ(singles, (std::vector<std::uint32_t>{a[0], a[10], a[20], b[0] + 1, b[10] + 1, b[20] + 1}));
}

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

// The program's own table: every operation a race from the menu takes into its start, its race
// and its tidy is set (an empty one would pass silently as done). The replay's operations join
// when the replay recording lands.
TEST_F(Launch, TheProgramsOwnTableLeavesNoStepOfTheRaceUnset) {
    const race::LaunchOps own = drive::launch_ops(*owners);
    using Ops = race::LaunchOps;
    // Each operation is paired with its name, because a member pointer alone could not say in a
    // failure which one is empty.
    const std::pair<const char*, race::Op Ops::*> steps[] = {
        {"stop_music", &Ops::stop_music},
        {"set_race_screen_mode", &Ops::set_race_screen_mode},
        {"show_loading_picture", &Ops::show_loading_picture},
        {"set_up_race_sound_objects", &Ops::set_up_race_sound_objects},
        {"set_up_race_sounds", &Ops::set_up_race_sounds},
        {"set_menu_screen_mode", &Ops::set_menu_screen_mode},
        {"clear_race_sound_objects", &Ops::clear_race_sound_objects},
        {"apply_settings", &Ops::apply_settings},
        {"set_up_engine", &Ops::set_up_engine},
        {"set_up_front_end_scene", &Ops::set_up_front_end_scene},
        {"take_key", &Ops::take_key},
        {"play_tune_3", &Ops::play_tune_3},
        {"release_lists", &Ops::release_lists},
        {"release_textures", &Ops::release_textures},
        {"race_loop", &Ops::race_loop},
        {"start_sounds", &Ops::start_sounds},
        {"load_level", &Ops::load_level},
        {"set_best_line", &Ops::set_best_line},
        {"copy_course_faces", &Ops::copy_course_faces},
        {"init_game_mode", &Ops::init_game_mode},
        {"init_message_system", &Ops::init_message_system},
        {"reset_timers", &Ops::reset_timers},
        {"reset_damage_messages", &Ops::reset_damage_messages},
        {"settling_round", &Ops::settling_round},
        {"settling_frame", &Ops::settling_frame},
        {"settling_effects", &Ops::settling_effects},
        {"tidy_mud", &Ops::tidy_mud},
        {"tidy_render3d", &Ops::tidy_render3d},
        {"tidy_world3d", &Ops::tidy_world3d},
        {"unload_game_fonts", &Ops::unload_game_fonts},
        {"unload_game_map", &Ops::unload_game_map},
        {"close_textures", &Ops::close_textures},
        {"dealloc_course_2", &Ops::dealloc_course_2},
        {"dealloc_course", &Ops::dealloc_course},
        {"tidy_objects", &Ops::tidy_objects},
        {"stop_sounds", &Ops::stop_sounds},
    };
    // Goes on after an empty one, so a single run names every operation that is not set.
    for (const auto& [name, op] : steps) EXPECT_TRUE(own.*op) << name;
    // These four take arguments or return something other than a Status, so they do not fit the
    // table's type and are checked by themselves.
    EXPECT_TRUE(own.start_car && own.best_line_count && own.start_music && own.report_recovery);
}

}  // namespace
}  // namespace zelk
