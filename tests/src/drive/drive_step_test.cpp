#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <vector>

#include "drive/drive_step.hpp"
#include "drive/recording_step.hpp"
#include "files/paths/directories.hpp"
#include "race/replay/open_slot.hpp"
#include "race/replay/recording.hpp"
#include "race/replay/replay_steps.hpp"
#include "race/set_up/current_car.hpp"
#include "zelk/test/panic_text.hpp"
#include "zelk/test/temp_dir.hpp"
#include "drive/replay_tape.hpp"
#include "race/set_up/arcade_grid.hpp"
#include "race/set_up/race_words.hpp"
#include "race_fixture.hpp"
#include "zelk/test/program_lines.hpp"
#include "zelk/test/race_cars.hpp"
#include "zelk/base/memory/level_writers.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk {
namespace {

namespace car = drive::car;
using drive::replay_check;

TEST(DriveStep, RefusesACarCountOutsideOneToEight) {
    for (auto step : {&replay_check, &drive::step_replay_frame}) {
        for (std::uint32_t count : {0u, 9u}) {
            test::RaceFixture race;
            race::owner_shared::car_count.set(race.session(), count);
            const auto before = test::car_block_hash(race.session(), 0);
            const Status refused = step(race.context);
            ASSERT_FALSE(refused.ok());
            EXPECT_EQ(refused.error().text, "a cars' count of 0 or past 8");
            EXPECT_EQ(test::car_block_hash(race.session(), 0), before);
        }
    }
}

// The viewer's step of every car: each car steps once, the play-back clock stays where it is.
TEST(DriveStep, TheReplayFrameStepStepsEveryCarOutsideTheReplaysClock) {
    test::RaceFixture race;
    const StagingClock before = race.session().replay_staging.lock()->playback;
    ASSERT_TRUE(drive::step_replay_frame(race.context).ok());
    EXPECT_EQ(race.car_i32(0, car::step_clock), 1);
    EXPECT_EQ(race.car_i32(1, car::step_clock), 1);
    EXPECT_EQ(race.session().replay_staging.lock()->playback, before);
}

TEST(DriveStep, ACarWithoutDriverOnlyCountsItsSteps) {
    test::RaceFixture race;
    race.set_car_u8(1, car::driver_kind, 0);
    std::vector<std::uint32_t> stepped;
    race.hooks.car_physics_step = [&](drive::RaceContext& context) {
        stepped.push_back(race::blocks_store::blocks_store_ref(context.session)
                              ->u32(race::blocks_store::word_at(race::blocks_store::current_car_word)));
        return ok();
    };
    ASSERT_TRUE(replay_check(race.context).ok());
    ASSERT_TRUE(replay_check(race.context).ok());
    EXPECT_EQ(stepped, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(race.car_i32(1, car::step_clock), 2);
    EXPECT_EQ(race.car_i32(1, car::run_ticks), 2);
}

TEST(DriveStep, CountdownSamplesEverySecondOfTheStart) {
    test::RaceFixture race(1);
    std::vector<std::int32_t> samples;
    race.hooks.countdown_sound = [&](drive::RaceContext&, std::int32_t sample) {
        samples.push_back(sample);
        return ok();
    };
    race.set_car_i32(0, car::run_ticks, 299);
    for (int step = 0; step < 650; ++step) ASSERT_TRUE(replay_check(race.context).ok());
    EXPECT_EQ(samples, (std::vector<std::int32_t>{245, 243, 241, 239, 237, 247}));
    EXPECT_EQ(race.race.countdown_on[0], 0);  // the countdown is over at 600 ticks past 300
    EXPECT_EQ(race.race.countdown_digit[0], 6u);

    samples.clear();
    race.set_car_i32(0, car::run_ticks, 299);
    race.set_car_i32(0, car::false_start_count, 1);
    ASSERT_TRUE(replay_check(race.context).ok());
    EXPECT_TRUE(samples.empty());
}

TEST(DriveStep, CarLinksRestartWhenTheStepClockJumps) {
    test::RaceFixture race;
    // Words the restart marks: cars 0 and 1's link words, the skid block's first entry and its
    // next-skid word.
    auto marks = [&] {
        std::vector<std::int32_t> words;
        for (std::uint32_t c = 0; c < 2; ++c)
            for (std::size_t k = 0; k < 4; ++k) words.push_back(race.car_i32(c, session::car_link_words + 4 * k));
        auto skids = session::read(race.session().skid_block);
        words.push_back(skids->i32(0));
        words.push_back(skids->i32(blocks::skid_next));
        return words;
    };
    auto set_marks = [&](std::int32_t value) {
        for (std::uint32_t c = 0; c < 2; ++c)
            for (std::size_t k = 0; k < 4; ++k) race.set_car_i32(c, session::car_link_words + 4 * k, value);
        auto skids = session::write(race.session().skid_block);
        skids->set_i32(0, value);
        skids->set_i32(blocks::skid_next, value);
    };
    const std::vector<std::int32_t> restarted{-1, -1, -1, -1, -1, -1, -1, -1, -1, 0};
    race.set_car_i32(0, car::step_clock, 700);
    race.set_car_i32(0, car::last_step_clock, 500);
    set_marks(5);
    ASSERT_TRUE(replay_check(race.context).ok());
    EXPECT_EQ(marks(), restarted);
    set_marks(5);
    ASSERT_TRUE(replay_check(race.context).ok());  // 701 after 700
    EXPECT_EQ(marks(), std::vector<std::int32_t>(10, 5));
}

// The arcade's start grid steps once in every drive step: its gap smoothing moves the shown
// gaps one step toward their targets per run, so three steps leave them three steps on.
TEST(DriveStep, TheArcadeGridStepsOncePerStep) {
    namespace cf = race::car_field;
    namespace su = race::words::setup;
    test::RaceFixture race(3);
    test::set_race_variables(race.session(), {.game_mode = 2, .cars = 3, .checkpoints = 400});
    {
        auto setup = race.session().race.setup.write();
        setup->set_u32(su::start_count, 10);
        setup->set_u32(su::start_position, 10);
        setup->set_u32(su::best_position, 8);  // the player is at the field's end: no car moves
        for (std::uint32_t i = 0; i < 90; ++i) setup->set_u32(su::car_types + 4 * i, 1 + i % 2);
    }
    // The first two cars are placed: kept cars 1 and 2 ahead, one car of the field behind.
    race.set_car_u8(0, cf::grid_set, 1);
    race.set_car_i32(0, cf::kept_cars, 1);
    race.set_car_i32(0, cf::kept_cars + 4, 2);
    race.set_car_i32(0, cf::cars_behind, 1);
    race.set_car_i32(0, cf::progress, 100);
    race.set_car_i32(1, cf::progress, 110);
    race.set_car_i32(2, cf::progress, 105);
    race.set_car_i32(0, cf::smooth_ahead, 1500);
    race.set_car_i32(0, cf::smooth_behind, 25000);
    std::int32_t ahead = 1500, behind = 25000;
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(replay_check(race.context).ok());
        behind = race::smooth_gap(behind, 78);  // the gap behind made from the gap ahead, 84 - 6
        ahead = race::smooth_gap(ahead, 6);
        EXPECT_EQ(race.car_i32(0, cf::smooth_ahead), ahead) << step;
        EXPECT_EQ(race.car_i32(0, cf::smooth_behind), behind) << step;
    }
    EXPECT_EQ(race.car_i32(0, cf::grid_position), 9);

    // A start table naming a ninth car fails the step.
    race.session().race.setup.write()->set_u32(su::car_types, 8);
    const Status refused = replay_check(race.context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, race::start_car_past_eight);
}

// The current car's block after its step: its place must name a car block; an empty place is an
// error, a handle that names no block stops the race.
TEST(DriveStep, TheCurrentCarsPlaceMustNameItsBlock) {
    using namespace race::blocks_store;
    test::RaceFixture race;
    borrow_blocks_store_mut(race.session())->set_u32(word_at(current_car_word), 9);  // taken mod 8: car 1
    ASSERT_TRUE(race::current_car_block(race.session()).ok());
    borrow_blocks_store_mut(race.session())->set_u32(word_at(car_places_word + 1), 0);
    const Status empty = race::current_car_block(race.session());
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().text, "the current car's block is null");
    borrow_blocks_store_mut(race.session())->set_u32(word_at(car_places_word + 1), 0xCB000009u);
    EXPECT_EQ(test::panic_text([&] { (void)race::current_car_block(race.session()); }),
              "race::blocks_store::block_of: refused: BadInput(\"a car block's handle that names none\")");
}

TEST(Tape, PackingKeepsNineBitsAndTheSteeringSign) {
    drive::InputRecord input;
    input.a = 0x3FF;
    input.b = -1;
    input.c = 0;
    input.keys = 0x4040;
    const TapeEntry entry{input.keys, drive::pack_tape_word(input)};
    drive::InputRecord back;
    drive::unpack_tape_entry(entry, back);
    EXPECT_EQ(back.a, 0x1FF);
    EXPECT_EQ(back.c, 1);  // the throttle's high bit lands in the brake's low bit
    EXPECT_EQ(back.b, -1);
    EXPECT_EQ(back.keys, 0x4040u);
}

// Inputs that change every step: car 0's throttle climbs past 0x3FF, car 1 steers left.
void scripted_inputs(test::RaceFixture& race, int& calls) {
    race.hooks.read_player_input = [&calls](drive::RaceContext& context) {
        const int step = calls / 2;
        auto& input = context.input;
        if (calls++ % 2 == 0) {
            input.a = std::min(step * 8, 0x3FF);
            input.b = 0;
        } else {
            input.a = 100;
            input.b = -1;
        }
        input.c = step % 3;
        return ok();
    };
}

// A folder of its own for the races' replay file, the game folder while it lives.
class TapeFolder {
  public:
    TapeFolder() : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir_.path());
        install::reset_directories();
        std::filesystem::create_directories(dir_.path() / "savedata" / "replay");
    }
    ~TapeFolder() { std::filesystem::current_path(before_); }

  private:
    test::TempDir dir_;
    std::filesystem::path before_;
};

// The race of two players records into the recording file from its first step; with a network
// car it is a three-car network race whose car 2 is the computer's.
void record_into(test::RaceFixture& race, race::replay_v2::ReplayCell& cell, bool network_car = false) {
    race::replay::HeaderKind kind;
    kind.players = 2;
    kind.cars = network_car ? 3 : 2;
    race::replay::replay_header_kind(cell, kind);
    race::replay::RecordingStart start;
    start.player_names = {"Ann", "Bo"};
    start.cars = static_cast<std::uint32_t>(kind.cars);
    start.networked = network_car;
    if (network_car) start.network_names = start.player_names;
    start.free_space = [] { return std::optional<std::uint64_t>(race::replay::least_free_space); };
    start.recording_path = race::replay::recording_path(race.session());
    ASSERT_TRUE(race::replay::save_replay(cell, start).ok());
    race.context.replay_cell = &cell;
    drive::take_replay_cars(race.race, cell);
}

// The race plays the recording file back.
void play_from(test::RaceFixture& race, race::replay_v2::ReplayCell& cell) {
    const auto opened = files::io::copy_replay(race.session(), cell, 222);
    ASSERT_TRUE(opened.ok() && *opened == race::replay::SlotOutcome::Opened);
    race.context.replay_cell = &cell;
    drive::take_replay_cars(race.race, cell);
}

std::vector<std::uint64_t> drive_steps(test::RaceFixture& race, int steps) {
    std::vector<std::uint64_t> hashes;
    for (int i = 0; i < steps; ++i) {
        EXPECT_TRUE(replay_check(race.context).ok());
        hashes.push_back(test::car_block_hash(race.session(), 0) ^ test::car_block_hash(race.session(), 1) << 1);
    }
    return hashes;
}

// A two-player race of scripted inputs recorded for 300 steps into the recording file, its cars'
// hashes after each step.
std::vector<std::uint64_t> record_scripted_race(race::replay_v2::ReplayCell& cell) {
    test::RaceFixture recording;
    race::owner_shared::player_count.set(recording.session(), 2);
    recording.set_replay_mode(1);
    record_into(recording, cell);
    int calls = 0;
    scripted_inputs(recording, calls);
    const auto recorded = drive_steps(recording, 300);
    EXPECT_TRUE(race::replay::finish_recording(cell, 0).ok());
    return recorded;
}

// A two-player race set to play the recording file back.
void play_recording_in(test::RaceFixture& playback, race::replay_v2::ReplayCell& cell) {
    race::owner_shared::player_count.set(playback.session(), 2);
    // The recording drove with camera mode 0; the play-back's cameras are the viewer's (its
    // first camera the chase), which the whole car blocks compared here would hold apart. The
    // recorded states themselves are the replay check's.
    playback.race.replay_cameras.work.wishes.fill(0);
    playback.set_replay_mode(2);
    play_from(playback, cell);
}

TEST(Tape, APlayBackDrivesTheRecordedRace) {
    TapeFolder folder;
    race::replay_v2::ReplayCell recorded_cell, played_cell;
    const auto recorded = record_scripted_race(recorded_cell);
    ASSERT_EQ(recorded_cell.tail_head[2], 3u);

    test::ProgramLines lines;
    auto& counters = drive::replay_check_counters();
    const std::uint32_t compared = counters.compared.load();
    const std::uint32_t same = counters.same.load();

    test::RaceFixture playback;
    play_recording_in(playback, played_cell);
    playback.hooks.read_player_input = [](drive::RaceContext& context) {
        context.input.a = 511;  // what the device says is overridden by the tape
        return ok();
    };
    const auto played = drive_steps(playback, 300);
    EXPECT_EQ(played, recorded);
    EXPECT_EQ(counters.compared.load() - compared, 3u);
    EXPECT_EQ(counters.same.load() - same, 3u);
    for (const auto& line : lines.lines()) EXPECT_EQ(line.find("ours"), std::string::npos) << line;
    race::replay::close_replay(playback.session(), played_cell);
}

// A play-back moved to a step inside a block stands where the recording stood at that step and
// plays on from there as it was recorded.
TEST(Tape, ASeekInsideABlockStepsTheCarsToTheRecordedStep) {
    TapeFolder folder;
    race::replay_v2::ReplayCell recorded_cell, played_cell;
    const auto recorded = record_scripted_race(recorded_cell);
    ASSERT_EQ(recorded.size(), 300u);

    test::RaceFixture playback;
    play_recording_in(playback, played_cell);
    ASSERT_TRUE(drive::seek_in_block(playback.context, 1, 50).ok());
    EXPECT_EQ(playback.session().replay_staging.lock()->playback, (StagingClock{1, 50}));
    EXPECT_EQ(playback.car_i32(0, car::step_clock), 150);
    const auto played = drive_steps(playback, 150);
    EXPECT_EQ(played, std::vector<std::uint64_t>(recorded.begin() + 150, recorded.end()));
    race::replay::close_replay(playback.session(), played_cell);
}

// A three-car race whose car 2 is driven over the network (the cars list's kind 10): only its
// recorded states can move it in a play-back, since no tape carries its controls.
TEST(Tape, APlayBackPutsTheNetworkCarsRecordedStatesBackStepByStep) {
    TapeFolder folder;
    race::replay_v2::ReplayCell recorded_cell, played_cell;
    const auto car_2_position = [](test::RaceFixture& race) { return race.car_i32(2, car::position); };
    std::vector<std::int32_t> recorded;
    {
        test::RaceFixture recording(3);
        race::owner_shared::player_count.set(recording.session(), 2);
        recording.set_replay_mode(1);
        record_into(recording, recorded_cell, true);
        ASSERT_EQ(race::replay_v2::flagged_car_bits(recorded_cell.notes.cars) & 4, 4);
        int step = 0;
        recording.hooks.read_player_input = [&step](drive::RaceContext& context) {
            const std::uint32_t current = race::blocks_store::blocks_store_ref(context.session)
                                              ->u32(race::blocks_store::word_at(race::blocks_store::current_car_word));
            context.input.a = current == 2 ? (step++ % 7) * 40 : 0;
            return ok();
        };
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(replay_check(recording.context).ok());
            recorded.push_back(car_2_position(recording));
        }
        ASSERT_TRUE(race::replay::finish_recording(recorded_cell, 0).ok());
    }
    ASSERT_EQ(recorded_cell.tail_head[2], 2u) << "two blocks";
    ASSERT_NE(recorded[120], recorded[150]) << "car 2 moves in the recording";

    test::RaceFixture playback(3);
    play_recording_in(playback, played_cell);
    ASSERT_EQ(played_cell.state_area, 1);
    std::vector<std::int32_t> played;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(replay_check(playback.context).ok());
        played.push_back(car_2_position(playback));
    }
    EXPECT_EQ(played, recorded);
    race::replay::close_replay(playback.session(), played_cell);
}

TEST(Tape, AChangedWordIsLoggedWithItsPlace) {
    TapeFolder folder;
    race::replay_v2::ReplayCell recorded_cell, played_cell;
    test::RaceFixture recording;
    race::owner_shared::player_count.set(recording.session(), 2);
    recording.set_replay_mode(1);
    record_into(recording, recorded_cell);
    int calls = 0;
    scripted_inputs(recording, calls);
    (void)drive_steps(recording, 200);
    ASSERT_TRUE(race::replay::finish_recording(recorded_cell, 0).ok());

    test::RaceFixture playback;
    race::owner_shared::player_count.set(playback.session(), 2);
    playback.set_replay_mode(2);
    play_from(playback, played_cell);
    (void)drive_steps(playback, 100);
    playback.set_car_i32(1, 64, 0x3F800000);  // the steering sensitivity: record word +0x3c
    test::ProgramLines lines;
    const bool room = drive::replay_check_counters().lines.load() < drive::mismatch_line_room;
    (void)drive_steps(playback, 1);
    const auto all = lines.lines();
    ASSERT_FALSE(all.empty());
    if (room) {
        EXPECT_EQ(all.front(), "replay check: clock 100: car 1 +0x3c: ours 3f800000 (1), recorded 00000000 (0)");
    }
    race::replay::close_replay(playback.session(), played_cell);
}

// Play-back controls: cars 0 and 1 from the frame area's tape always, cars 2 and 3 only when the
// replay carries the extension (version 0x00050401), cars 4 to 7 only with the state area.
TEST(Tape, APlayBacksCarsTakeTheTapesTheirReplayCarries) {
    test::RaceFixture race(8);
    race::replay_v2::ReplayCell cell;
    race.context.replay_cell = &cell;
    {
        auto staging = race.session().replay_staging.lock();
        staging->step_clock.hundredth = 12;
        staging->tape_01[12] = {TapeEntry{1, 0x10}, TapeEntry{2, 0x20}};
        staging->tape_23[12] = {TapeEntry{3, 0x30}, TapeEntry{4, 0x40}};
        staging->side.tape[12] = {TapeEntry{5, 0}, TapeEntry{6, 0}, TapeEntry{7, 0}, TapeEntry{8, 0}};
    }
    struct Case {
        std::uint8_t extension, state_area;
        std::array<std::uint32_t, 8> keys;  // 99: left as it was
    };
    const Case cases[] = {
        {1, 0, {1, 2, 3, 4, 99, 99, 99, 99}},
        {0, 0, {1, 2, 99, 99, 99, 99, 99, 99}},
        {1, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& one : cases) {
        cell.extension = one.extension;
        cell.state_area = one.state_area;
        for (std::uint32_t car = 0; car < 8; ++car) {
            race.input.keys = 99;
            ASSERT_TRUE(drive::controls_from_tape(race.context, car).ok());
            EXPECT_EQ(race.input.keys, one.keys[car]) << int(one.extension) << int(one.state_area) << " car " << car;
        }
    }
    race.session().replay_staging.lock()->step_clock.hundredth = 100;
    const Status past = drive::controls_from_tape(race.context, 0);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "a tape entry past the frame's tenths");
}

// The replay check log: at step 1 and each thousandth, each of the first four cars' hash,
// speed, gear and steering words and the way it faces, in zelk.log.
TEST(Tape, TheReplayCheckLogNamesEachCarAtItsClocks) {
    test::RaceFixture race(5);
    race.set_replay_mode(1);
    race.set_car_i32(1, car::steering_input, -300);
    // Car 1 faces along x and half as far along z (its forward axis turned round, as the
    // orientation keeps it, in its x word).
    race.set_car_i32(1, car::orientation + 8, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(-1.0f)));
    race.set_car_i32(1, car::orientation + 40, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(0.5f)));
    test::ProgramLines lines;
    for (const std::int32_t clock : {1, 2, 999, 1000, 2000}) {
        race.set_car_i32(0, car::step_clock, clock);
        drive::replay_check_log(race.context);
    }
    race.set_replay_mode(0);
    drive::replay_check_log(race.context);
    const auto all = lines.lines();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[0].starts_with("replay check: recording, clock 1: car 0 ")) << all[0];
    EXPECT_TRUE(all[1].starts_with("replay check: recording, clock 1000: car 0 ")) << all[1];
    EXPECT_EQ(std::count(all[0].begin(), all[0].end(), ';'), 4) << "the first four cars";
    EXPECT_NE(all[0].find(" gear "), std::string::npos);
    EXPECT_NE(all[0].find(" steering -300 facing 3f800000 3f000000; car 2 "), std::string::npos) << "car 1's";
    EXPECT_NE(all[1].find(" car 3 "), std::string::npos);
    EXPECT_EQ(all[1].find(" car 4 "), std::string::npos);
}

TEST(Tape, TheStagingRecordsHashIsFnv1a) {
    EXPECT_EQ(drive::staging_record_hash({}), 0x811C9DC5u);
    const std::uint8_t a[] = {'a'};
    EXPECT_EQ(drive::staging_record_hash(a), 0xE40C292Cu);
}

TEST(Tape, CheckPassesOverUncomparedWordsAndStopsLoggingAtForty) {
    std::vector<std::uint32_t> recorded(starting_state_words, 0);
    auto live = recorded;
    for (std::size_t word : {0, 1, 39, 136, 143}) live[word] = live[417 + word] = 5;
    drive::ReplayCheckCounters counters;
    test::ProgramLines lines;
    EXPECT_EQ(drive::compare_starting_state(live, recorded, 7, counters).value(), 0u);
    EXPECT_TRUE(lines.lines().empty());

    for (std::size_t word = 2000; word < 2050; ++word) live[word] = 1;
    EXPECT_EQ(drive::compare_starting_state(live, recorded, 7, counters).value(), 50u);
    EXPECT_EQ(lines.lines().size(), 40u);
    EXPECT_EQ(lines.lines().front().rfind("replay check: clock 7: race record +0x", 0), 0u);

    live.resize(100);
    const auto refused = drive::compare_starting_state(live, recorded, 7, counters);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a dword past the replay's starting state");
}

// A network car's play-back is fed its moving state step by step: of such a car only what the
// replay keeps of it step by step is compared (its position at record byte 308 among them, not
// its car-frame up speed at 328 nor its wear at 696); every other car is compared whole, but for
// the plate drawn over it (word 404), which the frame's drawing writes.
TEST(Tape, ANetworkCarIsComparedInTheWordsTheReplayKeepsOfItStepByStep) {
    struct Case {
        const char* what;
        std::size_t car, word;
        std::uint8_t fed;
        std::uint32_t apart;
    };
    const Case cases[] = {
        {"a fed car's position", 1, 308 / 4, 0b10, 1},     {"a fed car's up speed", 1, 328 / 4, 0b10, 0},
        {"a fed car's wear", 1, 696 / 4, 0b10, 0},          {"a taped car's up speed", 0, 328 / 4, 0b10, 1},
        {"an unfed car's up speed", 1, 328 / 4, 0b01, 1}, {"the plate drawn over a taped car", 0, 404, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> recorded(starting_state_words, 0);
        auto live = recorded;
        live[417 * c.car + c.word] = 9;
        drive::ReplayCheckCounters counters;
        test::ProgramLines lines;
        EXPECT_EQ(drive::compare_starting_state(live, recorded, 7, counters, c.fed).value(), c.apart) << c.what;
    }
}

TEST(Tape, OnlyThePlayersCarsAreTapedOutsideANetworkRace) {
    test::RaceFixture race(3);
    race::owner_shared::player_count.set(race.session(), 1);
    race.set_replay_mode(1);
    race.hooks.read_player_input = [](drive::RaceContext& context) {
        context.input.a = 5;
        return ok();
    };
    ASSERT_TRUE(replay_check(race.context).ok());
    auto staging = race.session().replay_staging.lock();
    EXPECT_EQ(staging->tape_01[0][0].packed, 5u << 4);
    EXPECT_EQ(staging->tape_01[0][1].packed, 0u);
}

}  // namespace
}  // namespace zelk
