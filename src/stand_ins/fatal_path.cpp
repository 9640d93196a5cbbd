// STAND-IN: see fatal_path.hpp.
#include "stand_ins/fatal_path.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <fmt/format.h>

namespace zelk::logfile {
namespace {
// Lets the first call of set_program_log fix path and descriptor together; later calls change
// neither.
std::once_flag log_once;
std::string log_path;
// Negative means no log: lines are then dropped and no path is reported.
int log_descriptor = -1;
}  // namespace

// Takes over the descriptor. The first call counts even when its descriptor is negative.
void set_program_log(std::string path, int descriptor) {
    bool taken = false;
    std::call_once(log_once, [&] {
        log_path = std::move(path);
        log_descriptor = descriptor;
        taken = true;
    });
    // A descriptor that was not taken has no other holder here, so it is closed instead of
    // leaking.
    if (!taken && descriptor >= 0) ::close(descriptor);
}

std::optional<std::string> program_log_path() {
    if (log_descriptor < 0) return std::nullopt;
    return log_path;
}

void write_program_line(std::string_view text) {
    if (log_descriptor < 0) return;
    std::string line(text);
    line += '\n';
    std::size_t done = 0;
    // A write may take only part of the line: if 40 of 100 bytes go out, the next call starts at
    // byte 40 and asks for 60. An interrupted call is repeated; another failure drops the rest.
    while (done < line.size()) {
        const ssize_t n = ::write(log_descriptor, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}
}  // namespace zelk::logfile

namespace zelk::standalone {

void end(std::string_view log_text, std::string_view, int code) {
    logfile::write_program_line(fmt::format("standalone: ending: {}", log_text));
    // _Exit runs no destructors or exit handlers and need not flush streams, so buffered output
    // has to go out first.
    std::fflush(stdout);
    std::_Exit(code);
}

void end_with_text(std::string_view text, int code) { end(text, text, code); }

// Leaves no line in the program log; the text goes to standard output and the exit code is 3.
void end_early(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    std::_Exit(3);
}

// None means success, a text is the reason for failure. The working folder belongs to the whole
// process, so relative paths used later start from the new one.
std::optional<std::string> enter_data_folder(const std::string& path) {
    // A path such as "data/.." normalises to "." and needs no change of folder.
    if (std::filesystem::path(path).lexically_normal() == std::filesystem::path(".")) return std::nullopt;
    std::error_code error;
    std::filesystem::current_path(path, error);
    if (error) return fmt::format("{} cannot be entered: {}", path, error.message());
    std::fprintf(stderr, "zelk: the game's data is in %s\n", path.c_str());
    return std::nullopt;
}

}  // namespace zelk::standalone

namespace zelk::fatal {
// Does not return: the process ends with code 1.
void refuse(std::string_view what, std::string_view why) {
    standalone::end_with_text(fmt::format("{} refused: {}", what, why), 1);
}
}  // namespace zelk::fatal
