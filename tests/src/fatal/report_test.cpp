/*
 * Checks the fatal report: its text, its log lines and what happens to the process and its threads
 * afterwards. A breakpoint code returns from fatal::report, so the text of those reports is
 * compared in this process; codes that stop the program run in a child, whose exit status and
 * files tell the result. Stops on a worker go through a worker link, replaced here by small
 * functions that record being called. The formatter uses the code and message of the latest
 * report, so each text test calls report first.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "child.hpp"
#include "fatal/report.hpp"
#include "fatal/worker_link.hpp"
#include "standalone/last_file_name.hpp"
#include "standalone/thread_number.hpp"
#include "zelk/base/memory/report_buffer.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// The words are in the order the report prints them: EAX, EBX, ECX, EDX, ESI, EDI, ESP, EBP and
// last the flags. Bits 0, 2 and 7 are carry, parity and sign, so C, P and S read 1, and Z and V
// read 0.
fatal::FaultRegisters sample_registers() {
    fatal::FaultRegisters r;
    r.words = {0x11111111, 0x22222222, 0x33333333, 0xDEADBEEF, 0x5, 0x6, 0x0012FF80, 0x0012FFC0,
               (1u << 0) | (1u << 7) | (1u << 2)};
    return r;
}

// Breakpoint codes return, so their report text can be read in this process.
struct Golden {
    const char* name;
    std::uint32_t code;
    const char* message;
    // A null pointer means that no file is remembered, which leaves out the "Last file" line.
    const char* file;
    bool registers;
    const char* expected;
};

// In these messages \\n is a backslash and an n, two characters that the report turns into a line
// break. With bit 28 set in the code, the heading, the last file and the registers are left out
// even though they are given.
const Golden golden[] = {
    {"breakpoint", 0xBEEF, "", nullptr, false, "Breakpoint [0000BEEF]\r\n"},
    {"message split at the literal backslash n", 0x1, "first\\nsecond", nullptr, false,
     "Breakpoint [00000001]\r\nfirst\r\nsecond\r\n"},
    {"a lone backslash stays", 0x2, "a\\b\\", nullptr, false, "Breakpoint [00000002]\r\na\\b\\\r\n"},
    {"message only with bit 28", 0x10000000, "only this", "files\\x", true, "only this\r\n"},
    {"last file", 0x3, "m", "files\\d\\gfx\\jade.bun", false,
     "Breakpoint [00000003]\r\nm\r\nLast file: `files\\d\\gfx\\jade.bun'\r\n"},
    {"registers", 0x4, "", nullptr, true,
     "Breakpoint [00000004]\r\n"
     "EAX=11111111\tEBX=22222222\tECX=33333333\tEDX=DEADBEEF\r\n"
     "ESI=00000005\tEDI=00000006\tESP=0012FF80\tEBP=0012FFC0\r\n"
     "C=1  Z=0  S=1  V=0  P=1"},
};

TEST(FaultReport, GoldenTexts) {
    for (const Golden& g : golden) {
        SCOPED_TRACE(g.name);
        // Passing nullopt clears the name, so a case without a file does not show the one from the
        // case before.
        fatal::last_file::remember(g.file ? std::optional<std::string_view>(g.file) : std::nullopt);
        auto registers = g.registers ? std::optional(sample_registers()) : std::nullopt;
        fatal::report(g.code, g.message, registers);
        EXPECT_EQ(fatal::format_fault_report(registers), g.expected);
    }
    // The name outlives the test and would show up in later reports.
    fatal::last_file::remember(std::nullopt);
}

TEST(FaultReport, RegisterBlockPlaces) {
    fatal::report(0x5, "");
    std::string block = fatal::format_fault_report(sample_registers()).substr(std::string("Breakpoint [00000005]\r\n").size());
    // Each register line is four fields of 12, three tabs and a line end, 53 in all. Two of them
    // and the 23 characters of flags make 129.
    EXPECT_EQ(block.size(), 129u);
    EXPECT_EQ(block.substr(4, 8), "11111111");
    // EBP is the fourth field of the second line: 53 + 3 * 13 + 4 = 96.
    EXPECT_EQ(block.substr(96, 8), "0012FFC0");
    // The flags start at 106, so the value of C is at 108, and that of P, 20 further on, is the
    // block's last character.
    EXPECT_EQ(block[108], '1');
    EXPECT_EQ(block[128], '1');
}

TEST(FaultReport, MessageWithANulCarriesNoMessageLines) {
    // The length of 8 carries the zero byte into the view. Such a message is dropped as a whole,
    // not cut at the zero, and the heading stays.
    fatal::report(0x6, std::string_view("bad\0text", 8));
    EXPECT_EQ(fatal::last_fatal_text(), std::nullopt);
    EXPECT_EQ(fatal::format_fault_report(std::nullopt), "Breakpoint [00000006]\r\n");
}

TEST(FatalReport, StopOnTheGameThreadLogsReportsAndEndsWithOne) {
    test::TempDir dir;
    int status = test::run_in_child(dir.path(), [] { fatal::report(0x80000001, "two\\nwords"); });
    EXPECT_EQ(status, 1);  // a failure never reads as success
    auto lines = test::read_lines(dir.path() / "zelk.log");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_THAT(lines[0], ::testing::MatchesRegex("fatal::report: thread [0-9]+"));
    EXPECT_EQ(lines.back(), "standalone: ending: fatal error 0x80000001");
    // A stop has its own heading in the game log, and an empty line closes the report.
    EXPECT_EQ(test::read_text(dir.path() / "var/logfile.txt"),
              "Guru Meditation\r\nError code [80000001]\r\ntwo\r\nwords\r\n\r\n");
}

TEST(FatalReport, OnlyTheFirstReportIsKept) {
    test::TempDir dir;
    int status = test::run_in_child(dir.path(), [] {
        fatal::report(0xBEEF, "first");
        // The breakpoint returned, so its text can be checked here; 20 marks a mismatch, apart
        // from the 1 of the stop that follows.
        if (standalone::report_text() != "Breakpoint [0000BEEF]\r\nfirst\r\n") ::_exit(20);
        fatal::report(0x80000002, "second");
    });
    EXPECT_EQ(status, 1);
    std::string game_log = test::read_text(dir.path() / "var/logfile.txt");
    EXPECT_THAT(game_log, HasSubstr("first"));
    EXPECT_THAT(game_log, ::testing::Not(HasSubstr("second")));
    // The second report adds no text to the game log, but its code is the one the program ends
    // with.
    EXPECT_EQ(test::read_lines(dir.path() / "zelk.log").back(), "standalone: ending: fatal error 0x80000002");
}

TEST(FatalReport, AReportLongerThanItsBufferIsRefused) {
    test::TempDir dir;
    // A breakpoint code would normally return. Here the message is too long, so the program ends
    // with 1 before the game log is created.
    int status = test::run_in_child(dir.path(), [] { fatal::report(0xBEEF, std::string(1100, 'x')); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(test::read_lines(dir.path() / "zelk.log").back(),
              "standalone: ending: fatal::report refused (the report does not fit its buffer) on fatal error 0xbeef");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "var/logfile.txt"));
}

// A stand-in for the worker threads: records what the fatal path asks of them.
std::atomic<bool> quit{false}, shutdown_started{false}, routine_ran{false};
constexpr std::uint32_t audio_number = 7;
// exchange gives back the old value, so true goes to the one call that raised the flag and false
// to later ones.
bool raise_quit() { return !quit.exchange(true); }
void lower_quit() { quit = false; }
// Leaves a file besides the flag, because a parent process can see the file but not the child's
// memory.
bool start_shutdown() {
    ::close(::open("shutdown-started", O_CREAT | O_WRONLY, 0666));
    return shutdown_started = true;
}
// Number 7 is kind 1, and -1 says that the number belongs to no worker.
int kind_of(std::uint32_t number) { return number == audio_number ? 1 : -1; }
void run_routine(int kind) { routine_ran = kind == 1; }
// Ends the calling thread alone, so the process lives on and the thread can still be joined.
void end_thread() { pthread_exit(nullptr); }
// The functions are matched to the link's members by position, so their order must follow the
// struct.
const fatal::WorkerLink fake_link{raise_quit, lower_quit, start_shutdown, kind_of, run_routine, end_thread};

TEST(FatalReport, AStopOnAWorkerSetsQuitStartsTheShutdownAndRunsItsRoutineAgain) {
    test::TempDir dir;
    int status = test::run_in_child(dir.path(), [] {
        fatal::set_worker_link(fake_link);
        std::thread audio([] {
            // The number is set on the thread itself, before the report, which uses it to find the
            // worker's kind.
            fatal::set_thread_number(audio_number);
            fatal::report(0x80000010, "the mixer lost its voices");
        });
        // Returns because the stop ended just the audio thread. The child then gives 42 if all
        // three flags are set; a stop that ended the program would give 1.
        audio.join();
        ::_exit(quit && shutdown_started && routine_ran ? 42 : 43);
    });
    EXPECT_EQ(status, 42);
    EXPECT_THAT(test::read_lines(dir.path() / "zelk.log"),
                Contains("fatal::report: fatal error 0x80000010 on the audio thread: its routine again"));
}

TEST(FatalReport, AStopOnTheGameThreadStillEndsTheWorkers) {
    test::TempDir dir;
    int status = test::run_in_child(dir.path(), [] {
        fatal::set_worker_link(fake_link);
        // This thread has no worker number, so the program ends with 1, but the shutdown of the
        // workers is started first.
        fatal::report(0x80000003, "");
    });
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "shutdown-started"));
    EXPECT_EQ(test::read_lines(dir.path() / "zelk.log").back(), "standalone: ending: fatal error 0x80000003");
}

TEST(FatalReport, AStopOnAWorkerBeforeTheStartEndsTheProgram) {
    test::TempDir dir;
    int status = test::run_in_child(dir.path(), [] {
        // No worker link is set here, so there is no shutdown to start and the stop on this thread
        // ends the whole program. Had it ended only the thread, the join would return and the
        // status would be 0.
        std::thread net([] {
            fatal::set_thread_worker_kind(2);
            fatal::report(0x80108601, "");
        });
        net.join();
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(test::read_lines(dir.path() / "zelk.log").back(),
              "standalone: ending: fatal error 0x80108601 on the net receive thread before the start");
}

}  // namespace
}  // namespace zelk
