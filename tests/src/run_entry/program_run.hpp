// Runs the built zelk_decomp in a folder and gives its exit code and output.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelk::test {

struct ProgramRun {
    int exit_code = -1;  // -1 when it did not end by itself
    std::string out;
    std::string err;
};

struct RunOptions {
    std::vector<std::string> environment;                 // "NAME=value" added to ours
    std::optional<std::chrono::milliseconds> terminate_after;  // send SIGTERM after this long
    bool no_stdout = false;                                    // start it with standard output closed
};

ProgramRun run_program(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                       const RunOptions& options = {});

std::string read_text(const std::filesystem::path& path);

}  // namespace zelk::test
