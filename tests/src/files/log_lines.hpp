// The program log of a test process (removed at exit), read back line by line.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "zelk/test/program_log.hpp"

namespace zelk::test {

inline std::vector<std::string> program_log_lines() {
    static const std::string path = open_test_program_log();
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
