/*
 * Runs the installed pngcheck tool on a file and turns its exit into a verdict: empty when the
 * tool cannot be executed, true for a normal exit with 0, false for other outcomes, a failed spawn
 * included.
 */
#include "zelk/test/pngcheck.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace zelk::test {

std::optional<bool> pngcheck_accepts(const std::filesystem::path& file) {
    const char* tool = "/usr/bin/pngcheck";
    if (::access(tool, X_OK) != 0) return std::nullopt;
    std::string path = file.string();
    char quiet[] = "-q";
    char* argv[] = {const_cast<char*>(tool), quiet, path.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, tool, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zelk::test
