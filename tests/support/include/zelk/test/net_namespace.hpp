// Network tests that send beyond a single loopback socket run inside network and mount
// namespaces of their own (inside a user namespace too, where this user may not make them
// otherwise): the outer test runs one test of the same program again in a new
// process inside them (loopback up, no way out), and that inner test checks where it runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/test/temp_dir.hpp"

namespace zelk::test {

struct NamespaceRun {
    bool available = false;  // false: the namespaces could not be made here (why says so)
    std::string why;
    int exit_code = -1;
    std::string output;  // the inner run's standard output and error
};

// The test "Suite.Name" of this program running in a process of its own inside new network
// and mount namespaces, with the environment entries added ("NAME=value").
class NamespaceProcess {
  public:
    explicit NamespaceProcess(std::string_view inner_test, const std::vector<std::string>& added_environment = {});
    ~NamespaceProcess();  // waits for the process when nobody did
    NamespaceProcess(const NamespaceProcess&) = delete;
    NamespaceProcess& operator=(const NamespaceProcess&) = delete;

    int pid() const { return pid_; }
    // Waits until the process is inside its own network namespace (it makes it as it starts);
    // false when it ended first or the bound passed.
    bool entered() const;
    // Waits for the process to end.
    NamespaceRun wait();

  private:
    TempDir folder_;
    int pid_ = -1;
    std::optional<NamespaceRun> ended_;
};

// Runs the test in such a process and waits for it.
NamespaceRun run_in_net_namespace(std::string_view inner_test);

// Whether a run that cannot make the namespaces fails rather than skips
// (ZELK_REQUIRE_NET_NAMESPACE=1, as CI sets it).
bool net_namespace_required();

// Whether this process is such an inner run; its first call brings loopback up and points the
// system bus at nothing, so no announcement leaves it unless the test starts its own daemons.
bool inside_net_namespace();

// Runs a command line through the shell; its exit code.
int shell(const std::string& command);

}  // namespace zelk::test

// The outer test: runs the inner one, skips where namespaces cannot be made (or fails, when
// they are required).
#define ZELK_RUN_IN_NET_NAMESPACE(inner)                                              \
    do {                                                                              \
        const auto zelk_run = ::zelk::test::run_in_net_namespace(inner);              \
        if (!zelk_run.available) {                                                    \
            if (::zelk::test::net_namespace_required()) FAIL() << zelk_run.why;       \
            GTEST_SKIP() << zelk_run.why;                                             \
        }                                                                             \
        EXPECT_EQ(zelk_run.exit_code, 0) << zelk_run.output;                          \
        EXPECT_NE(zelk_run.output.find("[  PASSED  ] 1 test"), std::string::npos)      \
            << "the inner test did not run: " << zelk_run.output;                     \
    } while (false)

// The inner test's first line.
#define ZELK_ONLY_IN_NET_NAMESPACE()                                                                   \
    do {                                                                                               \
        if (!::zelk::test::inside_net_namespace()) GTEST_SKIP() << "runs inside its outer test's namespaces"; \
    } while (false)
