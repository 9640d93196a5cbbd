// A test run in a synthetic game folder of its own (the current folder while it runs) holding one
// language, English, whose lexicon the test writes; with a fresh set of owners and the steps that
// choose and load the language.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "files/paths/directories.hpp"
#include "install/steps/config_files.hpp"
#include "owners/owners.hpp"
#include "system/start/language_step.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/test/language_files.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {

// Owners are never freed, as in the game; every test takes a fresh set, kept reachable here.
inline Owners& fresh_owners() {
    static auto* built = new std::vector<Owners*>;  // never destroyed, so the owners stay reachable
    built->push_back(&build_owners());
    return *built->back();
}

class LanguageFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        before = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        install::reset_directories();
        dir.write("var/keep", "");
        dir.write("lang.cfg", "lang1=English:english\\\r\n");
    }
    void TearDown() override {
        // The loaded language's case tables are the process's: back to the first ones.
        strings::reset_lower_table();
        install::reset_directories();
        std::filesystem::current_path(before);
    }
    void write_lexicon(MessageOf message) { write_language(dir, "files/english/locale/", message); }
    // The steps before it that choose the language, then the step.
    Status load_language() {
        EXPECT_TRUE(install::config_files::load_languages(*owners.install_vars, owners.system->scratch));
        EXPECT_TRUE(install::config_files::load_record(owners.system->scratch));
        return language::load_language(owners);
    }
    TempDir dir;
    std::filesystem::path before;
    Owners& owners = fresh_owners();
};

}  // namespace zelk::test
