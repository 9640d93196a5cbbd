// The replay viewer over a recorded synthetic race: the header decoded into the race, the seed it
// leaves, the frame ranges a play run takes, play runs over scripted steps, the viewer's entry and
// close, saving under a slot, and camera stepping with its runs.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <source_location>

#include "../install/game_log_folder.hpp"
#include "fatal/local_time.hpp"
#include "files/paths/directories.hpp"
#include "input/store.hpp"
#include "zelk/test/reports.hpp"
#include "race/launch/race_seed.hpp"
#include "race/replay/open_slot.hpp"
#include "race/replay/recording.hpp"
#include "race/viewer/edit_camera.hpp"
#include "race/viewer/header_decoding.hpp"
#include "race/viewer/play_runs.hpp"
#include "race/viewer/viewer_race.hpp"
#include "race/viewer/viewer_screen.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::race::viewer {
namespace {

namespace fs = std::filesystem;
namespace hd = replay_v2::header;

// Base fixture for the replay viewer. Each test gets its own owners, folder and log, and works on
// the one replay cell that the owners hold.
class Viewer : public test::GameLogFolder {
  protected:
    void SetUp() override {
        // The base goes first because the folder it prepares is used two lines on.
        GameLogFolder::SetUp();
        install::reset_directories();
        fs::create_directories(dir.path() / "savedata" / "replay");
        // A pinned clock keeps whatever reads the local time from depending on when the test runs;
        // TearDown hands back an empty function so the pin does not reach the next test.
        os::set_local_clock([] { return std::optional(os::LocalTime{2026, 3, 3, 14, 5, 0}); });
    }
    void TearDown() override {
        // A test may end with its replay still open, so the replay is closed here while the folder
        // is still in place.
        replay::close_replay(*owners->session, cell());
        os::set_local_clock({});
        GameLogFolder::TearDown();
    }
    replay_v2::ReplayCell& cell() { return *owners->saves->replay_cell; }

    // A one-player race of `seconds` seconds recorded into the recording file and opened again.
    void record_and_open(std::uint32_t seconds) {
        // The whole path of a replay is run: header kind, recording, one write a second, finish,
        // then opening it as the last race's replay. A failed ASSERT returns from this helper
        // only, and the calling test goes on.
        replay::RecordingStart start;
        start.player_names = {"Ann"};
        start.cars = 1;
        start.car_models = {3, 0, 0, 0, 0, 0, 0, 0};
        // The disk reports exactly the least free space, so the recording has to be accepted at
        // the limit and not only above it.
        start.free_space = [] { return std::optional<std::uint64_t>(replay::least_free_space); };
        start.recording_path = std::string(replay::recording_name);
        replay::HeaderKind kind;
        kind.track = 3;
        kind.players = 1;
        kind.cars = 1;
        kind.car_models = {3, 0, 0, 0};
        // The kind goes into the cell before save_replay, which starts the recording from that
        // same cell.
        replay::replay_header_kind(cell(), kind);
        ASSERT_TRUE(replay::save_replay(cell(), start).ok());
        ReplayStaging staging;
        replay::SecondInputs inputs;
        inputs.staging = &staging;
        inputs.local_players = 1;
        for (std::uint32_t s = 0; s < seconds; ++s) ASSERT_TRUE(replay::write_second(cell(), inputs).ok());
        ASSERT_TRUE(replay::finish_recording(cell(), 4321).ok());
        // Opening can fail in two ways, as an error or as an outcome other than Opened, and both
        // are checked.
        const auto opened = files::io::copy_replay(*owners->session, cell(), last_race_replay);
        ASSERT_TRUE(opened.ok()) << opened.error().text;
        ASSERT_EQ(*opened, replay::SlotOutcome::Opened);
    }

    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    // Declared after owners because its initialiser dereferences them, and members are built in
    // the order of their declaration.
    LaunchContext context{*owners, {}};
};

// Reads a 32-bit word at byte offset `at` of a car's block; the blocks lie end to end, so car 2's
// word 48 is at 2 * car_size + 48.
std::uint32_t car_word(Session& session, std::uint32_t car, std::size_t at) {
    return blocks_store::car_blocks_ref(session)->u32(car * blocks::car_size + at);
}

TEST_F(Viewer, TheHeaderGoesIntoTheRacesVariablesAndTheLog) {
    replay_v2::ReplayHeader& header = cell().header;
    // Nearly every word has a value of its own, so a word that lands in the wrong variable shows
    // up.
    const std::pair<std::size_t, std::int32_t> words[] = {
        {hd::arcade_random, 77}, {hd::arcade_start, 2},      {hd::arcade_cars, 3},     {hd::track, 5},
        {hd::game_mode, 1},      {hd::players, 2},           {hd::cars, 4},            {hd::car_models, 11},
        {hd::car_models + 4, 12}, {hd::car_models + 8, 13},  {hd::car_models + 12, 14}, {hd::game_over, -2},
        {hd::game_over + 4, 360}};
    for (auto [at, value] : words) header.set_i32(at, value);
    // The list names three cars while the header counts four. Cars 0 to 2 take 21, 22 and 23 from
    // the list over the header's 11, 12 and 13, and car 3 falls back to the header's 14.
    cell().notes.cars = {{"a", 21, 21}, {"b", 22, 6}, {"c", 23, 6}};
    Session& session = *owners->session;
    read_replay_header(session, cell());

    EXPECT_EQ(owner_shared::settings::read(session)->u32(settings_cell::track), 5u);
    EXPECT_EQ(owner_shared::settings::read(session)->u32(settings_cell::game_mode), 1u);
    EXPECT_EQ(owner_shared::player_count(session), 2u);
    EXPECT_EQ(owner_shared::car_count(session), 4u);
    EXPECT_EQ(session.race.arcade_seed, 77u);
    EXPECT_EQ(session.race.arcade_cars, 3u);
    const std::uint32_t models[] = {21, 22, 23, 14};  // the cars list's three, then car4
    for (std::uint32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(car_word(session, n, 48), models[n]) << n;
        EXPECT_EQ(owner_shared::settings::read(session)->u32(settings_cell::car_kind(n)), models[n]) << n;
    }
    // Word 8 is a state derived from the car's game-over word, and word 12 keeps that word itself:
    // -2 gives state 1, and 360 gives state 2.
    EXPECT_EQ(car_word(session, 0, 8), 1u) << "-2: retired";
    EXPECT_EQ(static_cast<std::int32_t>(car_word(session, 0, 12)), -2);
    EXPECT_EQ(car_word(session, 1, 8), 2u);
    EXPECT_EQ(car_word(session, 1, 12), 360u);

    const std::string log = game_log();
    EXPECT_NE(log.find("READREPLAYHEADER"), std::string::npos);
    // The random word reaches the session as arcade_seed but gets no line in the log.
    EXPECT_EQ(log.find("arcrandom"), std::string::npos);
    // The log shows the header's own models, 11 to 14, and not the list's models that went into
    // the race.
    const char* keys[] = {"arcstartpos] 2", "numarccars] 3", "track] 5",   "gmode] 1",         "numpl] 2",
                          "numcars] 4",     "car1] 11",      "car2] 12",   "car3] 13",         "car4] 14",
                          "gameoverflag1] -2", "gameoverflag2] 360"};
    std::size_t from = 0;
    for (const char* key : keys) {
        // Each search starts where the key before it was found, so the keys must stand in the log
        // in this order as well as be present.
        const std::size_t at = log.find(std::string("[replayheader.") + key, from);
        ASSERT_NE(at, std::string::npos) << key << "\n" << log;
        from = at;
    }
}

// The seed is the word XORed with 0x5EED0001. The word 0x5EED0001 would cancel to 0, so the
// constant itself is returned, the same seed that the word 0 gives.
TEST(ViewerSeed, TheArcadeRandomWordLeavesASeedThatIsNeverZero) {
    EXPECT_EQ(viewer_race_seed(0x5EED0001), 0x5EED0001u);
    EXPECT_EQ(viewer_race_seed(0), 0x5EED0001u);
    EXPECT_EQ(viewer_race_seed(1), 0x5EED0000u);
    EXPECT_EQ(viewer_race_seed(0x12345678), 0x12345678u ^ 0x5EED0001u);
}

TEST(ViewerFrameRange, FramesBecomeBlocksAndAStop) {
    struct Case {
        // The inputs are the replay's block count, the first frame, whether a last frame is given,
        // and that frame. The request holds the starting block, the frame inside it and the
        // stopping block.
        std::uint32_t blocks, a;
        bool has_last;
        std::uint32_t c;
        PlayRequest request;
    };
    // A block is a hundred frames: frame 250 is block 2, frame 50, and last frame 251 lies in
    // block 2, so the run stops at 3. Without a last frame the stop is the block count. Frame 1500
    // of ten blocks falls back to the start of block 9, a last frame before the first still leaves
    // one block (3 to 4), and an empty replay stops at 0.
    const Case cases[] = {
        {10, 250, true, 251, {2, 50, 3}}, {10, 1500, false, 0, {9, 0, 10}}, {0, 0, false, 0, {0, 0, 0}},
        {10, 50, false, 0, {0, 50, 10}},  {0, 50, true, 900, {0, 50, 0}},    {10, 0, true, 1, {0, 0, 1}},
        {10, 300, true, 100, {3, 0, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame_range(c.blocks, c.a, c.has_last, c.c), c.request) << c.blocks << " " << c.a << " " << c.c;
}

// Each due-steps call plays one block; the frame counts itself.
class ViewerPlay : public Viewer {
  protected:
    void SetUp() override {
        Viewer::SetUp();
        // This word is the number of recorded blocks, so a run without a last frame stops at 10
        // here without any replay file.
        cell().tail_head[2] = 10;
        context.ops.due_steps = [this]() -> Status {
            ++steps;
            // The failure comes before the block moves on, so a failed step leaves the current
            // block as it was. With fail_at at 0 no step fails, because steps is already 1 at the
            // first comparison.
            if (fail_at == steps) return Error::bad_input("a step that fails");
            ++cell().current_block;
            return ok();
        };
        // The comma does the work first and then yields ok() as the returned status.
        context.ops.race_frame = [this] { return ++frames, ok(); };
        // The flag follows the start and end pair, so a test can see that the end was called on
        // the way out.
        context.ops.start_race_frames = [this] { return racing = true, ok(); };
        context.ops.end_race_frames = [this] { return racing = false, ok(); };
    }
    std::uint32_t steps = 0, frames = 0, fail_at = 0;
    bool racing = false;
};

TEST_F(ViewerPlay, ARunPlaysToItsStopAndLeavesThePlayFinished) {
    // Frame 250 starts the run in block 2, and one block a step up to the stop at 10 makes eight
    // steps and eight frames.
    ASSERT_TRUE(play_frame_range(context, 250, false, 0).ok());
    EXPECT_EQ(steps, 8u);
    EXPECT_EQ(frames, 8u);
    EXPECT_EQ(cell().current_block, 10u);
    // The run began at frame 50 of its block, but it ends at the start of one.
    EXPECT_EQ(cell().frame_in_block, 0u);
    EXPECT_EQ(cell().viewer.play_finished, 1);
    EXPECT_EQ(cell().viewer.run_ended, 1);
    EXPECT_EQ(cell().viewer.play_range_first, 2u);
    EXPECT_FALSE(racing);
    const std::string log = game_log();
    const std::size_t in = log.find("morvaplayrendermovie - in"), current = log.find("[replaycurchunk] 2"),
                      stop = log.find("[replayplaystop] 10"), exit = log.find("dpg replay exit"),
                      out = log.find("morvaplayrendermovie - out");
    ASSERT_NE(out, std::string::npos) << log;
    // A missing line gives npos, the largest position, and so breaks this chain too. Only the last
    // position needs a check of its own, because exit < npos would hold.
    EXPECT_TRUE(in < current && current < stop && stop < exit && exit < out) << log;
}

TEST_F(ViewerPlay, AStopAtTheStartingBlockMakesOnePass) {
    cell().current_block = 4;
    // This step leaves the block at 4, which is already the stop. One step and one frame still
    // run, so the stop is tested after a pass; tested before it, both counts would be 0.
    context.ops.due_steps = [this] { return ++steps, ok(); };
    ASSERT_TRUE(play_run(context, {4, 0, 4}).ok());
    EXPECT_EQ(steps, 1u);
    EXPECT_EQ(frames, 1u);
}

TEST_F(ViewerPlay, EscapeOrAClosedWindowLeavesTheRunBeforeAnyStep) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "the window closed");
        steps = 0;
        // The play's turn takes the window's keys into the key tables: Escape comes as a tap.
        owners->input->key_taps[1].store(escape ? 1 : 0);
        // The window is closed just in the round without Escape, so each round has a single cause
        // for leaving.
        context.ops.window_closed = [escape] { return !escape; };
        ASSERT_TRUE(play_frame_range(context, 0, false, 0).ok());
        EXPECT_EQ(steps, 0u);
        // Leaving early counts as a finished play with an ok status, unlike a failing step, which
        // leaves both flags at 0.
        EXPECT_EQ(cell().viewer.play_finished, 1);
        EXPECT_EQ(cell().viewer.run_ended, 1);
    }
}

TEST_F(ViewerPlay, AnErrorEndsTheRunWithThePlayUnfinished) {
    // Two steps pass and the third fails, so the error arises in the middle of a run that has
    // already started its race frames.
    fail_at = 3;
    const Status played = play_frame_range(context, 0, false, 0);
    ASSERT_FALSE(played.ok());
    EXPECT_EQ(played.error().text, "a step that fails");
    EXPECT_EQ(cell().viewer.play_finished, 0);
    EXPECT_EQ(cell().viewer.run_ended, 0);
    EXPECT_FALSE(racing) << "the frame pacing's race flag cleared";
}

TEST_F(ViewerPlay, AResetAfterAnEditMarksTheWholeReplay) {
    // Block 12 is past the ten recorded blocks, so the reset has to bring the position back to 10
    // as well as set the marks.
    cell().current_block = 12;
    ASSERT_TRUE(reset_after_edit(context).ok());
    EXPECT_EQ(cell().current_block, 10u);
    EXPECT_EQ(cell().viewer.mark_in, 0u);
    EXPECT_EQ(cell().viewer.mark_out, 10u);
}

TEST_F(Viewer, TheViewerRaceIsLeftAloneWithoutAReplay) {
    // With no replay open both the start and the end succeed and do nothing, so a caller need not
    // ask first.
    ASSERT_TRUE(start_viewer_race(context).ok());
    EXPECT_EQ(cell().viewer.viewer_race, 0);
    ASSERT_TRUE(end_viewer_race(context).ok());
}

// The viewer race over a recorded replay: the door number logged, the seed left for the race
// start-up (which takes it), the flags set and cleared again; a render child's HUD words become
// the first two cars' option bits.
TEST_F(Viewer, TheViewerRaceIsSetUpFromTheReplayAndTornDown) {
    record_and_open(1);
    owners->system->window.quit = 1;  // no audio thread: each drain wait gives up after its first slice
    run_entry::set_hud_words({0x25, 0x13, true});
    owners->session->race.view.write()->set_u32(view_cell::viewer_hold, 1);  // a last viewer's hold
    const Status started = start_viewer_race(context);
    // The HUD words are set outside the fixture's owners, so they are cleared before the first
    // ASSERT; a failure there would return and leave them to the next test.
    run_entry::set_hud_words({});
    ASSERT_TRUE(started.ok()) << started.error().text;
    EXPECT_EQ(cell().viewer.viewer_race, 1);
    EXPECT_EQ(cell().viewer.viewing, 1);
    EXPECT_EQ(take_race_seed(), std::nullopt) << "the race start-up took the seed";
    EXPECT_EQ(owners->session->race.view.read()->u32(view_cell::option_bits_1), 0x25u);
    EXPECT_EQ(owners->session->race.view.read()->u32(view_cell::option_bits_2), 0x13u);
    const std::string log = game_log();
    EXPECT_NE(log.find("doornr="), std::string::npos) << log;
    EXPECT_LT(log.find("doornr="), log.find("READREPLAYHEADER")) << log;
    EXPECT_EQ(owners->session->race.view.read()->u32(view_cell::viewer_hold), 0u);

    // The start already left the hold at 0. It is set again so that the 0 seen below can come only
    // from end_viewer_race.
    owners->session->race.view.write()->set_u32(view_cell::viewer_hold, 1);  // the panel drawn
    ASSERT_TRUE(end_viewer_race(context).ok());
    EXPECT_EQ(cell().viewer.viewer_race, 0);
    EXPECT_EQ(owners->session->race.view.read()->u32(view_cell::viewer_hold), 0u);
}

TEST_F(Viewer, AMemoryListHoldingABlockRefusesTheViewerRace) {
    record_and_open(1);
    // A single block in one list is enough to refuse the start, and the flag stays 0, so no viewer
    // race is left to be ended.
    owners->session->race_memory.write()->list_a.block.emplace();
    const Status started = start_viewer_race(context);
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().text, list_holding_block);
    EXPECT_EQ(cell().viewer.viewer_race, 0);
}

TEST_F(Viewer, AfterARaceWithoutAReplayNoViewerRuns) {
    bool shown = false;
    // The screen would return 1 if it ran, so the 0 below, together with `shown`, tells that it
    // was never called.
    const Result<std::uint8_t> after = viewer_after_race(context, [&](LaunchContext&, std::uint32_t) {
        shown = true;
        return Result<std::uint8_t>(std::uint8_t{1});
    });
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(*after, 0);
    EXPECT_FALSE(shown);
}

TEST_F(Viewer, TheViewerClosesAfterItsScreenAndBeforeAFatalUnwinding) {
    record_and_open(1);
    std::uint32_t argument = 0;
    const Result<std::uint8_t> ran = run_viewer(context, 3, [&](LaunchContext&, std::uint32_t given) {
        argument = given;
        // The open mark is up while the screen runs and down again once run_viewer returns.
        EXPECT_EQ(viewer_open().load(), 1);
        return Result<std::uint8_t>(std::uint8_t{2});
    });
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(*ran, 2);
    // The screen gets the caller's number shifted up one byte: 3 arrives as 768.
    EXPECT_EQ(argument, 3u << 8);
    EXPECT_EQ(cell().replay_file, 0u) << "the replay closed";
    EXPECT_EQ(viewer_open().load(), 0);

    // The viewer race set up, and a close that fails on the way of a fatal failure.
    record_and_open(1);
    // The flag is set by hand so that the close has a viewer race to end, and the failing screen
    // mode below then makes that close fail.
    cell().viewer.viewer_race = 1;
    context.ops.set_menu_screen_mode = [] { return Status(Error::bad_input("no screen")); };
    // The screen's Panic must reach the caller. The failure of the close may not take its place
    // and goes to the log, and the replay file is closed all the same.
    EXPECT_THROW((void)run_viewer(context, 1, [](LaunchContext&, std::uint32_t) -> Result<std::uint8_t> {
                     throw Panic("the screen fails", std::source_location::current());
                 }),
                 Panic);
    EXPECT_EQ(cell().replay_file, 0u);
    bool logged = false;
    for (const std::string& line : program_log.lines()) logged |= line.find(viewer_not_closed) != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(Viewer, SavingUnderASlotWritesItsNamedFileAndKind) {
    record_and_open(2);
    // Names take 32 bytes a slot, so slot 5's begins at byte 160. The four bytes are the three
    // letters and their ending zero.
    owners->saves->slots.replay_names.write()->put_bytes(32 * 5, std::span(reinterpret_cast<const std::uint8_t*>("Ann"), 4));
    cell().viewer.replay_changed = 1;
    const Result<std::uint8_t> saved = save_replay_as(*owners, 5);
    ASSERT_TRUE(saved.ok()) << saved.error().text;
    EXPECT_EQ(*saved, 1);
    EXPECT_TRUE(fs::exists(dir.path() / "savedata/replay/replay05.zelr"));
    EXPECT_EQ(owners->saves->slots.replay_kinds[5], saves::ReplayKind::Extended);
    EXPECT_EQ(cell().viewer.replay_changed, 0u);

    {
        test::ReportCatcher reports;
        // Slot 120 would begin at 120 * 32 = 0xf00, exactly the size of the names table, so slot
        // 119 is the last one with a name.
        const Result<std::uint8_t> past = save_replay_as(*owners, 120);
        ASSERT_FALSE(past.ok());
        EXPECT_EQ(past.error().text, "past the end of a buffer");
        EXPECT_EQ(reports.last(), "session: a replay's name: 32 bytes at 0xf00 of a 0xf00-byte buffer");
    }
    fs::create_directories(dir.path() / "files" / "replay");
    const Result<std::uint8_t> last_slot = save_replay_as(*owners, 119);
    ASSERT_TRUE(last_slot.ok()) << last_slot.error().text;
    EXPECT_EQ(*last_slot, 1);

    // With the replay closed, save_last_replay_as has to open the last race's file by itself.
    replay::close_replay(*owners->session, cell());
    const Result<std::uint8_t> last = save_last_replay_as(*owners, 6);
    ASSERT_TRUE(last.ok()) << last.error().text;
    EXPECT_EQ(*last, 1);
    EXPECT_EQ(cell().replay_file, 0u) << "opened, saved and closed";
    EXPECT_EQ(owners->saves->slots.replay_kinds[6], saves::ReplayKind::Extended);
}

// Camera stepping on a replay of ten blocks standing at block 3, button 1 (car 0's byte 0).
class CameraStepping : public Viewer {
  protected:
    void SetUp() override {
        Viewer::SetUp();
        cell().tail_head[2] = 10;
        cell().current_block = 3;
        cell().viewer.selected_button = 1;
    }
    // The camera table has eight bytes a block, so byte(3) is entry 24 of the table.
    std::uint8_t& byte(std::uint32_t block) { return cell().cameras.table[8 * block]; }
    Status step(std::int32_t direction) {
        // The layout lookup gives a default kind for whatever it is asked, so the steps do not
        // hang on a loaded layout.
        return edit_camera::step_camera(cell(), direction, [](std::uint8_t) { return LayoutKind{}; });
    }
};

TEST_F(CameraStepping, CamerasGoRoundAndSkipTheMarkedOnes) {
    struct Case {
        std::uint32_t sound_state, car1;
        std::uint8_t from;
        std::int32_t direction;
        std::uint8_t to;
    };
    // Cameras run from 0 to 46 and wrap at both ends; direction 0 steps back just as -1 does. From
    // 5 the next is 8, as 6 and 7 are skipped, but with sound state 1 and car model 10 camera 6 is
    // allowed, while model 25 still skips it.
    const Case cases[] = {
        {0, 0, 46, 1, 0}, {0, 0, 0, 0, 46}, {0, 0, 5, 1, 8}, {0, 0, 8, -1, 5},
        {1, 10, 5, 1, 6}, {1, 25, 5, 1, 8}, {1, 10, 46, 1, 0},
    };
    for (const Case& c : cases) {
        cell().viewer.sound_state = c.sound_state;
        cell().header.set_u32(hd::car_models, c.car1);
        byte(3) = c.from;
        byte(4) = 99;  // not the old camera: no run
        ASSERT_TRUE(step(c.direction).ok());
        EXPECT_EQ(byte(3), c.to) << int(c.from) << " " << c.direction << " state " << c.sound_state;
    }
}

TEST_F(CameraStepping, ANamesTableOfSkippedCamerasIsRefusedAndChangesNothing) {
    viewer_screen_store::ScreenRecord& screen = viewer_screen_store::screen_record(cell());
    // Both 449 and 450 mark a camera as skipped, so all 47 are out. A search that goes round would
    // find no end here and has to be refused.
    for (std::size_t n = 0; n < 47; ++n) screen.set_u16(2 * n, n % 2 == 0 ? 449 : 450);
    byte(3) = 2;
    const Status stepped = step(1);
    ASSERT_FALSE(stepped.ok());
    EXPECT_EQ(stepped.error().text, edit_camera::every_camera_skipped);
    EXPECT_EQ(byte(3), 2);
}

TEST_F(CameraStepping, AChangeCarriesOverItsRunToTheLastRecordedBlock) {
    // The change covers the unbroken run of equal cameras from the current block. Blocks 3 to 5 go
    // from 4 to 5, the 7 in block 6 ends the run, and the 4s after it stay.
    const std::uint8_t bytes[] = {4, 4, 4, 7, 4, 4, 4};
    for (std::uint32_t n = 0; n < 7; ++n) byte(3 + n) = bytes[n];
    ASSERT_TRUE(step(1).ok());
    const std::uint8_t after[] = {5, 5, 5, 7, 4, 4, 4};
    for (std::uint32_t n = 0; n < 7; ++n) EXPECT_EQ(byte(3 + n), after[n]) << 3 + n;

    // Here the run of 4s goes on through block 10, but only blocks 0 to 9 are recorded, so the
    // change stops after block 9.
    for (std::uint32_t n = 3; n < 11; ++n) byte(n) = 4;
    ASSERT_TRUE(step(1).ok());
    for (std::uint32_t n = 3; n < 10; ++n) EXPECT_EQ(byte(n), 5) << n;
    EXPECT_EQ(byte(10), 4) << "past the recorded blocks nothing is written";

    cell().current_block = 10;
    ASSERT_TRUE(step(1).ok()) << "at the end nothing changes";
    EXPECT_EQ(byte(10), 4);
}

TEST_F(CameraStepping, ARunPastTheTablePutsTheByteBack) {
    // With equal cameras throughout and 6000 blocks counted as recorded, the run reaches the end
    // of the table before it reaches the end of the replay.
    cell().tail_head[2] = 6000;
    cell().current_block = 0;
    byte(0) = 0;
    const Status stepped = step(1);
    ASSERT_FALSE(stepped.ok());
    EXPECT_EQ(stepped.error().text, edit_camera::run_past_table);
    // A refused step leaves no trace, neither in the current block nor further along the run.
    EXPECT_EQ(byte(0), 0);
    EXPECT_EQ(byte(1), 0);
}

}  // namespace
}  // namespace zelk::race::viewer
