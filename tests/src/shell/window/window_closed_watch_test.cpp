#include "shell/window/window_closed_watch.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "shell/window/game_proper.hpp"
#include "standalone/end.hpp"

namespace zelk::files {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the body in a child process and gives its exit code and how long it lived.
template <typename Body>
std::pair<int, double> in_child(Body body) {
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(77);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds};
}

TEST(WindowClosedWatch, EndsTheProgramWithCodeZeroAboutFiveSecondsAfterTheFirstCall) {
    auto [code, seconds] = in_child([] {
        start_window_closed_watch();
        sleep(2);
        start_window_closed_watch();  // a second close starts nothing new
        sleep(20);                    // the watch ends the process before this is over
    });
    EXPECT_EQ(code, 0);
    EXPECT_GE(seconds, 4.5);
    EXPECT_LT(seconds, 9.0);
}

TEST(WindowClosedWatch, StartsNothingOnceTheGameProperHasStarted) {
    auto [code, seconds] = in_child([] {
        detail::set_watch_wait(std::chrono::milliseconds(50));
        startup::mark_game_proper_started();
        start_window_closed_watch();
        usleep(500000);
    });
    EXPECT_EQ(code, 77);
}

TEST(WindowClosedWatch, TheInstallerPagesStartItAgainAfterTheGameProperHasStarted) {
    auto [code, seconds] = in_child([] {
        detail::set_watch_wait(std::chrono::milliseconds(50));
        startup::mark_game_proper_started();
        note_installer_pages_run();
        start_window_closed_watch();
        usleep(2000000);
    });
    EXPECT_EQ(code, 0);
}

TEST(WindowClosedWatch, AnEndOnTheGameThreadAtTheSameTimeIsSafe) {
    // The watch and the game thread end together: one end wins, the process goes once, with code 0.
    auto [code, seconds] = in_child([] {
        detail::set_watch_wait(std::chrono::milliseconds(100));
        start_window_closed_watch();
        usleep(100000);
        standalone::end_with_text("the game thread ends too", 0);
    });
    EXPECT_EQ(code, 0);
    EXPECT_LT(seconds, 5.0);
}

}  // namespace
}  // namespace zelk::files
