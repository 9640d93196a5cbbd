/*
 * Checks the game's own log, var/logfile.txt: which lines get in, how they are indented, cut and
 * joined, and that threads do not break each other's lines. Nearby helpers for hex digits, texts
 * with an end mark and damaged data files are tested here too. The writer keeps its switch, level,
 * indent and open line between calls and finds its file from the working folder, so the fixture
 * puts all of these in a known state before each case. Cases that need another instance number or
 * zelk.log run in a child process.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "child.hpp"
#include "files/paths/instance_path.hpp"
#include "logfile/damaged_file.hpp"
#include "logfile/game_log.hpp"
#include "logfile/number_lines.hpp"
#include "logfile/read_c_text.hpp"
#include "zelk/test/reports.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk {
namespace {

// Each case works in a fresh folder with a var folder, the writer started afresh at a line start.
class GameLog : public ::testing::Test {
protected:
    // The order counts: the switch and level must let the empty line through for it to close a
    // line left open, and start_log then removes the file that this line made.
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::create_directories(dir_.path() / "var");
        std::filesystem::current_path(dir_.path());
        logfile::set_log_enabled(true);
        logfile::set_log_level(1);
        logfile::set_log_indent(0);
        logfile::write_line("", true, 1);  // leaves the writer at a line start
        logfile::start_log();
    }
    void TearDown() override {
        logfile::start_log();
        logfile::set_log_level(1);
        logfile::set_log_indent(0);
        // Leaves the temporary folder before dir_ is destroyed, which happens after TearDown.
        std::filesystem::current_path(old_);
    }
    std::string log() const { return test::read_text(dir_.path() / "var/logfile.txt"); }
    bool log_exists() const { return std::filesystem::exists(dir_.path() / "var/logfile.txt"); }

    test::TempDir dir_;
    std::filesystem::path old_;
};

TEST_F(GameLog, LevelZeroMakesNoFile) {
    logfile::set_log_level(0);
    // Level 0 turns the log off altogether: even a line of level 0 is dropped.
    logfile::write_line("anything", true, 0);
    logfile::write_line("anything", true, 1);
    EXPECT_FALSE(log_exists());
}

TEST_F(GameLog, LevelAndSwitchGateLines) {
    // A line passes when its level is not above the one set, so 2 is dropped at level 1. A dropped
    // line does not create the file either.
    logfile::write_line("deep", true, 2);
    EXPECT_FALSE(log_exists());
    logfile::set_log_enabled(false);
    logfile::write_line("in a race", true, 1);
    EXPECT_FALSE(log_exists());
    logfile::set_log_enabled(true);
    logfile::write_line("after the race", true, 1);
    EXPECT_EQ(log(), "after the race\r\n");
}

// An indent of 100 is cut to 80 and one of -3 counts as 0.
TEST_F(GameLog, IndentIsCappedAndOnlyAtALineStart) {
    logfile::set_log_indent(100);
    logfile::write_line("a", true, 1);
    logfile::set_log_indent(-3);
    logfile::write_line("b", true, 1);
    logfile::set_log_indent(2);
    // With false the text ends in a space instead of a line end, and the next piece follows on the
    // same line without an indent.
    logfile::write_line("getrepsaveslotname result=", false, 1);
    logfile::write_line("slot 1", true, 1);
    // An empty text at a line start still gets its indent, hence the two spaces in the last line.
    logfile::write_line("", true, 1);
    EXPECT_EQ(log(), std::string(80, ' ') + "a\r\nb\r\n  getrepsaveslotname result= slot 1\r\n  \r\n");
}

TEST_F(GameLog, LongTextsAreCutAt941BytesWithTheIndent) {
    logfile::set_log_indent(5);
    std::string text(2000, 'x');
    logfile::write_line(text, true, 1);
    logfile::write_line(text, false, 1);
    logfile::write_line(text, true, 1);  // a later piece: no indent, its own room
    // 5 spaces and 936 letters make 941. The space or line end after a text comes on top of that.
    std::string cut = std::string(5, ' ') + std::string(936, 'x');
    std::string expected = cut + "\r\n" + cut + " " + std::string(941, 'x') + "\r\n";
    EXPECT_EQ(log(), expected);
}

// A line of pieces reaches the file whole with its end: a line another thread writes in between
// comes before it, never inside it; a line its thread leaves open goes out when the thread ends.
TEST_F(GameLog, AThreadsLineOfPiecesIsNeverSplitByAnotherThreadsLine) {
    logfile::write_line("AUD: open failed:", false, 1);
    // An unfinished line is held back, so there is no file yet.
    EXPECT_FALSE(log_exists());
    std::thread([] { logfile::write_line("NET: Lets rally", true, 1); }).join();
    logfile::write_line("no sound driver or device", true, 1);
    // This thread ends without closing its line. The join waits for that end, after which the text
    // is in the file with its last space and no line end.
    std::thread([] {
        logfile::write_line("SAM:", false, 1);
        logfile::write_line("left open", false, 1);
    }).join();
    EXPECT_EQ(log(), "NET: Lets rally\r\nAUD: open failed: no sound driver or device\r\nSAM: left open ");
}

TEST_F(GameLog, StartLogRemovesTheFileAndTheNextLineMakesItAgain) {
    logfile::write_line("old", true, 1);
    // Removing the file is all that shows here; the new one appears with the next line that is
    // written.
    logfile::start_log();
    EXPECT_FALSE(log_exists());
    logfile::write_line("new", true, 1);
    EXPECT_EQ(log(), "new\r\n");
}

TEST_F(GameLog, EightWritersNeverInterleave) {
    constexpr int per_thread = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t) {
        writers.emplace_back([t] {
            // Each line is 309 bytes, well under the cut at 941, so it must come back unchanged.
            std::string text = "writer " + std::to_string(t) + " " + std::string(300, static_cast<char>('a' + t));
            for (int i = 0; i < per_thread; ++i) logfile::write_line(text, true, 1);
        });
    }
    for (auto& w : writers) w.join();
    std::vector<int> counts(8);
    std::string all = log();
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t end = all.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        std::string line = all.substr(at, end - at);
        // "writer " takes indexes 0 to 6, so index 7 is the writer's number, a single digit as
        // there are eight writers. The check on the next line guards the index into counts.
        int t = line[7] - '0';
        ASSERT_TRUE(t >= 0 && t < 8) << line;
        EXPECT_EQ(line, "writer " + std::to_string(t) + " " + std::string(300, static_cast<char>('a' + t)));
        ++counts[t];
        at = end + 2;
    }
    // The comparison above finds mixed lines; the counts find lost or doubled ones.
    for (int c : counts) EXPECT_EQ(c, per_thread);
}

TEST_F(GameLog, NumberLinesAndCTexts) {
    // The flag closes the line, as in write_line, so two numbers share a line with a space between
    // them.
    logfile::write_number(-2147483648, false);
    logfile::write_number(0, true);
    logfile::write_hex(26, false);
    logfile::write_hex(0xFFFFFFFF, true);
    // The view is 14 bytes long and has a zero byte at index 5, where the logged text stops.
    logfile::log_c_text(nullptr, std::string_view("up to\0not this", 14));
    EXPECT_EQ(log(), "-2147483648 0\r\n0000001A FFFFFFFF\r\nup to\r\n");
}

TEST(GameLogInstance, AnInstanceWritesIntoItsOwnFolder) {
    test::TempDir dir;
    int status = test::run_in_child(dir.path(), [] {
        // The instance number belongs to the process, so it is set in a child and the other cases
        // keep their folder.
        shell::set_instance_number(3);
        std::filesystem::create_directories("instances/3/var");
        logfile::start_log();
        logfile::write_line("instance three", true, 1);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(test::read_text(dir.path() / "instances/3/var/logfile.txt"), "instance three\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "var/logfile.txt"));
}

TEST(HexDigits, LowestDigitsUpperCase) {
    EXPECT_EQ(text::hex_digits(0x12345, 8), "00012345");
    // A value wider than the count loses its high digits, and a narrower one is filled with zeros
    // on the left.
    EXPECT_EQ(text::hex_digits(0x12345, 2), "45");
    EXPECT_EQ(text::hex_digits(0x1A, 4), "001A");
    EXPECT_EQ(text::hex_digits(0xABCDEF01, 8), "ABCDEF01");
}

TEST(ReadCText, EndsAndRefusals) {
    test::ReportCatcher reports;
    // The length is given because the text has a zero byte inside, where the constructor would
    // otherwise stop.
    std::string bytes("ab\0cd", 5);
    // The lambda shares its name with the namespace, which works because a name before :: is not
    // looked up among variables.
    auto place = [&](std::size_t offset) {
        return place::TextPlace{bytes.size(), [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); },
                                offset};
    };
    EXPECT_EQ(place::read_c_text(place(0)).value(), "ab");
    EXPECT_EQ(place::read_c_text(place(2)).value(), "");
    // From offset 3 there is "cd" and no zero byte. Offset 5, the size itself, fails in the same
    // way with nothing to read.
    EXPECT_EQ(place::read_c_text(place(3)).error().text, "a text without its end in its buffer");
    EXPECT_EQ(place::read_c_text(place(5)).error().text, "a text without its end in its buffer");
    EXPECT_TRUE(reports.lines().empty());
    // Offset 6 lies beyond the size of 5. This is the one case that is also reported, not just
    // returned as an error.
    EXPECT_EQ(place::read_c_text(place(6)).error().text, "past the end of a buffer");
    EXPECT_EQ(reports.lines().size(), 1u);
}

TEST(DamagedFile, LogsTheDetailsAndGivesTheFixedNotice) {
    test::TempDir dir;
    int status = test::run_in_child(dir.path(), [] {
        // The file name and the cause go to the log, while the error that comes back has a fixed
        // text pointing there.
        Error e = files::report_damaged_file("files\\d\\level1.bin", "a back reference before the start");
        if (e.kind != ErrorKind::Recoverable || e.text != "A packed data file of the game is damaged (see zelk.log).") {
            ::_exit(3);
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(test::read_lines(dir.path() / "zelk.log"),
              std::vector<std::string>{"files: files\\d\\level1.bin is damaged: a back reference before the start"});
}

}  // namespace
}  // namespace zelk
