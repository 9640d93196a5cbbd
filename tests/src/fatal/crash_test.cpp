#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

#include "child.hpp"
#include "fatal/platform_hook_bodies.hpp"
#include "standalone/crash.hpp"
#include "standalone/panic_hook.hpp"
#include "zelk/platform/module_of.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// The run entry's order: program log, hooks, crash sink, handler.
void arm_crash_report() {
    platform_hooks::install(fatal::platform_hook_bodies());
    standalone::open_crash_sink(logfile::program_log_path()->c_str());
    standalone::install_fault_handler();
}

volatile int* volatile null_place = nullptr;

// The faults are the point of these cases: the sanitizers must let them through to the handler.
[[gnu::noinline, gnu::no_sanitize("undefined", "address")]] void write_to_null() { *null_place = 1; }
volatile std::uintptr_t low_address = 0x10;
[[gnu::noinline, gnu::no_sanitize("undefined", "address")]] int read_from_0x10() { return *reinterpret_cast<volatile int*>(low_address); }

TEST(CrashHandler, AWriteToAddressZeroIsReportedAndEndsWithOne) {
    test::TempDir dir;
    int status = test::run_in_child(dir.path(), [] {
        arm_crash_report();
        write_to_null();
    });
    EXPECT_EQ(status, 1);
    auto lines = test::read_lines(dir.path() / "zelk.log");
    ASSERT_EQ(lines.size(), 2u);
    std::string own = platform::own_module_name();
    EXPECT_THAT(lines[0], StartsWith("standalone: the fault is in " + own + "+0x"));
    EXPECT_THAT(lines[0], HasSubstr("; return addresses on the stack: " + own + "+0x"));
    EXPECT_THAT(lines[1], MatchesRegex("standalone: ending: access violation at 0x[0-9a-f]+, writing address 0x0"));
}

TEST(CrashHandler, AReadNamesTheAddress) {
    test::TempDir dir;
    int status = test::run_in_child(dir.path(), [] {
        arm_crash_report();
        ::_exit(read_from_0x10() == 0 ? 9 : 8);
    });
    EXPECT_EQ(status, 1);
    auto lines = test::read_lines(dir.path() / "zelk.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[1], MatchesRegex("standalone: ending: access violation at 0x[0-9a-f]+, reading address 0x10"));
}

TEST(CrashHandler, WithoutASinkItEndsWithOneAndWritesNothing) {
    test::TempDir dir;
    int status = test::run_in_child(dir.path(), [] {
        platform_hooks::install(fatal::platform_hook_bodies());
        standalone::install_fault_handler();
        write_to_null();
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(test::read_text(dir.path() / "zelk.log"), "");
}

// A stack of words laid out by hand: addresses into this program among other words, and an
// unmapped page after it.
class StackScan : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        void* area = ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(area, MAP_FAILED);
        area_ = static_cast<std::uintptr_t*>(area);
        ::munmap(reinterpret_cast<char*>(area) + page_, page_);
        ASSERT_EQ(::pipe(pipe_), 0);
    }
    void TearDown() override {
        ::munmap(area_, page_);
        ::close(pipe_[0]);
    }
    std::string scan(std::uintptr_t* sp) {
        standalone::ReportWriter writer(pipe_[1]);
        standalone::write_return_addresses(writer, platform::own_module_name(), reinterpret_cast<std::uintptr_t>(sp));
        writer.flush();
        ::close(pipe_[1]);
        std::string out;
        char chunk[4096];
        for (ssize_t n; (n = ::read(pipe_[0], chunk, sizeof chunk)) > 0;) out.append(chunk, static_cast<std::size_t>(n));
        return out;
    }
    std::uintptr_t page_ = 0;
    std::uintptr_t* area_ = nullptr;
    int pipe_[2] = {-1, -1};
};

TEST_F(StackScan, ListsAtMost24OwnAddressesSeparatedByOneSpace) {
    auto own = reinterpret_cast<std::uintptr_t>(&write_to_null);
    for (int i = 0; i < 60; ++i) area_[i] = i % 2 ? own : 0x1234;
    std::string listed = scan(area_);
    std::string name = platform::own_module_name();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), ' '), 23);
    EXPECT_THAT(listed, StartsWith(name + "+0x"));
    EXPECT_NE(listed.back(), ' ');
}

TEST_F(StackScan, StopsAtTheFirstWordThatCannotBeRead) {
    auto own = reinterpret_cast<std::uintptr_t>(&write_to_null);
    std::size_t words = page_ / sizeof(std::uintptr_t);
    area_[words - 2] = own;
    area_[words - 1] = own;
    std::string listed = scan(area_ + words - 2);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '+'), 2);
}

TEST(ReportWriter, FlushesWhenFullAndReplacesBadUtf8) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        standalone::ReportWriter writer(fds[1]);
        writer.append(std::string(1500, 'a'));
        writer.append_lossy("m\xFFz\xC3\xA9");
        writer.append_hex(0);
        writer.append_hex(0xABCDEF);
        writer.flush();
    }
    ::close(fds[1]);
    std::string out(2000, '\0');
    std::size_t got = 0;
    for (ssize_t n; (n = ::read(fds[0], out.data() + got, out.size() - got)) > 0;) got += static_cast<std::size_t>(n);
    ::close(fds[0]);
    out.resize(got);
    EXPECT_EQ(out, std::string(1500, 'a') + "m\xEF\xBF\xBDz\xC3\xA9" + "0x0" + "0xabcdef");
}

TEST(PanicHook, LineForm) {
    std::source_location where = std::source_location::current();
    std::string line = standalone::panic_line("audio", 4, where, "the mixer broke", "0: somewhere");
    EXPECT_EQ(line, "standalone: panic on thread audio (ThreadId(4)): panicked at " + location_text(where) +
                        ":\nthe mixer broke\n0: somewhere");
    EXPECT_EQ(standalone::panic_line("main", 1, where, std::nullopt, "bt"),
              "standalone: panic on thread main (ThreadId(1)): panicked at " + location_text(where) + "\nbt");
}

TEST(PanicHook, EveryPanicOfANamedThreadIsLogged) {
    test::TempDir dir;
    int status = test::run_in_child(dir.path(), [] {
        standalone::install_panic_hook();
        std::thread audio([] {
            pthread_setname_np(pthread_self(), "audio");
            try {
                panic("the mixer broke");
            } catch (const Panic&) {
            }
        });
        audio.join();
        try {
            panic("on main");
        } catch (const Panic&) {
        }
    });
    EXPECT_EQ(status, 0);
    std::string log = test::read_text(dir.path() / "zelk.log");
    EXPECT_THAT(log, MatchesRegex("(.|\n)*standalone: panic on thread audio \\(ThreadId\\([0-9]+\\)\\): panicked at "
                                  ".*crash_test.cpp:[0-9]+:[0-9]+:\nthe mixer broke\n(.|\n)*"));
    EXPECT_THAT(log, HasSubstr("standalone: panic on thread main ("));
}

}  // namespace
}  // namespace zelk
