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
constexpr int cannot_unshare = 97;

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
    environment.insert(environment.end(), added_environment.begin(), added_environment.end());
    for (char** at = environ; *at; ++at) {
        if (!std::string_view(*at).starts_with(std::string(inner_marker) + "=")) environment.emplace_back(*at);
    }
    std::vector<char*> environment_pointers;
    for (auto& entry : environment) environment_pointers.push_back(entry.data());
    environment_pointers.push_back(nullptr);
    std::string filter_text = "--gtest_filter=" + std::string(inner_test);
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, filter_text.data(), nullptr};

    pid_ = ::fork();
    if (pid_ == 0) {
        const int output = ::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (output >= 0) {
            ::dup2(output, 1);
            ::dup2(output, 2);
        }
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            const int why = ::open(why_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (why >= 0) {
                const char* text = ::strerror(errno);
                (void)!::write(why, text, std::strlen(text));
            }
            ::_exit(cannot_unshare);
        }
        ::execve(program, arguments, environment_pointers.data());
        ::_exit(127);
    }
    if (pid_ < 0) ended_ = NamespaceRun{false, "no process could be started for the namespace", -1, ""};
}

NamespaceProcess::~NamespaceProcess() { (void)wait(); }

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
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (run.exit_code == cannot_unshare) {
        run.why = "unshare -n is not permitted here (" + read_all(folder_.path() / "why") +
                  "): the test needs a network namespace";
    } else {
        run.available = true;
        run.output = read_all(folder_.path() / "output");
    }
    ended_ = run;
    return run;
}

NamespaceRun run_in_net_namespace(std::string_view inner_test) { return NamespaceProcess(inner_test).wait(); }

bool inside_net_namespace() {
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
