#include "zelk/test/net_namespace.hpp"

#include <cerrno>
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

#include "zelk/test/temp_dir.hpp"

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

NamespaceRun run_in_net_namespace(std::string_view inner_test) {
    NamespaceRun run;
    TempDir folder;
    const std::string output_path = (folder.path() / "output").string();
    const std::string why_path = (folder.path() / "why").string();
    const std::string filter = "--gtest_filter=" + std::string(inner_test);

    // Everything the child needs is made before the fork: it only calls what is safe there.
    std::vector<std::string> environment{std::string(inner_marker) + "=1"};
    for (char** at = environ; *at; ++at) {
        if (!std::string_view(*at).starts_with(std::string(inner_marker) + "=")) environment.emplace_back(*at);
    }
    std::vector<char*> environment_pointers;
    for (auto& entry : environment) environment_pointers.push_back(entry.data());
    environment_pointers.push_back(nullptr);
    std::string filter_text = filter;
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, filter_text.data(), nullptr};

    const pid_t child = ::fork();
    if (child < 0) {
        run.why = "no process could be started for the namespace";
        return run;
    }
    if (child == 0) {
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
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const auto read_all = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (run.exit_code == cannot_unshare) {
        run.why = "unshare -n is not permitted here (" + read_all(why_path) + "): the test needs a network namespace";
        return run;
    }
    run.available = true;
    run.output = read_all(output_path);
    return run;
}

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
