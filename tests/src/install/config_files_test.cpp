/*
 * The tests write small config files below the fixture's folder, call the config_files functions
 * and the folder helpers, and compare the resulting bytes, the InstallVars and the shared
 * directories. Folder texts 0 and 1, which the record calls cdrom and language, and the mode live
 * outside InstallVars, so a value set by one call stays for the next until it is reset. The last
 * three tests work on environment variables instead, and set or unset them around the calls.
 */
#include "install/steps/config_files.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "files/paths/resolve_path.hpp"
#include "in_folder.hpp"
#include "install/installed/installed_folder.hpp"

namespace zelk::install {
namespace {

using Files = test::InFolder;

TEST_F(Files, StatusFileIsWrittenByteForByte) {
    // Status 2 is stored as 128, and the reading test below turns 128 back into 2.
    EXPECT_EQ(config_files::status_text(2),
              "; Oskevar\r\n; INSTALLATION STATUS (the standalone's, in place of the "
              "registry)\r\n\r\nstatus=128\r\n");
    InstallVars vars;
    // The write needs a var folder that is already there; the file is then expected under the
    // spelling on disk, Var.
    dir.write("Var/keep", "");
    vars::set_text(vars.installed_folder, dir.path().string() + "/");
    vars.status = 1;
    config_files::write_status(vars);
    EXPECT_EQ(read("Var/install.cfg"), config_files::status_text(1));

    vars::set_text(vars.installed_folder, dir.path().string() + "/nowhere");
    config_files::write_status(vars);  // no var folder there: nothing written
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "nowhere"));
}

// An accepted number becomes 0, 1 or 2: 7 and 128 both give 2. Numbers outside 0 to 255, such as
// -1 and 256, and values without a digit are passed over, and so are other spellings of the key. A
// refused line does not end the search, so "status=-1" followed by "status=1" gives 1.
TEST_F(Files, StatusLinesAreReadWithTolerance) {
    struct Case {
        const char* file;
        int status;  // -1: nothing changes
    } cases[] = {
        {"status=+1\n", 1},
        {"status=7\n", 2},
        {"status=128\r\n", 2},
        {"; x\n  status  = 0 \n", 0},
        {"status=-1\nstatus=256\nStatus=1\nstatusx=1\n", -1},
        {"status=-1\nstatus=1\n", 1},
        {"status=\nstatus=+\n", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        dir.write("var/install.cfg", c.file);
        InstallVars vars;
        // No accepted line gives 9, so finding it afterwards proves that the status was left
        // alone.
        vars.status = 9;
        config_files::read_status(vars);
        EXPECT_EQ(vars.status, c.status < 0 ? 9 : c.status) << c.file;
        const std::string folder = vars::text(vars.installed_folder);
        // The installed folder is filled in only along with an accepted status; it is then the
        // current folder with a backslash behind it.
        if (c.status < 0) {
            EXPECT_EQ(folder, "") << c.file;
        } else {
            EXPECT_EQ(folder, std::filesystem::current_path().string() + "\\") << c.file;
        }
    }
}

TEST_F(Files, RecordIsWrittenByteForByte) {
    InstallVars vars;
    dir.write("var/keep", "");
    // The two UTF-8 bytes C3 A9 must come out as the single byte E9, so the record holds one byte
    // for each of these letters.
    vars::set_text(vars.source_folder, "/games/\xC3\xA9t\xC3\xA9/");
    ASSERT_FALSE(config_files::write_record(vars));
    EXPECT_EQ(
        read("var/tov.zog"),
        "; Oskevar\r\n; INSTALLATION CONFIGURATION\r\n\r\ncdrom=/games/\xE9t\xE9/\r\ninstallation=3\r\n");
    // While folder 1 is empty the record has no language line; once set, the line stands between
    // cdrom and installation.
    ASSERT_TRUE(set_folder(1, "english\\").ok());
    ASSERT_FALSE(config_files::write_record(vars));
    EXPECT_EQ(
        read("var/tov.zog"),
        "; Oskevar\r\n; INSTALLATION CONFIGURATION\r\n\r\ncdrom=/games/\xE9t\xE9/\r\nlanguage=english\\\r\n"
        "installation=3\r\n");
}

// The returned optional holds a value on failure. Unlike write_status, which passes over a missing
// var folder silently, write_record reports it.
TEST_F(Files, RecordWithoutAVarFolderIsAnError) {
    InstallVars vars;
    const std::optional<InstallError> failed = config_files::write_record(vars);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->kind, InstallError::Kind::Record);
    EXPECT_EQ(failed->display(), "the record \"var\\tov.zog\": the file did not open");
}

// The number may be hexadecimal, with "$" or "0x", and is held to 0 to 3: 0x7 gives 3 and -5 gives
// 0. Keys match in either case here, unlike the status key. A folder without a closing separator
// gets a backslash, one that ends in "/" keeps it, and quotes around a value are dropped.
TEST_F(Files, RecordIsReadBack) {
    struct Case {
        const char* file;
        std::uint32_t mode;
        const char* data;
        const char* language;
    } cases[] = {
        {"installation=$2\r\n", 2, "", ""},
        {"installation=0x7\r\n", 3, "", ""},
        {"installation=-5\r\n", 0, "", ""},
        {"INSTALLATION=1\r\n", 1, "", ""},
        {"cdrom=/media/game\r\n", 0, "/media/game\\", ""},
        {"cdrom=/media/game/\r\nlanguage=\"french\"\r\ninstallation=3\r\n", 3, "/media/game/", "french\\"},
    };
    for (const Case& c : cases) {
        // The directories outlive a pass of the loop. Without the reset, the case with only a
        // cdrom line would still see mode 1 from the case before it.
        reset_directories();
        dir.write("var/tov.zog", c.file);
        ASSERT_TRUE(config_files::load_record(scratch).ok()) << c.file;
        EXPECT_EQ(directories().mode, c.mode) << c.file;
        EXPECT_EQ(files::directory_text(0).value(), c.data) << c.file;
        EXPECT_EQ(files::directory_text(1).value(), c.language) << c.file;
    }
}

TEST_F(Files, RecordErrorsChangeNothing) {
    ASSERT_TRUE(set_folder(0, "/kept/").ok());
    // The valid installation line comes first, yet the mode must still be 0 after the failure:
    // nothing is taken over until the whole record has been accepted.
    dir.write("var/tov.zog", "installation=2\r\ncdrom=" + std::string(255, 'x') + "\r\n");
    EXPECT_EQ(config_files::load_record(scratch).error().text, "a directory in the record longer than its place");
    EXPECT_EQ(files::directory_text(0).value(), "/kept/");
    EXPECT_EQ(directories().mode, 0u);
    std::filesystem::remove(dir.path() / "var/tov.zog");
    EXPECT_TRUE(config_files::load_record(scratch).ok());  // a missing file is no error
    EXPECT_EQ(files::directory_text(0).value(), "/kept/");
    // The longest folder that fits: 254 bytes and the added backslash make 255. The 255 bytes
    // above would have made 256.
    dir.write("var/tov.zog", "cdrom=" + std::string(254, 'y') + "\r\n");
    ASSERT_TRUE(config_files::load_record(scratch).ok());
    EXPECT_EQ(files::directory_text(0)->size(), 255u);
}

TEST_F(Files, LanguageList) {
    // Only lang1 counts: lang3 has no colon and lang2 has no name before it. Loading also chooses
    // language 1, so folder 1 becomes "english", here without an added backslash.
    dir.write("lang.cfg", "lang1=english:english\r\nlang3=x\r\nlang2=:y\r\n");
    InstallVars vars;
    ASSERT_TRUE(config_files::load_languages(vars, scratch).ok());
    ASSERT_EQ(vars::language_count(vars), 1u);
    EXPECT_EQ(vars::language(vars, 0)->name, "english");
    EXPECT_EQ(files::directory_text(1).value(), "english");

    // A failed load leaves the list of the load before it in place, hence the count of 1.
    dir.write("lang.cfg", "lang1=" + std::string(128, 'n') + "\r\n");
    EXPECT_EQ(config_files::load_languages(vars, scratch).error().text, "a language longer than its slot");
    EXPECT_EQ(vars::language_count(vars), 1u);

    // The number in the key decides the place, not the order of the lines: lang2 comes first in
    // the file but lands at index 1.
    dir.write("lang.cfg", "lang2=Deutsch:german\\\r\nlang1=English:english\\\r\n");
    ASSERT_TRUE(config_files::load_languages(vars, scratch).ok());
    ASSERT_EQ(vars::language_count(vars), 2u);
    EXPECT_EQ(vars::language(vars, 1)->folder, "german\\");
    // select_language counts from 1 while vars::language counts from 0, so number 2 is the entry
    // at index 1.
    ASSERT_TRUE(select_language(vars, 2).ok());
    EXPECT_EQ(files::directory_text(1).value(), "german\\");
    EXPECT_TRUE(select_language(vars, 3).ok());  // past the list: nothing
    EXPECT_EQ(select_language(vars, 0).error().text, "a language number without a slot");
}

TEST_F(Files, TheListReadAfterTheRecordStopsAtItsOwnEnd) {
    // Both go through one scratch buffer; the record is longer, and the list read after it must
    // not take the record's stale line behind the list's end for a language of its own.
    dir.write("var/tov.zog", "; the record of this installation\r\nlanguage=french\r\nlang2=Stale:stale\\\r\n");
    dir.write("lang.cfg", "lang1=English:english\\\r\n");
    ASSERT_TRUE(config_files::load_record(scratch).ok());
    EXPECT_EQ(files::directory_text(1).value(), "french\\");
    InstallVars vars;
    ASSERT_TRUE(config_files::load_languages(vars, scratch).ok());
    EXPECT_EQ(vars::language_count(vars), 1u);
    EXPECT_EQ(files::directory_text(1).value(), "english\\");  // language 1 chosen
    const auto bytes = scratch.copy();
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "lang1=");
    EXPECT_EQ(bytes[24], 0);
    EXPECT_EQ(std::string(bytes.begin() + 52, bytes.begin() + 57), "lang2");  // the record's, behind the NUL
}

// The answer is yes only with the game data present and no installed status: an empty folder gives
// no, the data file alone gives yes, and status=1 turns it back to no. The data file is found
// although its path is in mixed case.
TEST_F(Files, NeedsInstalling) {
    EXPECT_FALSE(needs_installing());
    dir.write("Files/D/GFX/Jade.bun", "j");
    EXPECT_TRUE(needs_installing());
    dir.write("var/install.cfg", "status=1\n");
    EXPECT_FALSE(needs_installing());
}

TEST_F(Files, NormaliseFolder) {
    const std::string cwd = std::filesystem::current_path().string();
    const char* old_home = std::getenv("HOME");
    // Copied at once, because a later setenv may change or free the text that getenv pointed to.
    const std::string saved_home = old_home ? old_home : "";
    setenv("HOME", "/home/player/", 1);
    struct Case {
        const char* typed;
        std::optional<std::string> result;
    } cases[] = {
        {"", cwd + "/"},
        {"  ", cwd + "/"},
        {"~/a/../b/./c/", "/home/player/b/c/"},
        {"~", "/home/player/"},
        {"c:\\games", std::nullopt},
        {"rel", cwd + "/rel/"},
        {"/a//b", "/a/b/"},
        {"/..", "/"},
        {"/a\x01/b", std::nullopt},
        {"/a\xC2\x85/b", std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = normalise_folder(c.typed);
        // A folder that cannot be used is still an ok result, holding nullopt. An error here would
        // mean something other than a refused text.
        ASSERT_TRUE(got.ok()) << c.typed;
        EXPECT_EQ(*got, c.result) << c.typed;
    }
    unsetenv("HOME");
    // Without HOME there is nothing to put in place of "~", so the text is refused and not taken
    // as a folder of that name.
    EXPECT_EQ(normalise_folder("~/x").value(), std::nullopt);
    if (old_home) setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(Files, DefaultDestination) {
    InstallVars vars;
    setenv("XDG_DATA_HOME", "/data/home", 1);
    default_destination(vars);
    EXPECT_EQ(vars::text(vars.destination), "/data/home/oskevar");
    // With an installed folder set, the destination already in place is kept and only loses its
    // closing slashes; "//" must stop at "/" and not become empty.
    vars::set_text(vars.installed_folder, "/games/x/");
    vars::set_text(vars.destination, "/games/x//");
    default_destination(vars);
    EXPECT_EQ(vars::text(vars.destination), "/games/x");
    vars::set_text(vars.destination, "//");
    default_destination(vars);
    EXPECT_EQ(vars::text(vars.destination), "/");
    unsetenv("XDG_DATA_HOME");
}

TEST_F(Files, UserDataFolder) {
    const char* old_home = std::getenv("HOME");
    const std::string saved_home = old_home ? old_home : "";
    // A relative XDG_DATA_HOME is passed over, and it stays set while the variables below are
    // removed one by one. The order is therefore LOCALAPPDATA, then HOME with .local/share, then
    // nullopt.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("LOCALAPPDATA", "/local", 1);
    EXPECT_EQ(user_data_folder(), "/local");
    unsetenv("LOCALAPPDATA");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(user_data_folder(), "/home/p/.local/share");
    unsetenv("HOME");
    EXPECT_EQ(user_data_folder(), std::nullopt);
    unsetenv("XDG_DATA_HOME");
    if (old_home) setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace zelk::install
