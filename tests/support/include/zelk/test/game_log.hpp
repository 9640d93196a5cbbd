// The game log var\logfile.txt of a test: while a GameLog lives, the working folder is a
// temporary one holding var/, the log is on at level 1 with no indent and started afresh, and
// text() reads back what was written. For tests of the program's code, which holds the log.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "logfile/game_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {

class GameLog {
  public:
    GameLog() : old_(std::filesystem::current_path()) {
        std::filesystem::create_directories(dir_.path() / "var");
        std::filesystem::current_path(dir_.path());
        logfile::set_log_enabled(true);
        logfile::set_log_level(1);
        logfile::set_log_indent(0);
        logfile::start_log();
    }
    ~GameLog() {
        logfile::start_log();
        std::filesystem::current_path(old_);
    }
    GameLog(const GameLog&) = delete;
    GameLog& operator=(const GameLog&) = delete;

    std::string text() const {
        std::ifstream file(dir_.path() / "var/logfile.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

  private:
    TempDir dir_;
    std::filesystem::path old_;
};

}  // namespace zelk::test
