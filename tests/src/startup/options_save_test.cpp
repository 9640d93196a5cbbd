// Saving the options: var/zelk.toml always, var\tov.dat only with --save-old-options, nothing
// from a document that cannot be read, and the save on leaving a settings page.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "language_folder.hpp"
#include "net/kept_passwords.hpp"
#include "saves/delete_saved_data.hpp"
#include "fatal/local_time.hpp"
#include "system/main_loop.hpp"
#include "saves/options_file.hpp"
#include "saves/options_state.hpp"
#include "saves/save_game_data.hpp"
#include "standalone/end.hpp"
#include "standalone/process_arguments.hpp"
#include "menu_state/menu_owner.hpp"
#include "zelk/core/options/toml_file.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk {
namespace {

namespace fs = std::filesystem;

class OptionsSave : public test::LanguageFolder {
  protected:
    void SetUp() override {
        LanguageFolder::SetUp();
        os::set_local_clock([] { return std::optional(os::LocalTime{2026, 12, 14, 2, 30, 59}); });
    }
    void TearDown() override {
        os::set_local_clock({});
        LanguageFolder::TearDown();
    }
    bool exists(const char* path) const { return fs::exists(dir.path() / path); }
    void make_live() {
        auto setup = owners.saves->best_times_store->setup.write();
        setup->set_up = true;
        setup->filled = true;
    }
};

TEST_F(OptionsSave, WithoutTheSwitchOnlyTheDocumentIsWritten) {
    dir.write("var/tov.dat", "old");
    ASSERT_TRUE(saves::write_old_options_file(owners));
    EXPECT_TRUE(exists("var/zelk.toml"));
    EXPECT_FALSE(exists("var/zelk.toml.tmp"));
    const auto old = dir.read("var/tov.dat");
    EXPECT_EQ(std::string(old.begin(), old.end()), "old");
}

// The switch and the wipe are process-wide and kept for the run: they are set in a child process,
// which leaves its files in the test's folder.
TEST_F(OptionsSave, WithTheSwitchTheOldFileIsWrittenWhole) {
    const auto save_with_switch = [this] {
        system::keep_process_arguments({"--save-old-options"});
        const Status saved = saves::write_old_options_file(owners);
        std::_Exit(saved ? 0 : 1);
    };
    EXPECT_EXIT(save_with_switch(), ::testing::ExitedWithCode(0), "");
    const auto image = dir.read("var/tov.dat");
    ASSERT_EQ(image.size(), 46'698u);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "Q7CI");
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 4, image.begin() + 12),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 4, 0, 5, 0}));
    std::uint32_t stamp = 0;
    std::memcpy(&stamp, image.data() + 12, 4);
    EXPECT_EQ(stamp, (2026u << 20) | (12u << 16) | (14u << 11) | (2u << 6) | 30u);
    EXPECT_EQ(std::string(image.end() - 4, image.end()), "####");

    // A document that does not parse is replaced whole by the store, and the old file follows.
    fs::remove(dir.path() / "var/tov.dat");
    dir.write("var/zelk.toml", "version = = 2\n");
    EXPECT_EXIT(save_with_switch(), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(exists("var/tov.dat"));
    const auto document = dir.read("var/zelk.toml");
    EXPECT_EQ(std::string(document.begin(), document.end()).rfind("version = 2\n", 0), 0u);
    // The unreadable document is kept whole beside it first.
    const auto bad = dir.read("var/zelk.toml.bad");
    EXPECT_EQ(std::string(bad.begin(), bad.end()), "version = = 2\n");

    // A store that fails leaves the old file unwritten: the error is the message of its kind,
    // after its text on the standard error stream.
    fs::remove(dir.path() / "var/tov.dat");
    fs::create_directories(dir.path() / "var/zelk.toml.tmp");
    const auto refused_save = [this] {
        system::keep_process_arguments({"--save-old-options"});
        const Status saved = saves::write_old_options_file(owners);
        std::_Exit(!saved && saved.error() == Error::bad_input("an options file could not be read or written") ? 0 : 1);
    };
    EXPECT_EXIT(refused_save(), ::testing::ExitedWithCode(0), "options: .*zelk.toml");
    EXPECT_FALSE(exists("var/tov.dat"));

    // An old file whose temporary file cannot be opened is the save's failure, with the opening's
    // reason; the document is stored all the same.
    fs::remove(dir.path() / "var/zelk.toml.tmp");
    fs::create_directories(dir.path() / "var/tov.dat.tmp");
    const auto unopened_save = [this] {
        system::keep_process_arguments({"--save-old-options"});
        const Status saved = saves::write_old_options_file(owners);
        std::_Exit(!saved && saved.error() == Error::bad_input(std::strerror(EISDIR)) ? 0 : 1);
    };
    EXPECT_EXIT(unopened_save(), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(exists("var/tov.dat"));
}

// The host password never reaches a file as text: var/zelk.toml keeps its key and salt, and
// var\tov.dat gets an empty password field. An older document's password line is not kept.
TEST_F(OptionsSave, TheHostPasswordIsWrittenOnlyAsAKey) {
    dir.write("var/zelk.toml", "version = 2\n[network]\npassword = \"hunter2\"\n");
    const auto save_with_password = [this] {
        system::keep_process_arguments({"--save-old-options"});
        const std::string_view typed = "hunter2";
        net::set_host_password(std::span(reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size()), typed.size());
        const Status saved = saves::write_old_options_file(owners);
        std::_Exit(saved ? 0 : 1);
    };
    EXPECT_EXIT(save_with_password(), ::testing::ExitedWithCode(0), "");
    const auto document_bytes = dir.read("var/zelk.toml");
    const std::string document(document_bytes.begin(), document_bytes.end());
    EXPECT_EQ(document.find("hunter2"), std::string::npos) << document;
    EXPECT_EQ(document.find("password ="), std::string::npos) << document;
    EXPECT_NE(document.find("password_key = \""), std::string::npos) << document;
    EXPECT_NE(document.find("password_salt = \""), std::string::npos) << document;
    const auto image = dir.read("var/tov.dat");
    const std::string_view needle = "hunter2";
    EXPECT_EQ(std::search(image.begin(), image.end(), needle.begin(), needle.end()), image.end());
}

TEST_F(OptionsSave, LeavingAPageSavesOnlyWhileTheStoreIsLive) {
    saves::save_on_leaving_page(owners);
    EXPECT_FALSE(exists("var/zelk.toml"));
    make_live();
    saves::save_on_leaving_page(owners);
    EXPECT_TRUE(exists("var/zelk.toml"));

    // A save that fails is logged and the game goes on.
    fs::remove(dir.path() / "var/zelk.toml");
    fs::create_directories(dir.path() / "var/zelk.toml.tmp");
    test::ProgramLog lines;
    testing::internal::CaptureStderr();
    saves::save_on_leaving_page(owners);
    (void)testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines.last(),
              "saves: the settings were not saved on leaving a page: an options file could not be read or written");
}

TEST_F(OptionsSave, NothingIsSavedOnceTheSavedDataIsWiped) {
    make_live();
    const auto wiped = [this] {
        standalone::set_saved_data_deleted();
        saves::save_on_leaving_page(owners);
        std::_Exit(0);
    };
    EXPECT_EXIT(wiped(), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(exists("var/zelk.toml"));
}

// The exit after a yes to "delete all saved data": the closing path saves nothing, and the exit
// empties var (but for the installation's files and the game log) and savedata (down to its
// folders), told in one log line.
TEST_F(OptionsSave, TheExitDeletesTheSavedDataAndNothingIsSavedBeforeIt) {
    make_live();
    dir.write("var/TOV.ZOG", "install state");
    dir.write("var/logfile.txt", "log");
    dir.write("var/install.cfg", "cfg");
    dir.write("var/hst.dat", "times");
    dir.write("var/sub/x", "x");
    dir.write("savedata/savegame/svgame00", "game");
    dir.write("savedata/note", "n");
    test::ProgramLog log;
    const auto close_after_wipe = [this] {
        saves::install_saved_data_deleter();
        standalone::set_saved_data_deleted();
        system::leave_on_close(owners);
    };
    EXPECT_EXIT(close_after_wipe(), ::testing::ExitedWithCode(0), "");
    for (const char* kept : {"var/TOV.ZOG", "var/logfile.txt", "var/install.cfg", "savedata/savegame"})
        EXPECT_TRUE(exists(kept)) << kept;
    for (const char* gone : {"var/hst.dat", "var/sub", "var/zelk.toml", "savedata/savegame/svgame00", "savedata/note"})
        EXPECT_FALSE(exists(gone)) << gone;
    const auto lines = log.lines();
    // The keep file of the folder fixture, hst.dat, sub/x, svgame00 and note: five files.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "saves: all saved data deleted (5 files removed, 0 could not be)"),
              lines.end());
}

// The arcade's levels won are one piece of six bytes: stored into the document and back into
// the arcade store's six flags, the store's further flags left as they are.
TEST_F(OptionsSave, TheArcadeLevelsWonTravelThroughTheDocument) {
    constexpr std::array<std::uint8_t, 8> won{1, 0, 1, 1, 0, 1, 0, 0};
    owners.screens->arcade_store.write()->levels_won = won;
    ASSERT_TRUE(saves::write_old_options_file(owners));
    const auto document = dir.read("var/zelk.toml");
    EXPECT_NE(std::string(document.begin(), document.end()).find("arcade_levels_won = [1, 0, 1, 1, 0, 1]\n"),
              std::string::npos);

    owners.screens->arcade_store.write()->levels_won = {0, 0, 0, 0, 0, 0, 7, 7};
    const auto loaded = options::toml_file::load_options(owners);
    ASSERT_TRUE(loaded.ok()) << loaded.error().text;
    ASSERT_TRUE(loaded->has_value());
    ASSERT_TRUE(saves::options_state::read_option_bytes(owners, (*loaded)->model));
    EXPECT_EQ(owners.screens->arcade_store.read()->levels_won,
              (std::array<std::uint8_t, 8>{1, 0, 1, 1, 0, 1, 7, 7}));
}

TEST(OptionsFileError, TextsAndKinds) {
    using options::toml_file::OptionsFileError;
    const OptionsFileError out_of_date{OptionsFileError::OldFileOutOfDate, "", 0};
    EXPECT_EQ(out_of_date.error().kind, ErrorKind::Fatal);
    EXPECT_EQ(out_of_date.log_text(), "tov.dat out of date");
    const OptionsFileError newer{OptionsFileError::Newer, "", 3};
    EXPECT_EQ(newer.error(), Error::bad_input("var/zelk.toml is newer than this program"));
    EXPECT_EQ(newer.log_text(), "zelk.toml has version 3, newer than this program's");
}

// The car lists go into the car numbers store before the options are written: on leaving a page
// and in the game data's save, where a list that cannot be listed keeps the numbers it had and
// the rest is still written.
TEST_F(OptionsSave, TheCarNumbersAreListedBeforeTheOptionsAreWritten) {
    namespace cl = saves::car_lists;
    make_live();
    const std::uint32_t number = 17;
    std::memcpy(owners.players->cars[3].data(), &number, 4);
    {
        auto kept = owners.players->car_lists->store_lists[cl::kept_list].write();
        std::fill(kept->begin(), kept->end(), cl::end_mark);
        (*kept)[0] = cl::handle_base + 3;
    }
    saves::save_on_leaving_page(owners);
    EXPECT_EQ((*owners.players->car_lists->numbers.read())[0], 17);
    EXPECT_EQ((*owners.players->car_lists->numbers.read())[1], -1);

    {
        auto kept = owners.players->car_lists->store_lists[cl::kept_list].write();
        std::fill(kept->begin(), kept->end(), cl::handle_base + 3);  // no end mark
    }
    fs::remove(dir.path() / "var/zelk.toml");
    test::ProgramLog lines;
    // (The best-times tables were never made here: their file is the save's one refusal.)
    const Status saved = saves::save_game_data(owners);
    EXPECT_EQ(saved.ok() ? "" : saved.error().text, "no best-score table");
    const std::vector<std::string> logged = lines.lines();
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "saves: the car numbers were not listed: a list of cars without its end"),
              logged.end());
    EXPECT_EQ((*owners.players->car_lists->numbers.read())[0], 17);
    EXPECT_TRUE(exists("var/zelk.toml"));
}

}  // namespace
}  // namespace zelk
