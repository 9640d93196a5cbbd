/*
 * Opens replays by slot number against real files in a temporary folder and checks what ends up in
 * the cell, on disk and in the log. The fixture moves the process into that folder; a test writes
 * replay files there, and copy_replay turns the slot into a path, then either copies the file to
 * the working path or reads it in place. Session and cell are shared by the opens of a test, so
 * close_replay comes between two successful ones. A copy that fails on a file's time or on writing
 * logs a line, while a file turned down for its contents logs none. The last test covers DOS file
 * times without the fixture.
 */
#include "race/replay/open_slot.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "files/open/file_times.hpp"
#include "files/paths/directories.hpp"
#include "race/replay/replay_steps.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/replay_files.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::race::replay {
namespace {

namespace fs = std::filesystem;
namespace format = replay_format;
using test::ReplayFile;

class ReplaySlot : public ::testing::Test {
  protected:
    // before_ takes the current folder in the initialiser list, ahead of the change in the body.
    // The directories are reset after the change, so nothing set up by an earlier test stays in
    // force.
    ReplaySlot() : before_(fs::current_path()) {
        fs::current_path(dir.path());
        install::reset_directories();
        session->working_replay_path.set_once("savedata\\replay\\working");
    }
    // The old folder is restored in the body, before the members are destroyed, so the temporary
    // folder is no longer the current one when dir goes away. The close also runs after tests that
    // opened nothing or closed already.
    ~ReplaySlot() override {
        close_replay(*session, cell);
        fs::current_path(before_);
    }

    // Sets the access and modification times explicitly, since the copy carries the source's time
    // over and a test has to know it. The default is an odd second, which a DOS time cannot hold.
    fs::path write(std::string_view relative, const ReplayFile& file, std::int64_t mtime = 951831931) {
        fs::path path = dir.write(relative, file.bytes());
        const timespec times[2] = {{mtime, 0}, {mtime, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    }
    std::int64_t mtime(std::string_view relative) const {
        struct stat status {};
        ::stat((dir.path() / relative).c_str(), &status);
        return status.st_mtim.tv_sec;
    }
    // An error fails the test here and is then reported as Refused, so a refusal without a test
    // failure came back as a value. Tests that expect an error call copy_replay themselves.
    SlotOutcome open(std::uint32_t slot) {
        auto got = files::io::copy_replay(*session, cell, slot);
        EXPECT_TRUE(got.ok()) << got.error().text;
        return got.value_or(SlotOutcome::Refused);
    }

    test::TempDir dir;
    test::ProgramLog log;
    std::unique_ptr<Session> session = session::build_session();
    ReplayCell cell;

  private:
    fs::path before_;
};

TEST_F(ReplaySlot, SlotsNameTheirFiles) {
    struct Case {
        std::uint32_t slot;
        SlotPath path;
    };
    cell.named_replay = "films\\chosen.zelr";
    // Slots below 100 lie in savedata, those from 100 in files with 100 taken off, and those from
    // 512 are automatic ones with 512 taken off: 531 gives auto19. Slots 221 and 222 fall inside
    // the second range but have paths of their own and keep their full number.
    const Case cases[] = {
        {5, {"savedata\\replay\\replay05", 5, false}},   {0, {"savedata\\replay\\replay00", 0, false}},
        {105, {"files\\replay\\replay05", 5, false}},    {199, {"files\\replay\\replay99", 99, false}},
        {512, {"savedata\\replay\\auto0", 0, false}},    {515, {"savedata\\replay\\auto3", 3, false}},
        {531, {"savedata\\replay\\auto19", 19, false}},  {221, {"films\\chosen.zelr", 221, false}},
        {222, {"savedata\\replay\\working", 222, true}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.slot);
        auto got = replay_slot_path(*session, cell, one.slot);
        ASSERT_TRUE(got.ok()) << got.error().text;
        EXPECT_EQ(*got, one.path);
    }
    // The kept number is 250 - 100 = 150, although the file opened for this slot further down is
    // replay50: the name uses the last two digits.
    EXPECT_EQ(replay_slot_path(*session, cell, 250)->kept, 150u);
    cell.named_replay.reset();
    auto none = files::io::copy_replay(*session, cell, 221);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().text, "no replay file was named");
}

TEST_F(ReplaySlot, NumberedReplaysPlayFromACopyWithTheSourcesTime) {
    const ReplayFile replay;
    // The sources under savedata carry the .zelr ending and the one under files does not, while
    // the slot paths themselves name no ending.
    for (auto [slot, file] :
         {std::pair{5u, "savedata/replay/replay05.zelr"}, std::pair{105u, "files/replay/replay05"},
          std::pair{515u, "savedata/replay/auto3.zelr"}}) {
        SCOPED_TRACE(slot);
        // Without this removal, the copy left by the previous round could satisfy the checks
        // below.
        fs::remove(dir.path() / "savedata/replay/working");
        write(file, replay, 951831931);  // an odd second
        ASSERT_EQ(open(slot), SlotOutcome::Opened);
        EXPECT_EQ(dir.read("savedata/replay/working"), replay.bytes());
        // DOS times count seconds in steps of two, so 951831931 arrives in the copy as 951831930.
        EXPECT_EQ(mtime("savedata/replay/working"), 951831930);
        EXPECT_NE(cell.replay_file, 0u);
        // This word is the block count, here the 3 entries a default ReplayFile has.
        EXPECT_EQ(cell.tail_head[2], 3u);
        EXPECT_EQ(cell.current_block, 0u);
        EXPECT_EQ(cell.header.u32(replay_v2::header::track), 3u) << "the header image put back";
        EXPECT_EQ(cell.header.u32(replay_v2::header::cars), 1u);
        EXPECT_EQ(cell.state_area, 0);
        EXPECT_EQ(cell.extension, 0);
        close_replay(*session, cell);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ReplaySlot, AMissingUserSlotIsNothingToOpenAndWritesNothing) {
    EXPECT_EQ(open(7), SlotOutcome::NothingToOpen);
    EXPECT_FALSE(fs::exists(dir.path() / "savedata/replay/working"));
    EXPECT_EQ(cell.replay_file, 0u);
    EXPECT_TRUE(log.lines().empty());
}

// Slot 222 names the working path itself, so there is no separate source to copy from.
TEST_F(ReplaySlot, TheRecordingsSlotOpensTheRecordingInPlace) {
    EXPECT_EQ(open(222), SlotOutcome::NothingToOpen) << "no race recorded yet";
    write("savedata/replay/working", ReplayFile{});
    EXPECT_EQ(open(222), SlotOutcome::Opened);
    EXPECT_NE(cell.replay_file, 0u);
}

TEST_F(ReplaySlot, GameReplaysFromSlot200AndTheNamedOneAreReadInPlace) {
    // Slot 250 reads replay50. No working file may exist after both opens, which shows that
    // neither replay was copied.
    write("files/replay/replay50", ReplayFile{});
    cell.named_replay = "films\\chosen";
    write("films/chosen", ReplayFile{});
    EXPECT_EQ(open(250), SlotOutcome::Opened);
    close_replay(*session, cell);
    EXPECT_EQ(open(221), SlotOutcome::Opened);
    EXPECT_FALSE(fs::exists(dir.path() / "savedata/replay/working"));
    close_replay(*session, cell);
    EXPECT_EQ(open(260), SlotOutcome::NothingToOpen) << "a missing game replay";
}

TEST_F(ReplaySlot, ASourceTimeADosDateCannotHoldFailsTheCopy) {
    std::size_t lines = 0;
    // DOS dates start in 1980, so both times are out of range. Each failed copy adds exactly one
    // line to the log and leaves no replay open.
    for (std::int64_t when : {std::int64_t{300000000}, std::int64_t{-100}}) {  // 1979, before 1970
        SCOPED_TRACE(when);
        write("savedata/replay/replay05.zelr", ReplayFile{}, when);
        EXPECT_EQ(open(5), SlotOutcome::Refused);
        EXPECT_EQ(cell.replay_file, 0u);
        EXPECT_EQ(log.lines().size(), ++lines);
        EXPECT_EQ(log.last(),
                  "files: copying the replay \"savedata\\replay\\replay05.zelr\": "
                  "reading the file's time: a time a DOS date cannot hold");
    }
}

TEST_F(ReplaySlot, AWorkingFileThatCannotBeWrittenFailsTheCopy) {
    write("savedata/replay/replay05.zelr", ReplayFile{});
    // A directory sitting at the working path makes opening it for writing fail.
    fs::create_directories(dir.path() / "savedata/replay/working");
    EXPECT_EQ(open(5), SlotOutcome::Refused);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"files: copying the replay \"savedata\\replay\\replay05.zelr\": "
                                       "opening the file to write: Is a directory (os error 21)"});

    // The fixture's session already has its working path, which is set once, so the long path
    // needs a session of its own. This failure comes back as an error, not as a Refused outcome.
    auto long_session = session::build_session();
    long_session->working_replay_path.set_once("files\\" + std::string(300, 'w'));  // past what a resolved path holds
    auto refused = files::io::copy_replay(*long_session, cell, 5);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "resolved path longer than the buffer: the original writes past it");
}

TEST_F(ReplaySlot, BlockCountsAreCutToTheFormsRoom) {
    ReplayFile blocks;
    // The plain form has room for 1800 blocks, so 2000 are cut to 1800 and the replay still opens.
    // The chunked form below keeps all 5000.
    blocks.entries = 2000;
    write("savedata/replay/replay01.zelr", blocks);
    ASSERT_EQ(open(1), SlotOutcome::Opened);
    EXPECT_EQ(cell.tail_head[2], 1800u);
    close_replay(*session, cell);

    ReplayFile chunked;
    chunked.version = format::version_chunked;
    chunked.entries = 5000;
    // A chunked replay needs usable notes to open, so a real block with one car is written; the
    // cars read back have to equal those put in.
    replay_v2::NotesSource notes;
    notes.cars = {{"Driver", 3, replay_v2::first_local_player}};
    chunked.notes = replay_v2::write_replay_notes(notes);
    write("savedata/replay/replay02.zelr", chunked);
    ASSERT_EQ(open(2), SlotOutcome::Opened);
    EXPECT_EQ(cell.state_area, 1);
    EXPECT_EQ(cell.extension, 1);
    EXPECT_EQ(cell.tail_head[2], 5000u);
    EXPECT_EQ(cell.notes.cars, notes.cars);
}

// A chunked replay with no notes once handed memcpy the null data of an empty block; notes that
// give no cars and no block shape refuse the replay.
TEST_F(ReplaySlot, AChunkedReplayWithoutUsableNotesIsRefused) {
    ReplayFile chunked;
    chunked.version = format::version_chunked;
    chunked.entries = 3;
    write("savedata/replay/replay03.zelr", chunked);
    EXPECT_EQ(open(3), SlotOutcome::Refused);
    EXPECT_TRUE(cell.notes.cars.empty());
    // Bytes are present this time but give no usable notes, so a block that is merely not empty is
    // not enough.
    chunked.notes.assign(100, 0x5A);
    write("savedata/replay/replay03.zelr", chunked);
    EXPECT_EQ(open(3), SlotOutcome::Refused);
}

TEST_F(ReplaySlot, FilesThatAreNoReplayAreRefused) {
    struct Case {
        const char* why;
        ReplayFile file;
    };
    // Each file departs from a valid default in what its case names, so a refusal points at that
    // check. All are written to the same slot, each replacing the last.
    ReplayFile no_entries, bad_magic, bad_version, too_many_notes, crossed_mark;
    no_entries.entries = 0;
    bad_magic.magic = "RIFF";
    bad_version.version = 0x50402;
    too_many_notes.version = format::version_chunked;
    too_many_notes.notes.assign(70000, 1);
    crossed_mark.magic = "ZELR";  // the full form's mark on a compatible version
    const Case cases[] = {{"no entries", no_entries},
                          {"magic", bad_magic},
                          {"version", bad_version},
                          {"notes past 65,536 bytes", too_many_notes},
                          {"a mark of the other form", crossed_mark}};
    for (const Case& one : cases) {
        SCOPED_TRACE(one.why);
        write("savedata/replay/replay03.zelr", one.file);
        EXPECT_EQ(open(3), SlotOutcome::Refused);
        // A refused file must not stay open in the cell.
        EXPECT_EQ(cell.replay_file, 0u);
    }
    dir.write("savedata/replay/replay03.zelr", std::string(500, 'Z'));  // shorter than a header
    EXPECT_EQ(open(3), SlotOutcome::Refused);
    EXPECT_TRUE(log.lines().empty());
}

TEST(FileDosTime, ReadsAndSetsTheTimeOfAnOpenFile) {
    test::TempDir dir;
    install::reset_directories();
    // This test has no fixture to change the current folder, so folder 0 is pointed at the
    // temporary one, and the directories are reset at the end for the tests that follow.
    ASSERT_TRUE(install::set_folder(0, dir.path().string() + "/").ok());
    dir.write("files/a.bin", "x");
    files::OpenOutcome opened = files::open_file("files\\a.bin", files::open_read);
    ASSERT_TRUE(opened.opened());
    // The high half is the date: years since 1980, month, day. The low half is the time: hours,
    // minutes and seconds halved, so 15 stands for 30 seconds.
    const std::uint32_t when = (20u << 9 | 2u << 5 | 29u) << 16 | (13u << 11 | 45u << 5 | 15u);
    ASSERT_TRUE(files::io::set_file_dos_time(opened.id, when).ok());
    auto read = files::io::file_dos_time(opened.id);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, when);
    // The low five bits become 15 | 30 = 31, which means 62 seconds and is refused; the other
    // fields stay valid.
    Status bad = files::io::set_file_dos_time(opened.id, when | 30);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().text, "a DOS date that is not a time");
    // Once closed, the id is unknown, and both reading and setting report not found.
    ASSERT_TRUE(files::close_file(opened.id).ok());
    EXPECT_EQ(files::io::file_dos_time(opened.id).error().text, files::not_found_text);
    EXPECT_EQ(files::io::set_file_dos_time(opened.id, when).error().text, files::not_found_text);
    install::reset_directories();
}

}  // namespace
}  // namespace zelk::race::replay
