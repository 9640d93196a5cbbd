// Runs the built zelk_decomp in a folder and gives its exit code and output.
#pragma once

#include <chrono>
#include <cstdint>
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
    // "NAME=value", in place of ours of that name; "NAME" alone takes ours of that name away.
    std::vector<std::string> environment;
    // ZELK_FRAMES: a run that opens its window ends by itself after these frames (none: it runs
    // until the window is closed).
    std::optional<std::uint32_t> frames = 1;
    std::optional<std::chrono::milliseconds> terminate_after;  // send SIGTERM after this long
    bool no_stdout = false;                                    // start it with standard output closed
    // A run still going after this long is killed and reads as not ended by itself, so that a
    // program that never ends fails its test instead of stopping the whole test run. It is a
    // guard against hangs only, well past what a run takes on a loaded machine (a minute-long
    // race run was seen there) and inside CTest's five minutes a case.
    std::chrono::milliseconds give_up_after{240'000};
};

ProgramRun run_program(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                       const RunOptions& options = {});

std::string read_text(const std::filesystem::path& path);

// The log without the Discord writer's lines: that thread runs beside the main one from the
// first frame on, so its lines may come between any two of the main thread's.
std::string main_thread_lines(const std::string& log);

}  // namespace zelk::test
