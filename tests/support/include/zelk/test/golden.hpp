// Golden text fixtures kept with the tests: a file of lines compared with what a test produces;
// lines starting with '#' are comments. With ZELK_WRITE_GOLDEN set in the environment, the test
// writes what it produced (keeping the comments) instead of trusting the file.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zelk::test {

inline std::vector<std::string> read_golden(const std::filesystem::path& path) {
    std::vector<std::string> rows;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') rows.push_back(line);
    return rows;
}

// The golden rows of the file, after writing `actual` into it when ZELK_WRITE_GOLDEN is set.
inline std::vector<std::string> golden(const std::filesystem::path& path, const std::vector<std::string>& actual) {
    if (std::getenv("ZELK_WRITE_GOLDEN") != nullptr) {
        std::vector<std::string> comments;
        {
            std::ifstream in(path);
            for (std::string line; std::getline(in, line);)
                if (!line.empty() && line[0] == '#') comments.push_back(line);
        }
        std::ofstream out(path);
        for (const auto& line : comments) out << line << '\n';
        for (const auto& row : actual) out << row << '\n';
    }
    return read_golden(path);
}

}  // namespace zelk::test
