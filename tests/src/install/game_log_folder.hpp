// A test inside its own temporary game folder with the game log on at level 1, read back from
// var\logfile.txt, and the program log read back from its mark.
#pragma once

#include <filesystem>
#include <string>

#include "in_folder.hpp"
#include "logfile/game_log.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::test {

class GameLogFolder : public InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        std::filesystem::create_directories(dir.path() / "var");
        logfile::set_log_enabled(true);
        logfile::set_log_level(1);
        logfile::set_log_indent(0);
        logfile::start_log();
        program_log.clear();
    }
    void TearDown() override {
        logfile::start_log();
        logfile::set_log_indent(0);
        InFolder::TearDown();
    }
    std::string game_log() const {
        return std::filesystem::exists(dir.path() / "var/logfile.txt") ? read("var/logfile.txt") : "";
    }

    ProgramLog program_log;
};

}  // namespace zelk::test
