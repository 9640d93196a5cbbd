/*
 * Runs one GoogleTest case again in a child process with its own network and mount namespaces. The
 * constructor forks and re-executes the test program with a filter and a marker variable; in the
 * child, inside_net_namespace sees the marker and prepares the network. The child leaves its
 * output, or the reason for a failed setup, in files of folder_, which wait reads after reaping
 * it. The result is kept in ended_, so wait may be called repeatedly.
 */
#include "zelk/test/net_namespace.hpp"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zelk::test {

namespace {

constexpr const char* inner_marker = "ZELK_TEST_NET_NAMESPACE";
// The child's exit code for a failed setup; wait would read a test program that exits with 97 the
// same way.
constexpr int cannot_unshare = 97;

// Writes the whole text to a file of /proc; false when it could not. Safe after a fork.
bool write_proc_file(const char* path, const char* text) {
    const int file = ::open(path, O_WRONLY);
    if (file < 0) return false;
    const auto length = static_cast<ssize_t>(std::strlen(text));
    // A short write counts as failure and is not continued, since the kernel takes an id map in
    // one write only.
    const bool whole = ::write(file, text, static_cast<std::size_t>(length)) == length;
    ::close(file);
    return whole;
}

// Records why the namespaces could not be made, for the outer case's skip or failure.
void write_why(const char* path, const char* what) {
    const int why = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (why < 0) return;
    const char* text = ::strerror(errno);
    (void)!::write(why, what, std::strlen(what));
    (void)!::write(why, ": ", 2);
    (void)!::write(why, text, std::strlen(text));
    ::close(why);
}

}  // namespace

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

NamespaceProcess::NamespaceProcess(std::string_view inner_test, const std::vector<std::string>& added_environment) {
    const std::string output_path = (folder_.path() / "output").string();
    const std::string why_path = (folder_.path() / "why").string();
    // Everything the child needs is made before the fork: it only calls what is safe there.
    std::vector<std::string> environment{std::string(inner_marker) + "=1"};
    // Added entries come before inherited ones, so that a lookup taking the first match finds
    // them.
    environment.insert(environment.end(), added_environment.begin(), added_environment.end());
    for (char** at = environ; *at; ++at) {
        if (!std::string_view(*at).starts_with(std::string(inner_marker) + "=")) environment.emplace_back(*at);
    }
    // These pointers lead into the strings above, so environment must not change from here on.
    std::vector<char*> environment_pointers;
    for (auto& entry : environment) environment_pointers.push_back(entry.data());
    environment_pointers.push_back(nullptr);
    std::string filter_text = "--gtest_filter=" + std::string(inner_test);
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, filter_text.data(), nullptr};
    // Without the rights for network and mount namespaces (an unprivileged user), the child
    // makes a user namespace first, in which this user is root: the maps are written before the
    // fork so that the child only writes them.
    const std::string uid_map = "0 " + std::to_string(::geteuid()) + " 1\n";
    // The ids are read before unshare, since in a new user namespace without maps they would read
    // as the overflow id. User 1000 gives "0 1000 1": one id, 0 inside and 1000 outside.
    const std::string gid_map = "0 " + std::to_string(::getegid()) + " 1\n";

    pid_ = ::fork();
    if (pid_ == 0) {
        const int output = ::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Both streams share one open file and so one offset, which keeps them from overwriting
        // each other.
        if (output >= 0) {
            ::dup2(output, 1);
            ::dup2(output, 2);
        }
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNET | CLONE_NEWNS) != 0) {
                write_why(why_path.c_str(), "unshare -n and unshare -rn were both refused");
                ::_exit(cannot_unshare);
            }
            // Order matters: without privileges, the kernel refuses gid_map until setgroups holds
            // deny.
            if (!write_proc_file("/proc/self/uid_map", uid_map.c_str()) ||
                !write_proc_file("/proc/self/setgroups", "deny") ||
                !write_proc_file("/proc/self/gid_map", gid_map.c_str())) {
                write_why(why_path.c_str(), "the user namespace's maps could not be written");
                ::_exit(cannot_unshare);
            }
        }
        // Otherwise mounts made by the test could propagate to the outer mount namespace.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            write_why(why_path.c_str(), "the mount namespace could not be made private");
            ::_exit(cannot_unshare);
        }
        ::execve(program, arguments, environment_pointers.data());
        ::_exit(127);
    }
    // Setting ended_ keeps wait from calling waitpid with -1, which would reap any child of this
    // process.
    if (pid_ < 0) ended_ = NamespaceRun{false, "no process could be started for the namespace", -1, ""};
}

NamespaceProcess::~NamespaceProcess() { (void)wait(); }

// True once the child's network namespace link differs from this process's, which shows only that
// unshare succeeded, not that the test has begun or that loopback is up.
bool NamespaceProcess::entered() const {
    if (pid_ <= 0 || ended_) return false;
    std::error_code failed;
    const auto own = std::filesystem::read_symlink("/proc/self/ns/net", failed);
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < bound) {
        const auto its = std::filesystem::read_symlink("/proc/" + std::to_string(pid_) + "/ns/net", failed);
        if (failed) return false;
        if (its != own) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

NamespaceRun NamespaceProcess::wait() {
    if (ended_) return *ended_;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    const auto read_all = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    NamespaceRun run;
    // A signal is reported as a shell does: 11 becomes 139. A failed execve arrives here as 127
    // and counts as available.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (run.exit_code == cannot_unshare) {
        run.why = "no network namespace could be made here (" + read_all(folder_.path() / "why") +
                  "): the test needs one";
    } else {
        run.available = true;
        run.output = read_all(folder_.path() / "output");
    }
    ended_ = run;
    return run;
}

NamespaceRun run_in_net_namespace(std::string_view inner_test) { return NamespaceProcess(inner_test).wait(); }

bool net_namespace_required() {
    const char* wanted = std::getenv("ZELK_REQUIRE_NET_NAMESPACE");
    return wanted && std::string_view(wanted) == "1";
}

bool inside_net_namespace() {
    // Runs once per process: a new network namespace starts with loopback down, and a socket path
    // on disk would still reach the system bus from inside it.
    static const bool inside = [] {
        const char* marker = std::getenv(inner_marker);
        if (!marker || std::string_view(marker) != "1") return false;
        (void)shell("ip link set lo up");
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zelk-test-no-bus", 1);
        return true;
    }();
    return inside;
}

}  // namespace zelk::test
