// The program log of a test process, opened once in the system's temporary folder (removed at
// exit) and read back: a ProgramLog gives the lines written since it was made or cleared. For
// tests of the platform library and above, which hold the log writer.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/platform/program_log.hpp"

namespace zelk::test {

// The program log of this test process: opened once in the temporary folder, unless the
// process opened one already, and removed at exit. A death test's forked child runs the exit
// handlers too: only the process that opened it removes it.
inline std::string open_test_program_log() {
    if (auto open = logfile::program_log_path()) return *open;
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zelk-test-" + std::to_string(::getpid()) + ".log");
    logfile::open_program_log(path.string());
    static const pid_t owner = ::getpid();
    std::atexit([] {
        if (::getpid() == owner) std::filesystem::remove(path);
    });
    return path.string();
}

class ProgramLog {
public:
    ProgramLog() {
        open_test_program_log();
        clear();
    }

    void clear() { mark_ = std::filesystem::file_size(*logfile::program_log_path()); }

    // The lines since the mark, but the block pool's lines on its mapped blocks: they come at
    // process-wide counts that other tests move, so no test can expect them in place.
    std::vector<std::string> lines() const {
        std::vector<std::string> kept;
        for (std::string& line : all_lines())
            if (line.rfind("pointers: the pool maps ", 0) != 0) kept.push_back(std::move(line));
        return kept;
    }
    // As lines(), without the screens' own lines on the keys they take ("…: takes keys", "…: key
    // N taken, item M"), for a test about what a loop or an action traces.
    std::vector<std::string> lines_but_keys() const {
        std::vector<std::string> kept;
        for (std::string& line : lines())
            if (!line.ends_with(": takes keys") && line.find(" taken, item ") == std::string::npos) kept.push_back(std::move(line));
        return kept;
    }
    std::vector<std::string> all_lines() const {
        std::ifstream file(*logfile::program_log_path(), std::ios::binary);
        file.seekg(static_cast<std::streamoff>(mark_));
        std::vector<std::string> kept;
        for (std::string line; std::getline(file, line);) kept.push_back(line);
        return kept;
    }

    // Some line since the mark holds the text.
    bool contains(std::string_view text) const {
        for (const std::string& line : lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::string last() const {
        auto all = lines();
        return all.empty() ? std::string() : all.back();
    }

private:
    std::uintmax_t mark_ = 0;
};

}  // namespace zelk::test
