// Keeping and opening replays: a recorded synthetic race opened from the recording file, copied
// into a slot in one or both file forms, and opened again from the copy.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "fatal/local_time.hpp"
#include "files/open/write_whole.hpp"
#include "files/paths/directories.hpp"
#include "race/replay/open_slot.hpp"
#include "race/replay/recording.hpp"
#include "race/replay/replay_copy.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/physics/patches.hpp"
#include "zelk/core/replay/format.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::race::replay {
namespace {

namespace fs = std::filesystem;
namespace v2 = replay_v2;
namespace hd = replay_v2::header;

// Copying through memcpy lets the offset have any alignment. Nothing checks the range, so at + 4
// must not exceed bytes.size().
std::uint32_t kept_word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

// Each test works on real files in a temporary directory that is also the current directory,
// because the replay code is given relative paths such as savedata\replay\named. The usual order
// is record(), then open(), then a save under another name, whose files are read back byte by
// byte.
class KeptReplays : public ::testing::Test {
  protected:
    // The old working directory is taken before the body changes it, so the destructor can go back
    // there.
    KeptReplays() : before_(fs::current_path()) {
        fs::current_path(dir.path());
        install::reset_directories();
        fs::create_directories(dir.path() / "savedata" / "replay");
        // A fixed clock keeps the local time the same on each run. It is set outside the fixture,
        // so the destructor has to take it off again.
        os::set_local_clock([] { return std::optional(os::LocalTime{2026, 3, 3, 14, 5, 0}); });
        start.player_names = {"Ann", "Bo"};
        start.cars = 4;
        start.car_models = {3, 4, 5, 6, 0, 0, 0, 0};
        // The reported space is exactly least_free_space, and record() asserts that save_replay
        // still succeeds with it.
        start.free_space = [] { return std::optional<std::uint64_t>(least_free_space); };
        start.recording_path = std::string(recording_name);
        // The 90 sets this patch apart: ClosingAReplayLeavesThePlayersOwnPatch looks for it in
        // gravity_percent while the replay is open.
        start.patch = {1, 0, 0, 90, 0, 100, 100, 100, 100, 100, 100, 100, 100};
        kind.track = 3;
        kind.players = 2;
        kind.cars = 4;
        kind.car_models = {3, 4, 5, 6};
        // Every seventh word holds its own index and the rest are 0: words 7 and 14 hold 7 and 14,
        // words 8 to 13 hold 0.
        for (std::size_t w = 0; w < staging.starting_state.size(); ++w) staging.starting_state[w] = w % 7 == 0 ? w : 0;
        for (std::size_t f = 0; f < tape_rows; ++f) {
            // The frame number goes into both entries so that rows differ: row 5 holds {5, 0x10}
            // and {1, 0x50}. The other tape is the same in each row.
            staging.tape_01[f] = {TapeEntry{std::uint32_t(f), 0x10}, TapeEntry{1, std::uint32_t(f << 4)}};
            staging.tape_23[f] = {TapeEntry{2, 0x20}, TapeEntry{3, 0x30}};
        }
        // Only a pointer is kept here. It stays good because staging is a member declared before
        // inputs and so is destroyed after it.
        inputs.staging = &staging;
        inputs.local_players = 2;
    }
    // The order matters. The write seam goes first, since a test's seam may refer to a local
    // variable of a test body that has already ended. The replay is closed while the temporary
    // directory is still current, and the process leaves that directory before dir is destroyed.
    ~KeptReplays() override {
        files::set_write_seam({});
        close_replay(*session, cell);
        os::set_local_clock({});
        fs::current_path(before_);
    }

    // A race of this many seconds recorded into the recording file.
    void record(std::uint32_t seconds) {
        // The race's kind goes into the cell before save_replay starts the recording. Each
        // write_second call then adds one block, so record(3) gives a replay of three blocks. A
        // failed ASSERT leaves this helper only, and the calling test runs on.
        replay_header_kind(cell, kind);
        ASSERT_TRUE(save_replay(cell, start).ok());
        for (std::uint32_t s = 0; s < seconds; ++s) ASSERT_TRUE(write_second(cell, inputs).ok()) << s;
        ASSERT_TRUE(finish_recording(cell, 4321).ok());
    }
    // Slot 222 opens the recording file, 221 the file named in cell.named_replay, and a small
    // number such as 5 the files replay05 or replay05.zelr. An error is noted as a test failure
    // before it becomes Refused, so a test that expects Refused still fails when the call returned
    // an error.
    SlotOutcome open(std::uint32_t slot) {
        auto got = files::io::copy_replay(*session, cell, slot);
        EXPECT_TRUE(got.ok()) << got.error().text;
        return got.value_or(SlotOutcome::Refused);
    }
    bool exists(std::string_view relative) const { return fs::exists(dir.path() / relative); }

    // Declared first and so destroyed last, after the session and the cell that work on files
    // inside it.
    test::TempDir dir;
    fs::path before_;
    std::unique_ptr<Session> session = session::build_session();
    ReplayCell cell;
    RecordingStart start;
    HeaderKind kind;
    ReplayStaging staging;
    SecondInputs inputs;
};

TEST_F(KeptReplays, ATwoPlayerRaceIsKeptInBothForms) {
    record(3);
    ASSERT_EQ(open(222), SlotOutcome::Opened);
    EXPECT_EQ(cell.tail_head[2], 3u);
    // The dereference takes the bool out of the Result: true when the copy was kept, false when it
    // could not be made, as with the full disk in AFailedCopyLeavesTheSlotsOldFileByteForByte.
    ASSERT_TRUE(*save_named_replay(*session, cell, 5, "Ann's run"));
    close_replay(*session, cell);

    // With two players the save writes both forms: the plain file with the mark REPL and the full
    // one with ZELR.
    const std::vector<std::uint8_t> plain = dir.read("savedata/replay/replay05");
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + 4), "REPL");
    EXPECT_EQ(kept_word(plain, 8), v2::compatible_version);
    EXPECT_EQ(kept_word(plain, 432), 0u) << "no notes";
    // Read as a C string, so this also shows that the name is followed by a zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.data() + 16)), "Ann's run");
    // The tail has a fixed size and is found from the end of the file. Its block entries start 16
    // bytes in, and the first word there is the file offset of the first block.
    EXPECT_EQ(kept_word(plain, plain.size() - v2::compatible_tail_size + 16), v2::head_size)
        << "the first block follows the head";
    const std::vector<std::uint8_t> full = dir.read("savedata/replay/replay05.zelr");
    EXPECT_EQ(std::string(full.begin(), full.begin() + 4), "ZELR");
    EXPECT_EQ(kept_word(full, full.size() - v2::tail_size + 8), 3u);
    // Each block holds 100 frames, so 3 blocks give 300.
    EXPECT_EQ(kept_word(full, full.size() - v2::tail_size + 12), 300u);
    // The .tmp names are gone once both forms are in place.
    EXPECT_FALSE(exists("savedata/replay/replay05.tmp"));
    EXPECT_FALSE(exists("savedata/replay/replay05.zelr.tmp"));

    // The compatible file opens as such, its blocks within the plain frame area.
    fs::remove(dir.path() / "savedata/replay/replay05.zelr");
    // While both forms exist the .zelr one is opened, so it had to be removed for slot 5 to reach
    // the plain file.
    ASSERT_EQ(open(5), SlotOutcome::Opened);
    EXPECT_EQ(cell.state_area, 0);
    EXPECT_EQ(cell.extension, 0);
    EXPECT_EQ(cell.tail_head[2], 3u);
    // The header still names four cars although this form carries neither the extension nor the
    // state area.
    EXPECT_EQ(cell.header.u32(hd::cars), 4u);
}

// With more than two players save_named_replay keeps the .zelr form alone. A plain file left in
// the slot would belong to another race, so it has to go.
TEST_F(KeptReplays, AFourPlayerRaceKeepsOnlyTheFullFormAndRemovesAnOlderPlainFile) {
    start.player_names = {"Ann", "Bo", "Cy", "Di"};
    kind.players = 4;
    record(2);
    // This text is not a readable replay, and the file is removed all the same.
    dir.write("savedata/replay/replay05", std::string("an older replay"));
    ASSERT_EQ(open(222), SlotOutcome::Opened);
    ASSERT_TRUE(*save_named_replay(*session, cell, 5, "four"));
    EXPECT_TRUE(exists("savedata/replay/replay05.zelr"));
    EXPECT_FALSE(exists("savedata/replay/replay05"));
}

// A replay opened from the plain form has no extension or state area in its blocks, so there is
// nothing to build a full copy from.
TEST_F(KeptReplays, AnOpenedCompatibleReplayIsKeptCompatibleOnly) {
    record(2);
    ASSERT_EQ(open(222), SlotOutcome::Opened);
    ASSERT_TRUE(*save_named_replay(*session, cell, 5, "first"));
    fs::remove(dir.path() / "savedata/replay/replay05.zelr");
    ASSERT_EQ(open(5), SlotOutcome::Opened);  // copied to the recording file and opened there
    // A full file left in slot 6 would be opened in preference to the new plain one and hide it,
    // so the save must remove it.
    dir.write("savedata/replay/replay06.zelr", std::string("an older full copy"));
    ASSERT_TRUE(*save_named_replay(*session, cell, 6, "again"));
    EXPECT_TRUE(exists("savedata/replay/replay06"));
    EXPECT_FALSE(exists("savedata/replay/replay06.zelr"));
    const std::vector<std::uint8_t> plain = dir.read("savedata/replay/replay06");
    EXPECT_EQ(kept_word(plain, 8), v2::compatible_version);
}

// The plain form has room for 1,800 blocks. A longer race is cut to that length there, while the
// full form keeps all of it.
TEST_F(KeptReplays, ACompatibleCopyKeepsItsFormsRoom) {
    record(2000);
    ASSERT_EQ(open(222), SlotOutcome::Opened);
    ASSERT_EQ(cell.tail_head[2], 2000u);
    ASSERT_TRUE(*save_named_replay(*session, cell, 7, "long"));
    const std::vector<std::uint8_t> plain = dir.read("savedata/replay/replay07");
    const std::size_t tail = plain.size() - v2::compatible_tail_size;
    EXPECT_EQ(std::string(plain.begin() + tail, plain.begin() + tail + 4), "ZEIB");
    // 2,000 recorded seconds become 1,800 blocks, and 1,800 times 100 frames is 180,000. Both
    // counts have to be cut together or the tail would contradict itself.
    EXPECT_EQ(kept_word(plain, tail + 8), 1800u);
    EXPECT_EQ(kept_word(plain, tail + 12), 180000u);
    const std::vector<std::uint8_t> full = dir.read("savedata/replay/replay07.zelr");
    EXPECT_EQ(kept_word(full, full.size() - v2::tail_size + 8), 2000u);
    // Nothing is cut here: 2,000 times 100 is 200,000.
    EXPECT_EQ(kept_word(full, full.size() - v2::tail_size + 12), 200000u);
}

// The camera table in the cell has eight bytes for each block, so block 1 starts at byte 8. A save
// takes the entries from this table and not from the blocks as they were recorded.
TEST_F(KeptReplays, CameraEntriesEditedInTheTableAreWhatTheCopysBlocksCarry) {
    record(3);
    ASSERT_EQ(open(222), SlotOutcome::Opened);
    EXPECT_EQ(cell.cameras.table[1 * 8 + 5], 2) << "two local players: the recording's layout code";
    // Byte 5 is 13 where the recording had 2, so an entry taken from the old block would show.
    const std::uint8_t edited[8] = {1, 2, 3, 4, 5, 13, 7, 8};
    std::memcpy(cell.cameras.table.data() + 8, edited, 8);
    ASSERT_TRUE(*save_named_replay(*session, cell, 5, "cams"));
    close_replay(*session, cell);
    // The table is emptied so that what is compared below can only have come from the saved file.
    cell.cameras = {};
    ASSERT_EQ(open(5), SlotOutcome::Opened);  // the ".zelr" copy
    EXPECT_EQ(cell.state_area, 1);
    EXPECT_EQ(std::memcmp(cell.cameras.table.data() + 8, edited, 8), 0);
    EXPECT_EQ(cell.cameras.table[5], 2) << "the other blocks keep theirs";
}

// The name field is bytes 16 to 47 of the head. A longer name is cut to 32 bytes, but one that
// would run past the head's end is an error.
TEST_F(KeptReplays, ANameIsCutToItsFieldAndANameBeyondTheHeadIsRefused) {
    record(1);
    ASSERT_EQ(open(222), SlotOutcome::Opened);
    const std::uint32_t notes = cell.head.u32(v2::head::notes_length);
    // 600 bytes from offset 16 would reach 616, over the words at 48 and 432. The checks below
    // show that both still hold the head's own values. The backslashes in the path are taken as
    // directory separators.
    ASSERT_TRUE(*write_replay_copy(*session, cell, std::string(600, 'n'), "savedata\\replay\\named", full_kind));
    const std::vector<std::uint8_t> file = dir.read("savedata/replay/named");
    EXPECT_EQ(std::string(file.begin() + 16, file.begin() + 48), std::string(32, 'n'));
    EXPECT_EQ(kept_word(file, 48), cell.head.u32(48)) << "the header image from offset 48 is whole";
    EXPECT_EQ(kept_word(file, 432), notes);

    // 16 + 1,057 is 1,073, one byte too far. The next name, 1,056 bytes long, ends at 1,072 and is
    // the longest accepted.
    const Result<bool> refused =
        write_replay_copy(*session, cell, std::string(1057, 'n'), "savedata\\replay\\longer", full_kind);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "past the end of a buffer");
    // The name is refused without leaving a file behind.
    EXPECT_FALSE(exists("savedata/replay/longer"));
    EXPECT_TRUE(write_replay_copy(*session, cell, std::string(1056, 'n'), "savedata\\replay\\longest", 0).ok());
}

// The slot's own name must stay untouched until the whole copy is written, so a failure part of
// the way costs only the .tmp file.
TEST_F(KeptReplays, AFailedCopyLeavesTheSlotsOldFileByteForByte) {
    record(3);
    ASSERT_EQ(open(222), SlotOutcome::Opened);
    dir.write("savedata/replay/replay05.zelr", std::string("the slot's good replay"));
    std::size_t writes = 0;
    // No value lets a write go ahead as usual, while a number stands for the bytes written. Writes
    // 1 and 2 pass, write 3 reports half its bytes and each later one reports 0.
    files::set_write_seam([&writes](files::FileId, std::span<const std::uint8_t> bytes) -> std::optional<std::size_t> {
        if (++writes < 3) return std::nullopt;
        return writes == 3 ? bytes.size() / 2 : 0;  // the second block is cut short and the disk is full
    });
    // A full disk comes back as false inside a good Result, not as an error.
    EXPECT_FALSE(*save_named_replay(*session, cell, 5, "lost"));
    const std::vector<std::uint8_t> kept = dir.read("savedata/replay/replay05.zelr");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the slot's good replay");
    EXPECT_FALSE(exists("savedata/replay/replay05.zelr.tmp"));
}

TEST_F(KeptReplays, TheRacesRecordingIsKeptAsAnAutomaticReplay) {
    record(2);
    // No open() is needed first: keep_launch_replay opens the recording file itself, copies it to
    // auto3 in both forms and closes it.
    ASSERT_TRUE(*keep_launch_replay(*session, cell, 3, "auto"));
    EXPECT_EQ(cell.replay_file, 0u) << "closed again";
    EXPECT_TRUE(exists("savedata/replay/auto3.zelr"));
    EXPECT_TRUE(exists("savedata/replay/auto3"));
    fs::remove(dir.path() / "savedata/replay/tmpreplay");
    // A missing recording file gives false and no error, so a launch without a recorded race is an
    // ordinary case.
    EXPECT_FALSE(*keep_launch_replay(*session, cell, 4, "none")) << "nothing recorded";
}

// The copy of the replay on show (the viewer's save and its render's copy) comes from the file it
// was opened from, whichever way it was opened: a named replay file is never confused with
// another race left in the recording file, and the recording file is never written over.
using ReplayCopy = KeptReplays;

TEST_F(ReplayCopy, ANamedReplayIsCopiedFromItsOwnFileNotTheRecording) {
    record(3);
    // race12 keeps the three-block race. The next record() puts five blocks into the recording
    // file, so the block count alone tells which file a copy came from.
    fs::copy_file(dir.path() / "savedata/replay/tmpreplay", dir.path() / "savedata/replay/race12");
    record(5);  // another race left in the recording file
    const std::vector<std::uint8_t> recording = dir.read("savedata/replay/tmpreplay");
    fs::create_directories(dir.path() / "savedata" / "videos");

    cell.named_replay = "savedata\\replay\\race12";
    // Opening by name reads race12 itself and does not pass it through the recording file, as the
    // comparison of its bytes further down confirms.
    ASSERT_EQ(open(221), SlotOutcome::Opened);
    ASSERT_EQ(cell.tail_head[2], 3u);
    // A copy is needed because cell.block is filled again by later reads.
    const std::vector<std::uint8_t> shown_first(cell.block->begin(), cell.block->end());
    // With three blocks, block 3 is the end. A copy that started from the play-back position would
    // come out empty.
    ASSERT_TRUE(*goto_replay_frame(cell, 3, 0)) << "play-back stands at the end";
    ASSERT_TRUE(*write_replay_copy(*session, cell, "render", "savedata\\videos\\r.replay.tmp", cell.extension));
    ASSERT_TRUE(*save_named_replay(*session, cell, 5, "kept"));
    EXPECT_EQ(dir.read("savedata/replay/tmpreplay"), recording);

    // Both copies are the named replay: its three blocks, its first block's bytes.
    const std::size_t compatible = v2::frame_area_size + v2::extension_size;
    for (const char* copy : {"savedata\\videos\\r.replay.tmp", "savedata\\replay\\replay05.zelr"}) {
        SCOPED_TRACE(copy);
        close_replay(*session, cell);
        cell.named_replay = copy;
        ASSERT_EQ(open(221), SlotOutcome::Opened);
        EXPECT_EQ(cell.tail_head[2], 3u);
        // A copy without the state area can match only in its frame area and extension, so the
        // comparison stops there. Otherwise the whole block is compared.
        const std::size_t kept = cell.state_area != 0 ? shown_first.size() : compatible;
        EXPECT_TRUE(std::equal(shown_first.begin(), shown_first.begin() + kept, cell.block->begin()));
    }
    EXPECT_EQ(dir.read("savedata/replay/tmpreplay"), recording);
}

// The recording file still holds the very same race at this point, yet it is not used in place of
// the missing file.
TEST_F(ReplayCopy, AShownReplayWhoseFileIsGoneGivesNoCopyAndLeavesNoFile) {
    record(3);
    fs::copy_file(dir.path() / "savedata/replay/tmpreplay", dir.path() / "savedata/replay/race12");
    fs::create_directories(dir.path() / "savedata" / "videos");
    cell.named_replay = "savedata\\replay\\race12";
    ASSERT_EQ(open(221), SlotOutcome::Opened);
    fs::remove(dir.path() / "savedata/replay/race12");
    const Result<bool> copied =
        write_replay_copy(*session, cell, "render", "savedata\\videos\\r.replay.tmp", cell.extension);
    ASSERT_TRUE(copied.ok()) << copied.error().text;
    EXPECT_FALSE(*copied);
    // The target already ends in .tmp, so an empty directory rules out both a finished copy and a
    // partly written one.
    EXPECT_TRUE(fs::is_empty(dir.path() / "savedata" / "videos"));
}

// goto_replay_frame gives false when it stands on a frame, true when it stands at the end, and an
// error when the position is beyond what any replay can hold.
TEST_F(KeptReplays, MovesToAFrame) {
    record(3);
    ASSERT_EQ(open(222), SlotOutcome::Opened);
    EXPECT_FALSE(*goto_replay_frame(cell, 2, 40));
    EXPECT_EQ(cell.current_block, 2u);
    EXPECT_EQ(cell.frame_in_block, 40u);
    EXPECT_TRUE(*goto_replay_frame(cell, 3, 0)) << "at the block count nothing is read";
    EXPECT_EQ(cell.replay_ended, 1);
    EXPECT_EQ(cell.current_block, 3u);
    // Block 5,400 and frame 100 are the highest values accepted, so each pair goes one over in one
    // place and leaves the other at 0.
    for (const auto& [a, b] : {std::pair{5401u, 0u}, std::pair{0u, 101u}}) {
        const Result<bool> past = goto_replay_frame(cell, a, b);
        ASSERT_FALSE(past.ok());
        EXPECT_EQ(past.error().text, "a replay frame is past what a replay holds");
    }
    EXPECT_TRUE(*goto_replay_frame(cell, 5400, 100)) << "the room itself is the end";
}

TEST_F(KeptReplays, ClosingAReplayLeavesThePlayersOwnPatch) {
    const std::array<std::uint32_t, 13> own = {0, 0, 0, 100, 0, 100, 100, 100, 100, 100, 100, 100, 100};
    // The values are read back after patches() has checked and clamped them, because closing must
    // restore what was in force and not what was first written.
    std::array<std::uint32_t, 13> in_force{};
    {
        // The player's own parameters as the start-up leaves them: checked, clamped and applied.
        auto record = session::physics_record_mut(*session);
        // Both borrows last only to the closing brace, so they have ended before the replay is
        // recorded and opened. Inside the braces the local name record hides the fixture's
        // record().
        auto store = race::blocks_store::borrow_blocks_store_mut(*session);
        // The patch is a run of four-byte words: word n is at on + 4 * n, so word 3 is at on + 12.
        for (std::size_t n = 0; n < own.size(); ++n) store->set_u32(physics::patch::on + 4 * n, own[n]);
        physics::patches(record.image(), store.image(), 100.0f);
        for (std::size_t n = 0; n < own.size(); ++n) in_force[n] = store->u32(physics::patch::on + 4 * n);
    }
    record(1);
    ASSERT_EQ(open(222), SlotOutcome::Opened);
    EXPECT_EQ(race::blocks_store::blocks_store_ref(*session)->u32(physics::patch::gravity_percent), 90u)
        << "the replay's own patch in force";
    close_replay(*session, cell);
    const auto store = race::blocks_store::blocks_store_ref(*session);
    for (std::size_t n = 0; n < own.size(); ++n) EXPECT_EQ(store->u32(physics::patch::on + 4 * n), in_force[n]) << n;
    // Putting the words back is not enough: they must also have been applied, or the physics would
    // still run on the replay's values.
    EXPECT_NE(store->u32(physics::patch::applied), 0u) << "and applied again";
}

// A replay is outside input: a file the checks refuse is closed, and a header naming what no race
// takes is refused with the field before anything of it is applied.
TEST_F(KeptReplays, DamagedRecordingsAreRefusedAndClosed) {
    // One sound recording is the source for each case. Every damaged file starts from a fresh copy
    // of it, so no case inherits the damage of another.
    record(3);
    const std::vector<std::uint8_t> good = dir.read("savedata/replay/tmpreplay");
    const std::size_t tail = good.size() - v2::tail_size;
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"no CARS chunk", [&](auto& f) { std::memcpy(f.data() + v2::head_size, "CARZ", 4); }},
        {"a tail without its mark", [&](auto& f) { std::memcpy(f.data() + tail, "ZEIX", 4); }},
        {"a block count of 0", [&](auto& f) { std::memset(f.data() + tail + 8, 0, 4); }},
        {"a block that does not read",
         [&](auto& f) {
             const std::int32_t past_the_image = 63733;  // a plain block longer than the image
             std::memcpy(f.data() + tail + 16 + 8 + 4, &past_the_image, 4);
         }},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        std::vector<std::uint8_t> file = good;
        one.damage(file);
        dir.write("savedata/replay/tmpreplay", file);
        // Damage to the file's structure is an ordinary outcome, Refused. The header values
        // further down give an error with a text instead.
        EXPECT_EQ(open(222), SlotOutcome::Refused);
        EXPECT_EQ(cell.replay_file, 0u);
    }

    struct Field {
        std::size_t record_offset;
        std::uint32_t value;
        std::string_view text;
    };
    // Where there is an upper limit the value is the first one refused: 100, 9, 5 and 34.
    // car_models + 8 is the third four-byte word, hence car 3.
    const Field fields[] = {
        {hd::track, 100, "a damaged replay: its stage number is 100 or more"},
        {hd::cars, 0, "a damaged replay: its number of cars is 0 or more than 8"},
        {hd::cars, 9, "a damaged replay: its number of cars is 0 or more than 8"},
        {hd::players, 5, "a damaged replay: its number of players is more than 4"},
        {hd::car_models + 8, 34, "a damaged replay: car 3's model is 34 or more"},
    };
    const std::size_t before = race::blocks_store::blocks_store_ref(*session)->u32(physics::patch::gravity_percent);
    for (const Field& one : fields) {
        SCOPED_TRACE(one.text);
        std::vector<std::uint8_t> file = good;
        // The head holds the header from its stage word onwards, so an offset in the header record
        // is counted from hd::track. The stage word itself therefore lands exactly at head::image.
        std::memcpy(file.data() + v2::head::image + (one.record_offset - hd::track), &one.value, 4);
        dir.write("savedata/replay/tmpreplay", file);
        // Called directly because open() would turn the expected error into a test failure.
        const auto refused = files::io::copy_replay(*session, cell, 222);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, one.text);
        EXPECT_EQ(cell.replay_file, 0u);
        EXPECT_EQ(race::blocks_store::blocks_store_ref(*session)->u32(physics::patch::gravity_percent), before)
            << "no patch applied";
    }
    // The stage word holds the race's course number: the stage lists' last course, 76, opens.
    std::vector<std::uint8_t> last_course = good;
    // 76 is below the limit of 100. Opening it also shows that a rewritten file is accepted when
    // its value is allowed.
    const std::uint32_t course = 76;
    std::memcpy(last_course.data() + v2::head::image, &course, 4);
    dir.write("savedata/replay/tmpreplay", last_course);
    EXPECT_EQ(open(222), SlotOutcome::Opened);
}

}  // namespace
}  // namespace zelk::race::replay
