/*
 * Checks how the program ends: which exit code and which log line each way out gives, and what the
 * platform hooks do. Calls that end the process run in a child whose working folder is a temporary
 * one, and the parent then reads the exit status and the files left there. Settings made in a
 * child, such as installed hooks, a video finisher or a deleter, end with it, so the cases do not
 * affect each other.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "child.hpp"
#include "fatal/platform_hook_bodies.hpp"
#include "input/device_backend.hpp"
#include "fatal/refuse.hpp"
#include "fatal/report.hpp"
#include "fatal/worker_link.hpp"
#include "standalone/end.hpp"
#include "standalone/thread_number.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

TEST(Ends, RefuseLogsTheTextAndExitsWithOne) {
    test::TempDir dir;
    // The first argument names the place and the second the reason; the log line joins them with
    // "refused:".
    int status = test::run_in_child(dir.path(), [] { fatal::refuse("system::read_command_line", "x"); });
    EXPECT_EQ(status, 1);
    EXPECT_THAT(test::read_lines(dir.path() / "zelk.log"),
                Contains("standalone: ending: system::read_command_line refused: x"));
}

TEST(Ends, ProcessRefusalGoesThroughTheErrorHookOnceInstalled) {
    test::TempDir dir;
    int status = test::run_in_child(dir.path(), [] {
        // Once the hooks are in, process::refuse logs in the same form and ends with the same code
        // as fatal::refuse.
        platform_hooks::install(fatal::platform_hook_bodies());
        process::refuse("sdl::open", "no display");
    });
    EXPECT_EQ(status, 1);
    EXPECT_THAT(test::read_lines(dir.path() / "zelk.log"), Contains("standalone: ending: sdl::open refused: no display"));
}

// Needs a process without hooks. The tests here install them in child processes, so this one can
// run in the parent and catch the Panic.
TEST(Ends, ProcessRefusalBeforeTheHooksPanicsWithTheDebugForm) {
    try {
        process::refuse("sdl::open", "no display");
        FAIL() << "refuse returned";
    } catch (const Panic& p) {
        EXPECT_EQ(p.message(), "sdl::open: refused: BadInput(BadInput(\"no display\"))");
    }
}

// A fatal error and bad input each end the program with 1, while a recoverable error is logged and
// the call returns.
TEST(Ends, ErrorKindsHaveTheirOneTreatment) {
    test::TempDir dir;
    // A breakpoint that comes back through the error hook still ends the program.
    int status = test::run_in_child(dir.path(), [] {
        platform_hooks::install(fatal::platform_hook_bodies());
        platform_hooks::get().error_hook("read settings", Error::fatal(0xBEEF, "a breakpoint"));
    });
    EXPECT_EQ(status, 1);
    auto lines = test::read_lines(dir.path() / "zelk.log");
    EXPECT_THAT(lines, Contains("read settings: raises fatal error 0xbeef a breakpoint"));
    EXPECT_THAT(lines, Contains("standalone: ending: read settings: a fatal error came back from its report"));

    test::TempDir second;
    status = test::run_in_child(second.path(), [] {
        // This call has to return, or the line about the language below would never be logged.
        fatal::treat_error("menu table", Error::recoverable("no such car"));
        fatal::treat_error("language", Error::bad_input("the lexicon is too long"));
    });
    EXPECT_EQ(status, 1);
    lines = test::read_lines(second.path() / "zelk.log");
    EXPECT_THAT(lines, Contains("recover: menu table: no such car"));
    EXPECT_THAT(lines, Contains("standalone: ending: language refused: the lexicon is too long"));
}

TEST(Ends, PlatformHookBodies) {
    PlatformHooks hooks = fatal::platform_hook_bodies();
    EXPECT_EQ(hooks.frame_divisor_hook(), 1u);
    // Seconds times 1000 plus the whole milliseconds of the nanoseconds: 12 * 1000 + 999 = 12999,
    // the rest being cut and not rounded up.
    EXPECT_EQ(static_cast<std::uint64_t>(hooks.milliseconds_hook(12, 999'999'999)), 12'999u);
    // The largest 64-bit count of seconds times 1000 no longer fits 64 bits, so the hook has to
    // work in 128.
    unsigned __int128 big = hooks.milliseconds_hook(~0ull, 0);
    EXPECT_EQ(big, static_cast<unsigned __int128>(~0ull) * 1000u);
    DisplayRecord display{1920, 1080, 144.0f};
    DisplayRecord back = hooks.display_refresh_hook(display);
    EXPECT_EQ(back.width, 1920);
    EXPECT_EQ(back.refresh_rate, 144.0f);
    hooks.sound_event_hook();
    // The pads go into the device slot; SDL's joystick part is not started here, so none is listed.
    hooks.controllers_started_hook();
    EXPECT_TRUE(input::backend_devices().empty());
    // Empties the device slot again, as this test runs in the parent and the slot would stay
    // filled for later ones.
    input::install_backend(nullptr);
}

// Answers true, as a finisher does when there was a video to finish.
bool finisher_says_yes() { return true; }
// Leaves a file as its trace, since the parent cannot see the child's memory.
void delete_marker() { ::close(::open("deleted-again", O_CREAT | O_WRONLY, 0666)); }

TEST(Ends, ExitTurnsAnOrderlyEndIntoFourAfterAVideoAndDeletesAgain) {
    test::TempDir dir;
    EXPECT_EQ(test::run_in_child(dir.path(), [] {
                  standalone::set_video_finisher(finisher_says_yes);
                  standalone::exit_with_code(0);
              }),
              4);
    // An end that is already a failure keeps its code: 1 stays 1 with the same finisher.
    EXPECT_EQ(test::run_in_child(dir.path(), [] {
                  standalone::set_video_finisher(finisher_says_yes);
                  standalone::exit_with_code(1);
              }),
              1);
    // Shows that the marker is not there yet, so the check after the next child means something.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "deleted-again"));
    EXPECT_EQ(test::run_in_child(dir.path(), [] {
                  standalone::set_saved_data_deleter(delete_marker);
                  // The deleter runs at the end because the data is marked as deleted. This child
                  // has no finisher, so the code stays 0.
                  standalone::set_saved_data_deleted();
                  standalone::end_with_text("the window was closed", 0);
              }),
              0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "deleted-again"));
}

TEST(Ends, EarlyEndWritesToStandardOutputWithCodeThree) {
    test::TempDir dir;
    int status = test::run_in_child(dir.path(), [] {
        // Points the child's standard output at a file that the parent can read afterwards.
        int out = ::open("out.txt", O_CREAT | O_WRONLY | O_TRUNC, 0666);
        ::dup2(out, STDOUT_FILENO);
        standalone::end_early("Another copy of the program is already running in this folder.");
    });
    EXPECT_EQ(status, 3);
    EXPECT_EQ(test::read_text(dir.path() / "out.txt"),
              "Another copy of the program is already running in this folder.\n");
}

TEST(Ends, EnterDataFolder) {
    test::TempDir dir;
    // An empty result means success. These two names leave the working folder as it is, so they
    // are harmless in the parent.
    EXPECT_EQ(standalone::enter_data_folder("."), std::nullopt);
    EXPECT_EQ(standalone::enter_data_folder("./"), std::nullopt);
    std::string missing = (dir.path() / "none").string();
    auto failed = standalone::enter_data_folder(missing);
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, missing + " cannot be entered: No such file or directory (os error 2)");

    // Entering a real folder changes the working folder of the whole process, so it is done in a
    // child. Codes 5 and 6 tell a refused folder from a wrong one.
    int status = test::run_in_child(dir.path(), [] {
        std::filesystem::create_directories("game");
        if (standalone::enter_data_folder("game")) ::_exit(5);
        if (std::filesystem::current_path().filename() != "game") ::_exit(6);
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace zelk
