/*
 * Checks the desktop menu entries: the texts built for them, the files written and removed under
 * the data folder, and the exit step that adds them after an install. The tests that touch files
 * first use DataHome to point the data folder into a temporary folder or to leave none, and a
 * ProgramLog to see what was reported. The last two go through run_after_exit with its wait and
 * its program start replaced by lambdas, so nothing is really started, and they put the current
 * folder back after the call.
 */
#include "install/installed/menu_entries.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "install/installed/after_exit.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::install {
namespace {

namespace fs = std::filesystem;

// Sets XDG_DATA_HOME (and clears the other two) for one test.
class DataHome {
  public:
    // The variable is set only after the loop, which would otherwise clear it again. With nullopt
    // all three stay unset, and that is how a test gets a system without an applications folder.
    explicit DataHome(std::optional<std::string> xdg) {
        for (const char* name : {"XDG_DATA_HOME", "LOCALAPPDATA", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied into a string because the pointer from getenv need not stay
            // valid once the environment changes. nullopt marks a variable that was not set, which
            // differs from one set to an empty text.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            ::unsetenv(name);
        }
        if (xdg) ::setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    }
    // Puts back each variable as it was: one that was not set is unset again, not left empty. As a
    // destructor it also runs when an ASSERT ends the test early.
    ~DataHome() {
        for (auto& [name, value] : saved_)
            value ? (void)::setenv(name, value->c_str(), 1) : (void)::unsetenv(name);
    }

  private:
    // The names can be bare pointers because they point at string literals, which live as long as
    // the program.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(MenuEntries, NamesAndExecTexts) {
    test::TempDir dir;
    dir.write("README.TXT", "read");
    const std::string folder = dir.path().string();
    // Only the readme exists in the folder, yet three entries come back: the list is built whether
    // or not the program is there. The readme's path keeps the capitals of the file found on disk.
    auto entries = menu_entries(folder);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, folder + "/zelk");
    EXPECT_EQ(entries[1].arguments, "-u");
    EXPECT_EQ(entries[2].path, folder + "/README.TXT");
    // The file name is the item's name in lower case with a hyphen for the space, after a fixed
    // prefix.
    EXPECT_EQ(entry_file_name("Uninstall Rally"), "oskevar-uninstall-rally");
    EXPECT_EQ(desktop_file_path("/a/applications", "Rally"), "/a/applications/oskevar-rally.desktop");

    struct Case {
        MenuEntry entry;
        std::string exec;
    };
    // A text file is opened through xdg-open, anything else is run directly; "/g/.txt" counts as a
    // program, since a name that only starts with a dot has no extension. In the last case one
    // backslash in the path becomes two by the quote escape and four by the string escape, while a
    // quote ends up behind two backslashes.
    const Case cases[] = {
        {{"/g/zelk", "", "Rally"}, "\"/g/zelk\""},
        {{"/g/zelk", "-u", "Uninstall Rally"}, "\"/g/zelk\" -u"},
        {{"/g/README.TXT", "", "View Readme"}, "xdg-open \"/g/README.TXT\""},
        {{"/g/.txt", "", "x"}, "\"/g/.txt\""},
        // Quote escapes inside the quotes, "%%" for "%", then the string escape of "\".
        {{"/g/a\"b`c$d\\e%f/zelk", "", "Rally"}, "\"/g/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e%%f/zelk\""},
    };
    for (const Case& one : cases) EXPECT_EQ(exec_text(one.entry), one.exec) << one.entry.path;
}

TEST(MenuEntries, WrittenAndRemovedUnderTheDataFolder) {
    test::TempDir dir;
    DataHome home((dir.path() / "data").string());
    test::ProgramLog log;
    const std::string folder = (dir.path() / "game").string();
    fs::create_directories(folder);
    // Without the files the items open, no item is written.
    add_menu_entries(folder);
    EXPECT_FALSE(fs::exists(dir.path() / "data/applications/oskevar-rally.desktop"));
    EXPECT_FALSE(fs::exists(dir.path() / "data/applications/oskevar-view-readme.desktop"));
    dir.write("game/zelk", "program");
    dir.write("game/readme.txt", "read me");
    add_menu_entries(folder);
    const std::string apps = (dir.path() / "data/applications").string();
    const auto rally = dir.read("data/applications/oskevar-rally.desktop");
    // The whole file is compared, so the order of the keys counts as well as their values.
    EXPECT_EQ(std::string(rally.begin(), rally.end()),
              "[Desktop Entry]\nType=Application\nName=Rally\nExec=\"" + folder + "/zelk\"\nPath=" + folder +
                  "\nCategories=Game;\nIcon=" +
                  (dir.path() / "data/icons/hicolor/512x512/apps/oskevar.png").string() +
                  "\nStartupWMClass=oskevar-rally\n");
    const auto readme = dir.read("data/applications/oskevar-view-readme.desktop");
    // The readme's item has neither the icon nor the window class that the play item carries.
    EXPECT_EQ(std::string(readme.begin(), readme.end()),
              "[Desktop Entry]\nType=Application\nName=View Readme\nExec=xdg-open \"" + folder +
                  "/readme.txt\"\nPath=" + folder + "\nCategories=Game;\n");
    const auto icon = dir.read("data/icons/hicolor/512x512/apps/oskevar.png");
    // An ASSERT, because the next line indexes into the bytes. A PNG file opens with an eight-byte
    // signature whose second byte is 'P'.
    ASSERT_GT(icon.size(), 8u);
    EXPECT_EQ(icon[1], 'P');
    // Each run: the icon's line and three items' (not written the first time, as their files were
    // not there).
    EXPECT_EQ(log.lines().size(), 8u);
    // Two runs of four lines make the eight, so index 3 is the last line of the first run, when
    // the readme was still absent.
    EXPECT_NE(log.lines()[3].find("View Readme"), std::string::npos);
    EXPECT_NE(log.lines()[3].find(": not written: " + folder + "/readme.txt is not there"), std::string::npos)
        << log.lines()[3];

    remove_menu_entries(folder);
    EXPECT_FALSE(fs::exists(apps + "/oskevar-rally.desktop"));
    // The icon's removal is the last thing logged, after the items have gone.
    EXPECT_EQ(log.last(), "install: icon " +
                              (dir.path() / "data/icons/hicolor/512x512/apps/oskevar.png").string() +
                              " removed: removed");
}

// After an install the installed folder holds no program until the exit copies the running one
// in: it is there before the items that start it are written, so the play and uninstall items
// are written; the readme's, whose file the install did not copy, is not.
TEST(MenuEntries, AfterAnInstallTheProgramIsCopiedInBeforeItsItemsAreWritten) {
    test::TempDir dir;
    DataHome home((dir.path() / "data").string());
    test::ProgramLog log;
    const auto before = fs::current_path();
    fs::create_directories(dir.path() / "rally");
    InstallVars vars;
    // These two flags are what a successful install step leaves set, so the exit acts as it would
    // after a real one.
    vars.installed_now = 1;
    vars.go_to_installed_folder = 1;
    vars::set_text(vars.normalised_destination, (dir.path() / "rally").string() + "/");
    AfterExit options;
    options.wait = [](unsigned) {};
    options.start = [](std::string_view) { return true; };
    auto result = run_after_exit(vars, options);
    // Put back before the ASSERT, which would return from the test and could leave the process
    // inside the temporary folder.
    fs::current_path(before);
    ASSERT_TRUE(result);
    const fs::path apps = dir.path() / "data/applications";
    EXPECT_TRUE(fs::is_regular_file(apps / "oskevar-rally.desktop")) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(fs::is_regular_file(apps / "oskevar-uninstall-rally.desktop"));
    EXPECT_FALSE(fs::exists(apps / "oskevar-view-readme.desktop"));
}

TEST(MenuEntries, NoDataFolderWritesNothingButTheGameStillStarts) {
    test::TempDir dir;
    DataHome home(std::nullopt);
    test::ProgramLog log;
    const auto before = fs::current_path();
    InstallVars vars;
    vars.installed_now = 1;
    vars.go_to_installed_folder = 1;
    vars::set_text(vars.normalised_destination, dir.path().string() + "/");
    std::vector<std::string> started;
    AfterExit options;
    options.wait = [](unsigned) {};
    // Records what would be started and reports success, so that the test can compare the
    // program's path without running it.
    options.start = [&](std::string_view program) {
        started.emplace_back(program);
        return true;
    };
    auto result = run_after_exit(vars, options);
    fs::current_path(before);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result.value());
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "install: no applications folder; no items added"), lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_EQ(started, (std::vector<std::string>{dir.path().string() + "/zelk"}));
    EXPECT_TRUE(fs::exists(dir.path() / "zelk"));  // the running program copied in

    // With report_made set the call still succeeds but gives false and starts nothing. The list is
    // emptied first, so that it shows this second run alone.
    options.report_made = true;
    started.clear();
    EXPECT_FALSE(run_after_exit(vars, options).value());
    EXPECT_TRUE(started.empty());
}

}  // namespace
}  // namespace zelk::install
