// A game folder with a language folder "files/locale/" (the "%" of game paths), a game log at
// the level a test sets, and helpers that write language sources, locale and keyboard files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "../install/in_folder.hpp"
#include "install/directories.hpp"
#include "logfile/game_log.hpp"
#include "zelk/base/strings/string_table.hpp"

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
    static std::string source(std::uint32_t count = 1879) {
        std::string text = "; generated language\n";
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::string body = message(k);
            text += "T" + std::to_string(k) + " " + (body.empty() ? "{}" : body) + "\n";
        }
        return text;
    }
    void write_source(const std::string& text, const char* name = "lexicon.txt") const {
        dir.write(std::string("files/locale/") + name, text);
    }
    static std::string locale(std::uint8_t number = 1, std::uint8_t value = 9) {
        std::string bytes(48, '\0');
        bytes.replace(0, 4, "LOCL");
        bytes[8] = static_cast<char>(number);
        bytes[15] = static_cast<char>(value);
        return bytes;
    }
};

}  // namespace zelk::test
