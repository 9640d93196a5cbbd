// A game folder with a language folder "files/locale/" (the "%" of game paths), a game log at
// the level a test sets, and helpers that write language sources, locale and keyboard files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "../install/in_folder.hpp"
#include "files/paths/directories.hpp"
#include "logfile/game_log.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/test/language_files.hpp"

namespace zelk::test {

class LanguageFolder : public InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        dir.write("var/keep", "");
        logfile::set_log_enabled(true);
        logfile::set_log_level(1);
        logfile::start_log();
        string_table::reset_failure_log_for_tests();
    }
    void TearDown() override {
        logfile::start_log();
        logfile::set_log_level(1);
        InFolder::TearDown();
    }
    std::string game_log() const {
        return std::filesystem::exists(dir.path() / "var/logfile.txt") ? read("var/logfile.txt") : "";
    }
    // The text of message k in the generated sources.
    static std::string message(std::uint32_t k) {
        if (k == 2) return "";
        if (k == 3) return "";
        return k % 5 == 0 ? "" : "text " + std::to_string(k % 40) + " of " + std::to_string(k);
    }
    static std::string source(std::uint32_t count = language_messages) {
        return lexicon_source(count, message);
    }
    void write_source(const std::string& text, const char* name = "lexicon.txt") const {
        dir.write(std::string("files/locale/") + name, text);
    }
    static std::string locale(std::uint8_t number = 1, std::uint8_t value = 9) {
        return locale_file(number, value);
    }
};

}  // namespace zelk::test
