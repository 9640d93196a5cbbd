/*
 * Drives files through their ids: a game path is opened to get an id, which reads, writes, seeks
 * and the close then take, and whole-file and scratch helpers are tried after that. The fixture
 * points the process-wide install directories at a temporary folder, so game paths land there. The
 * id counter, the last file name and the program log are shared by the process too, and the tests
 * set or read them around each step. Failures come in two kinds kept apart here: a refusal before
 * the host is asked, and a host failure with its own text.
 */
#include "files/open/open_files.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>
#include <vector>

#include "files/open/file_failure.hpp"
#include "files/open/scratch.hpp"
#include "files/paths/resolve_path.hpp"
#include "log_lines.hpp"
#include "standalone/last_file_name.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::files {
namespace {

// The span borrows the text's memory and carries no terminator, so the text has to outlive the
// call that uses it.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A game folder as the data folder of install mode 0, so game paths resolve into it.
class GameFolder : public ::testing::Test {
  protected:
    // The directories belong to the process, so they are reset before and after each test. The
    // folder text needs its closing slash because it is joined to the game path as it stands.
    void SetUp() override {
        install::reset_directories();
        ASSERT_TRUE(install::set_folder(0, dir.path().string() + "/").ok());
        install::set_install_mode(0);
    }
    void TearDown() override { install::reset_directories(); }

    // A failed open is only recorded and its id still returned, since a gtest ASSERT cannot be
    // used in a function that returns a value; the test then runs on with that id.
    FileId open_ok(std::string_view path, std::uint32_t mode) {
        OpenOutcome opened = open_file(path, mode);
        EXPECT_TRUE(opened.opened()) << path << ": " << opened.error.text;
        return opened.id;
    }
    // Reads at most `size` bytes from the id's current position. A failed read counts as zero
    // bytes, so it gives an empty string besides the recorded failure.
    std::string read_all(FileId id, std::size_t size = 64) {
        std::vector<std::uint8_t> buffer(size);
        auto got = read_file(id, buffer);
        EXPECT_TRUE(got.ok());
        return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got.value_or(0)));
    }

    test::TempDir dir;
};

TEST_F(GameFolder, OpensByGamePathInAnyCase) {
    dir.write("Files/D/data.bin", "0123456789");
    const FileId a = open_ok("files\\d\\DATA.BIN", open_read);
    const FileId b = open_ok("files\\d\\data.bin", open_read);
    EXPECT_NE(a, b);
    EXPECT_NE(a, 0u);
    // Each id has its own position: a reads "0123" and stands at 4, b reads "01" from the start,
    // and a then goes on with "456789".
    EXPECT_EQ(read_all(a, 4), "0123");
    EXPECT_EQ(read_all(b, 2), "01");  // its own position
    EXPECT_EQ(read_all(a), "456789");
    EXPECT_EQ(read_all(a), "");  // the end
    // The name is the resolved path of the latest open, still with the game's spelling and
    // backslashes, not the host path that was found.
    EXPECT_EQ(fatal::last_file::name(), dir.path().string() + "/files\\d\\data.bin");
    EXPECT_TRUE(close_file(a).ok());
    // Closing a empties the name although b, the file it named, is still open.
    EXPECT_EQ(fatal::last_file::name(), std::nullopt);
    EXPECT_TRUE(close_file(b).ok());
}

TEST_F(GameFolder, WritingCreatesAndEmpties) {
    // Makes the folder exist as "Files", so the write through "files\" has to find that spelling
    // and not create a second folder.
    dir.write("Files/other", "");
    const FileId w = open_ok("files\\new.txt", open_write);
    auto put = write_file(w, bytes_of("hello"));
    ASSERT_TRUE(put.ok());
    EXPECT_EQ(*put, 5u);
    ASSERT_TRUE(close_file(w).ok());
    EXPECT_EQ(dir.read("Files/new.txt").size(), 5u);  // the folder's own spelling, the game's name
    struct stat st;
    ASSERT_EQ(stat((dir.path() / "Files/new.txt").c_str(), &st), 0);
    // The mask can only be read by setting it, so the second call puts the old one back at once
    // for the whole process.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    // Opening to write empties the file even when nothing is written: the five bytes of "hello"
    // are gone after the close.
    const FileId again = open_ok("FILES\\NEW.TXT", open_write);
    ASSERT_TRUE(close_file(again).ok());
    EXPECT_TRUE(dir.read("Files/new.txt").empty());
}

TEST_F(GameFolder, FailuresCarryTheHostText) {
    OpenOutcome missing = open_file("files\\missing.bin", open_read);
    EXPECT_FALSE(missing.opened());
    EXPECT_FALSE(missing.refused);
    EXPECT_EQ(missing.error.text, "No such file or directory (os error 2)");
    EXPECT_EQ(fatal::last_file::name(), dir.path().string() + "/files\\missing.bin");  // a failed open keeps the name
    EXPECT_EQ(close_file(123456789).error().text, "entity not found");
    EXPECT_EQ(fatal::last_file::name(), std::nullopt);  // even an unknown id empties it

    OpenOutcome refused = open_file(std::string(300, 'x'), open_read);
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(refused.error.text, "resolved path longer than the buffer: the original writes past it");

    // The explicit length 9 keeps the zero byte inside the string. Such a path fails as an
    // ordinary failed open, not as a refusal.
    OpenOutcome with_nul = open_file(std::string("files\\a\0b", 9), open_write);
    EXPECT_FALSE(with_nul.opened());
    EXPECT_FALSE(with_nul.refused);
}

TEST_F(GameFolder, ClosedIdsActAsUnknown) {
    dir.write("files/x", "abc");
    const FileId id = open_ok("files\\x", open_read);
    ASSERT_TRUE(close_file(id).ok());
    std::vector<std::uint8_t> buffer(4);
    EXPECT_EQ(read_file(id, buffer).error().text, "entity not found");
    EXPECT_EQ(write_file(id, bytes_of("z")).error().text, "entity not found");
    EXPECT_FALSE(seek_file(id, 0, 0));
    EXPECT_EQ(close_file(id).error().text, "entity not found");
}

TEST_F(GameFolder, Seeking) {
    dir.write("files/ten", "0123456789");
    const FileId id = open_ok("files\\ten", open_read);
    EXPECT_TRUE(seek_file(id, 4, 0));
    // A negative position from the start fails and leaves the position at 4, so two bytes give
    // "45". From 6, three back is 3, which reads "3".
    EXPECT_FALSE(seek_file(id, -1, 0));  // does not move
    EXPECT_EQ(read_all(id, 2), "45");
    EXPECT_TRUE(seek_file(id, -3, 1));
    EXPECT_EQ(read_all(id, 1), "3");
    EXPECT_TRUE(seek_file(id, 0, 2));
    EXPECT_EQ(read_all(id), "");
    // An origin of 7 acts like 2, the end: 10 - 2 = 8, so "89" is left to read.
    EXPECT_TRUE(seek_file(id, -2, 7));
    EXPECT_EQ(read_all(id), "89");
    EXPECT_FALSE(seek_file(id, -20, 2));  // before the start: the host refuses
    ASSERT_TRUE(close_file(id).ok());
}

TEST_F(GameFolder, PositionsAtOrPastTheLastWordFail) {
    dir.write("files/big", "x");
    const FileId id = open_ok("files\\big", open_read);
    ASSERT_TRUE(seek_file(id, 0x7FFFFFFF, 0));
    // Seeking past the end of the one-byte file is allowed. Twice 0x7FFFFFFF is 0xFFFFFFFE, the
    // highest position that still counts as success.
    EXPECT_TRUE(seek_file(id, 0x7FFFFFFF, 1));  // 0xFFFFFFFE
    EXPECT_FALSE(seek_file(id, 1, 1));          // 0xFFFFFFFF
    EXPECT_FALSE(seek_file(id, 1, 1));          // 0x100000000: the host moved, the answer stays false
    EXPECT_TRUE(seek_file(id, 0, 0));
    ASSERT_TRUE(close_file(id).ok());
}

TEST_F(GameFolder, WholeFileHelpers) {
    std::vector<std::uint8_t> buffer(10, 0xEE);
    // A missing file is not an error of the call: the result is ok and says `opened` false. Only a
    // refused path, as at the end of this test, gives an error.
    auto missing = load_into("files\\none", buffer);
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->opened);
    EXPECT_EQ(missing->count, 0u);
    EXPECT_FALSE(missing->ok);

    dir.write("files/three", "abc");
    auto three = load_into("files\\THREE", buffer);
    ASSERT_TRUE(three.ok());
    EXPECT_TRUE(three->opened && three->ok);
    EXPECT_EQ(three->count, 3u);
    EXPECT_EQ(buffer[0], 'a');
    // Bytes past the count keep what the caller had in the buffer.
    EXPECT_EQ(buffer[3], 0xEE);

    // Saving no bytes still opens the file to write, so its old content is dropped and the save
    // counts as complete.
    auto empty = save_from("files\\three", {});
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->opened && empty->complete);
    EXPECT_TRUE(dir.read("files/three").empty());
    auto saved = save_from("files\\saved", bytes_of("data"));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->count, 4u);
    EXPECT_TRUE(saved->complete);

    auto no_folder = save_from("files\\no\\such\\folder\\x", bytes_of("d"));
    ASSERT_TRUE(no_folder.ok());
    EXPECT_FALSE(no_folder->opened);
    EXPECT_EQ(load_into(std::string(300, 'y'), buffer).error().text,
              "resolved path longer than the buffer: the original writes past it");
}

TEST_F(GameFolder, IdsRunOutOnceAndStartAgainAtOne) {
    dir.write("files/x", "x");
    // Puts the counter at its last value: that id is still given out, the next open is refused,
    // and the one after it starts again at 1, so 0 is not handed out on the way round.
    detail::set_next_file_id(0xFFFFFFFFu);
    const FileId last = open_ok("files\\x", open_read);
    EXPECT_EQ(last, 0xFFFFFFFFu);
    OpenOutcome out = open_file("files\\x", open_read);
    EXPECT_TRUE(out.refused);
    EXPECT_EQ(out.error.text, "the file ids ran out");
    const FileId first = open_ok("files\\x", open_read);
    EXPECT_EQ(first, 1u);
    EXPECT_TRUE(close_file(last).ok());
    EXPECT_TRUE(close_file(first).ok());
    // The counter outlives this test, so later opens in this process go on from 1000.
    detail::set_next_file_id(1000);
}

TEST_F(GameFolder, ACloseWhileAnotherThreadReadsLetsTheReadFinish) {
    dir.write("files/shared", std::string(1 << 16, 's'));
    const FileId id = open_ok("files\\shared", open_read);
    std::atomic<int> reads{0};
    // Reads at the end of the file still succeed with no bytes, so this loop ends only once the id
    // is closed. Were a closed id still readable, the join below would not return.
    std::thread reader([&] {
        std::vector<std::uint8_t> buffer(16);
        while (read_file(id, buffer).ok()) ++reads;
    });
    while (reads.load() < 10) std::this_thread::yield();
    EXPECT_TRUE(close_file(id).ok());
    reader.join();
    EXPECT_GE(reads.load(), 10);
}

TEST_F(GameFolder, ScratchReads) {
    test::program_log_lines();  // opens the log
    dir.write("files/four", "abcd");
    scratch::ScratchArea area;
    {
        // The write hold has to end with this block, because a scratch read throws while one is
        // held, as the last step of this test shows.
        auto w = area.write();
        std::fill(w.bytes().begin(), w.bytes().end(), 0x77);
    }
    const FileId id = open_ok("files\\four", open_read);
    auto read = scratch::read_scratch(area, id, 10, "a packed replay block");
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read->ok);
    EXPECT_EQ(read->count, 4u);
    const auto bytes = area.copy();
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(bytes[4], 0x77);  // the rest keeps its old bytes

    // 0x10000 bytes is the largest request allowed. The file is already at its end, so this read
    // succeeds without any bytes, while one byte more is refused and logged.
    EXPECT_TRUE(scratch::read_scratch(area, id, 0x10000, "the map's scratch buffer").ok());
    auto past = scratch::read_scratch(area, id, 0x10001, "the map's scratch buffer");
    EXPECT_EQ(past.error().text, "a read past the scratch");
    EXPECT_EQ(test::last_program_line(), "scratch: the map's scratch buffer: 0x10001 bytes");
    ASSERT_TRUE(close_file(id).ok());

    // A closed id is not an error of the call here: the result comes back with `ok` false and no
    // bytes.
    auto closed = scratch::read_scratch(area, id, 4, "a packed replay block");
    ASSERT_TRUE(closed.ok());
    EXPECT_FALSE(closed->ok);
    EXPECT_EQ(closed->count, 0u);

    auto held = area.write();
    EXPECT_THROW((void)scratch::read_scratch(area, id, 4, "a packed replay block"), Panic);
}

TEST(FileFailure, LogLine) {
    test::program_log_lines();  // opens the log
    // The path holds code page bytes and the log holds UTF-8, so each \xE9 is expected as
    // \xC3\xA9.
    log_file_failure("copying the replay", "savedata\\replay\\\xE9t\xE9",
                     {"No such file or directory (os error 2)", FileStep::OpeningToRead});
    EXPECT_EQ(test::last_program_line(),
              "files: copying the replay \"savedata\\replay\\\xC3\xA9t\xC3\xA9\": opening the file to read: "
              "No such file or directory (os error 2)");
    EXPECT_EQ(step_name(FileStep::SettingTime), "setting the file's time");
}

}  // namespace
}  // namespace zelk::files
