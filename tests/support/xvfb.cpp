#include "zelk/test/xvfb.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <utility>
#include <vector>

extern char** environ;

namespace zelk::test {

// Xvfb picks the free display number itself (-displayfd), taking it under its own lock, and
// writes it once it takes connections: two tests starting displays together, or another
// program's display appearing beside it, never share one. Its keyboard does not repeat (-r): a
// key typed as a press and a release would otherwise come as two presses or more whenever the
// release reached the server past the repeat delay (a loaded machine slowing xdotool or Xvfb),
// and a key held down stays one press, as its state, until it is let go.
namespace {

// One Xvfb started: its process and display name once it takes connections, else why not.
struct Started {
    pid_t pid = -1;
    std::string name, why;
};

Started start_xvfb(const std::string& screen) {
    int ready[2] = {-1, -1};
    if (::pipe(ready) != 0) return {-1, {}, "no pipe for Xvfb's display number"};
    std::string fd = std::to_string(ready[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd,    "-screen",  "0",
                                     screen, "-nolisten",  "tcp", "-noreset", "-r"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (failed != 0) {
        ::close(ready[0]);
        return {-1, {}, "Xvfb cannot be started (is the xvfb package installed?)"};
    }
    // The number and a line feed, within 10 s; an end of the pipe first means Xvfb stopped.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd wait{ready[0], POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
        char bytes[16];
        const ssize_t got = ::read(ready[0], bytes, sizeof bytes);
        if (got <= 0) break;
        number.append(bytes, static_cast<std::size_t>(got));
    }
    ::close(ready[0]);
    if (const std::size_t end = number.find('\n'); end != std::string::npos && end > 0)
        return {pid, ":" + number.substr(0, end), {}};
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return {-1, {}, "no display could be started with Xvfb"};
}

}  // namespace

// A display number is shared by every network namespace's servers (the lock and socket files)
// but an abstract socket is not: a server in a test's own namespace can pick a number that a
// server starting elsewhere takes at the same time, and stops at once. It is started again, and
// then picks a number that is free.
VirtualDisplay::VirtualDisplay(const std::string& screen) {
    constexpr int tries = 5;
    for (int k = 0; k < tries; ++k) {
        Started started = start_xvfb(screen);
        if (started.pid > 0) {
            pid_ = started.pid;
            name_ = std::move(started.name);
            return;
        }
        why_ = std::move(started.why);
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

}  // namespace zelk::test
