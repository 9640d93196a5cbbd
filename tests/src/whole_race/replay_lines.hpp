// The "replay check" lines a run's log holds, for comparing a play-back with its recording.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::test {

// The replay check lines of a log, each with its mode word taken out: the clock, and each car's
// record hash, speed and gear.
inline std::vector<std::string> replay_check_lines(const std::string& log, std::string_view mode) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    const std::string mark = "replay check: " + std::string(mode) + ", ";
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(mark);
        if (at == std::string::npos) continue;
        lines.push_back(line.substr(at + mark.size()));
    }
    return lines;
}

}  // namespace zelk::test
