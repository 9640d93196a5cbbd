// The program log of a test process: opened once in a temporary file, read back line by line.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "zelk/platform/program_log.hpp"

namespace zelk::test {

inline std::vector<std::string> program_log_lines() {
    static const std::string path = [] {
        std::string p =
            (std::filesystem::temp_directory_path() / ("zelk-files-log-" + std::to_string(getpid())))
                .string();
        logfile::open_program_log(p);
        return p;
    }();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::string last_program_line() {
    auto lines = program_log_lines();
    return lines.empty() ? std::string() : lines.back();
}

}  // namespace zelk::test
