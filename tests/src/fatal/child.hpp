// Runs a piece of a test in a child process, so the program's ends can be watched from outside:
// the child works in its own folder with its program log open, and the parent reads the exit
// status and the files left behind.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fatal/report.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::test {

// The exit status of the child (128 + n when signal n ended it). When the function returns, the
// child exits with 0.
inline int run_in_child(const std::filesystem::path& folder, const std::function<void()>& body) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(99);
        std::filesystem::create_directories("var");
        logfile::open_program_log((folder / "zelk.log").string());
        fatal::forget_reports();
        body();
        std::fflush(nullptr);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> read_lines(const std::filesystem::path& path) {
    std::istringstream in(read_text(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace zelk::test
