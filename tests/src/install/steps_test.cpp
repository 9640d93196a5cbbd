#include "install/steps/steps.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "files/paths/directories.hpp"
#include "in_folder.hpp"
#include "install/installed/installed_folder.hpp"
#include "install/steps/config_files.hpp"
#include "step_host.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::install {
namespace {

namespace fs = std::filesystem;

class InstallSteps : public test::InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        dir.write("var/keep", "");  // the running folder's var (status while nothing is installed)
        dir.write("src/zelk", "program");
        dir.write("src/tov.exe", "old");
        dir.write("src/files/d/gfx/jade.bun", "jade");
        dir.write("src/var/tov.cfg", "cfg");
        vars::set_text(vars.source_folder, (dir.path() / "src").string() + "/");
        vars::set_text(vars.destination, target().string());
    }
    fs::path target() const { return dir.path() / "games" / "rally"; }
    StepSeams space(std::uint64_t kib) {
        StepSeams seams;
        seams.space = [kib](const std::string&) { return std::optional<std::uint64_t>(kib * 1024); };
        return seams;
    }
    Result<StepEnd> install(std::uint64_t kib) { return install_step(vars, host, space(kib)); }

    InstallVars vars;
    test::RecordingStepHost host;
    test::ProgramLog log;
};

TEST_F(InstallSteps, AnInstallGoesFromStatus2To1AndWritesTheRecord) {
    auto end = install(665600);
    ASSERT_TRUE(end);
    EXPECT_EQ(end.value(), StepEnd::Success);
    EXPECT_EQ(vars.status, 1);
    EXPECT_EQ(vars.installed_now, 1);
    EXPECT_EQ(vars.go_to_installed_folder, 1);
    EXPECT_EQ(directories().mode, 3u);
    EXPECT_TRUE(fs::is_regular_file(target() / "var/tov.zog"));
    EXPECT_NE(read("games/rally/var/install.cfg").find("status=1\r\n"), std::string::npos);
    EXPECT_EQ(read("games/rally/zelk"), "program");
    EXPECT_FALSE(fs::exists(target() / "tov.exe"));
    const auto lines = log.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines.front().find("(status 128)"), std::string::npos) << lines.front();
    EXPECT_EQ(lines.back(), "install: the install ended: Ok(Success)");
}

TEST_F(InstallSteps, FreeSpaceAndDestinationFailures) {
    EXPECT_EQ(install(665599).value(), StepEnd::SpaceFailure);
    EXPECT_EQ(vars.status, 2);
    vars.skip_space_check = 1;
    EXPECT_EQ(install(0).value(), StepEnd::Success);

    for (const char* typed : {"c:\\games", "/games/with\\backslash"}) {
        vars::set_text(vars.destination, typed);
        EXPECT_EQ(install(1u << 30).value(), StepEnd::FolderFailure) << typed;
    }
}

TEST_F(InstallSteps, AFailedCopyShowsTheFailureMessages) {
    StepSeams seams = space(1u << 30);
    seams.lister = [](const std::string& host) -> Listing {
        if (host.ends_with("files/d")) return {std::nullopt, "Permission denied"};
        return list_host_folder(host);
    };
    ASSERT_EQ(install_step(vars, host, seams).value(), StepEnd::Success);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].size(), 2u);
    EXPECT_EQ(vars.installed_now, 0);
    EXPECT_EQ(vars.status, 2);
}

// A record that cannot be written (a folder stands in its place in the destination) is logged once, naming
// its path, and shown as a failed install; the installer goes on.
TEST_F(InstallSteps, ARecordThatCannotBeWrittenIsAFailedInstall) {
    dir.write("games/rally/var/tov.zog/in_the_way", "");
    ASSERT_EQ(install(1u << 30).value(), StepEnd::Success);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(vars.installed_now, 0);
    const auto lines = log.lines();
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "install: the record \"var\\tov.zog\": the file did not open"),
        1)
        << ::testing::PrintToString(lines);
}

// The copy-running flag is held while the files are copied and let go at the end; a window
// close noted during the copy becomes the quit switch only then, once. Both the full copy and
// the copy that ends on a message page let it go.
TEST_F(InstallSteps, TheCopyHoldsTheCopyRunningFlagAndACloseDuringItQuitsAtItsEnd) {
    struct Case {
        const char* name;
        bool close;
        bool failing_copy;
    };
    for (const Case& c : {Case{"full copy", false, false}, Case{"closed during the copy", true, false},
                          Case{"closed, copy fails", true, true}}) {
        SCOPED_TRACE(c.name);
        test::RecordingStepHost host;
        host.close_during_copy = c.close;
        StepSeams seams = space(1u << 30);
        if (c.failing_copy) {
            seams.lister = [](const std::string& folder) -> Listing {
                if (folder.ends_with("files/d")) return {std::nullopt, "Permission denied"};
                return list_host_folder(folder);
            };
        }
        log.clear();
        ASSERT_EQ(install_step(vars, host, seams).value(), StepEnd::Success);
        if (!c.failing_copy) {
            ASSERT_FALSE(host.copy_running_seen.empty());
            for (std::uint8_t seen : host.copy_running_seen) EXPECT_EQ(seen, 1);
        }
        EXPECT_EQ(shell::copy_running().load(), 0);
        EXPECT_EQ(shell::closed_during_copy().load(), 0);
        EXPECT_EQ(host.quits_after_copy, c.close ? 1 : 0);
        const auto lines = log.lines();
        const bool logged = std::find(lines.begin(), lines.end(),
                                      "platform: the copy has ended: the quit switch is set") != lines.end();
        EXPECT_EQ(logged, c.close);
        // The failure page is shown after the flag is let go.
        if (c.failing_copy) {
            EXPECT_EQ(host.messages.size(), 1u);
        }
        // The wait after a full copy comes after the flag is let go, so a close can end it.
        if (!c.failing_copy) {
            EXPECT_EQ(host.waits, 1);
        }
    }
}

// The language's folders lie below one the copy's folder list does not name ("files\%locale" is
// "files\english\locale"): the copy makes them with their parents, copies what they hold and
// the install ends with its record.
TEST_F(InstallSteps, TheLanguagesFoldersAreMadeWithTheirParents) {
    ASSERT_TRUE(set_folder(1, "english\\"));
    dir.write("src/files/english/locale/texts.txt", "texts");
    dir.write("src/files/english/speech/m/call.wav", "call");
    for (const char* name : {"readme.txt", "manual.pdf"}) dir.write(std::string("src/files/english/readme/") + name, name);
    const auto end = install(1u << 30);
    ASSERT_TRUE(end);
    EXPECT_EQ(end.value(), StepEnd::Success);
    EXPECT_EQ(read("games/rally/files/english/locale/texts.txt"), "texts");
    EXPECT_EQ(read("games/rally/files/english/speech/m/call.wav"), "call");
    EXPECT_TRUE(fs::is_regular_file(target() / "var/tov.zog"));
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("the folder") != std::string::npos; }), 0)
        << ::testing::PrintToString(lines);
    EXPECT_EQ(lines.back(), "install: the install ended: Ok(Success)");
}

// The status file names the installed folder in its game-path form, ending in "\": the uninstall
// of an installed folder looks at that folder itself.
TEST_F(InstallSteps, UninstallFindsTheFolderTheStatusFileNames) {
    ASSERT_EQ(install(1u << 30).value(), StepEnd::Success);
    vars = InstallVars{};
    vars.status = 1;
    vars::set_text(vars.installed_folder, target().string() + "\\");
    enter_folder(dir.path().string());
    ASSERT_TRUE(uninstall_step(vars, host));
    EXPECT_EQ(vars.status, 0);
    EXPECT_FALSE(fs::exists(target() / "zelk"));
    EXPECT_FALSE(fs::exists(target() / "files"));
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("nothing is removed"), std::string::npos) << line;
}

// The uninstall question's two answers on one installed folder that the game has since written
// to: "yes" (6) takes the saved data with the program, "keep my saved data" (7) leaves it. The
// player's own files stay either way, and nothing outside the folder is touched, not even through
// a link in the saved data.
TEST_F(InstallSteps, UninstallTakesTheSavedDataUnlessAskedToKeepIt) {
    struct Case {
        std::uint8_t answer;
        std::uint8_t keep_flag;
    };
    const std::vector<std::string> saved{"var/zelk.toml", "var/hst.dat", "savedata/savegame/slot1",
                                         "savedata/replay/deep/r1.rpl"};
    for (const Case c : {Case{6, 0}, Case{7, 1}}) {
        SCOPED_TRACE(c.answer);
        fs::remove_all(target());
        vars = InstallVars{};
        vars::set_text(vars.source_folder, (dir.path() / "src").string() + "/");
        vars::set_text(vars.destination, target().string());
        ASSERT_EQ(install(1u << 30).value(), StepEnd::Success);
        for (const auto& file : saved) dir.write("games/rally/" + file, "written by the game");
        dir.write("games/rally/mine.doc", "the player's own");
        dir.write("outside/precious", "not the game's");
        fs::create_directory_symlink(dir.path() / "outside", target() / "savedata/linked");
        enter_folder(dir.path().string());
        log.clear();
        vars.keep_saved_data = c.keep_flag;
        ASSERT_TRUE(uninstall_step(vars, host));

        EXPECT_EQ(vars.status, 0);
        EXPECT_EQ(vars.uninstalled_now, 1);
        EXPECT_FALSE(fs::exists(target() / "zelk"));
        EXPECT_FALSE(fs::exists(target() / "files"));
        EXPECT_EQ(read("games/rally/mine.doc"), "the player's own");
        EXPECT_EQ(read("outside/precious"), "not the game's");
        for (const auto& file : saved) EXPECT_EQ(fs::exists(target() / file), c.keep_flag == 1) << file;
        EXPECT_EQ(fs::exists(target() / "var"), c.keep_flag == 1);
        EXPECT_EQ(fs::exists(target() / "savedata"), c.keep_flag == 1);
        const auto lines = log.lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "install: the uninstall ended: Ok(())");
        for (const auto& line : lines) EXPECT_EQ(line.find("is not removed whole"), std::string::npos) << line;
        // The folder stays for the player's file; only the answer that let it go says so, naming it.
        const bool said = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("kept, as it holds files the install did not put there: mine.doc") != std::string::npos;
        });
        EXPECT_EQ(said, c.keep_flag == 0) << ::testing::PrintToString(lines);
        // Its closing page says what was removed, and what stayed.
        ASSERT_FALSE(host.closing_pages.empty());
        const std::vector<std::string>& page = host.closing_pages.back();
        ASSERT_FALSE(page.empty());
        EXPECT_NE(page.front().find(c.keep_flag ? "its saved data (savedata and var) stays there" : "and its saved data were removed"),
                  std::string::npos) << page.front();
        EXPECT_EQ(page.size() == 2 && page[1].find("mine.doc") != std::string::npos, c.keep_flag == 0)
            << ::testing::PrintToString(page);
        fs::remove_all(dir.path() / "outside");
    }
}

TEST_F(InstallSteps, UninstallOfAnEmptiedFolderRemovesItAndKeepingSavedDataKeepsVar) {
    ASSERT_EQ(install(1u << 30).value(), StepEnd::Success);
    ASSERT_TRUE(uninstall_step(vars, host));
    EXPECT_FALSE(fs::exists(target()));

    vars = InstallVars{};
    vars::set_text(vars.source_folder, (dir.path() / "src").string() + "/");
    vars::set_text(vars.destination, target().string());
    ASSERT_EQ(install(1u << 30).value(), StepEnd::Success);
    vars.keep_saved_data = 1;
    ASSERT_TRUE(uninstall_step(vars, host));
    EXPECT_TRUE(fs::exists(target() / "var/tov.cfg"));
    EXPECT_TRUE(fs::is_directory(target() / "savedata/replay"));
    EXPECT_FALSE(fs::exists(target() / "zelk"));
}

// A folder without the status file of an installation never goes whole: what the list names goes,
// the rest stays, and the log says why.
TEST_F(InstallSteps, AFolderWithoutItsStatusFileIsNotAnInstallationsFolder) {
    dir.write("other/zelk", "program");
    dir.write("other/mine.doc", "the player's own");
    vars.status = 1;
    vars::set_text(vars.installed_folder, (dir.path() / "other").string() + "/");
    ASSERT_TRUE(uninstall_step(vars, host));
    EXPECT_EQ(read("other/mine.doc"), "the player's own");
    const auto lines = log.lines();
    const std::string not_whole =
        "install: \"" + (dir.path() / "other").string() + "\" is not removed whole (not an installation's folder)";
    EXPECT_NE(std::find(lines.begin(), lines.end(), not_whole), lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines.back(), "install: the uninstall ended: Ok(())");
}

TEST_F(InstallSteps, UninstallRefusesHomeAndLinkedFolders) {
    const char* home_before = std::getenv("HOME");
    const std::string saved = home_before ? home_before : "";
    fs::create_directories(dir.path() / "home/user");
    ::setenv("HOME", (dir.path() / "home/user").c_str(), 1);
    EXPECT_FALSE(safe_folder((dir.path() / "home/user").string()).refusal.empty());
    EXPECT_FALSE(safe_folder((dir.path() / "home").string() + "/").refusal.empty());
    EXPECT_FALSE(safe_folder("/").refusal.empty());
    fs::create_directory_symlink(dir.path() / "src", dir.path() / "link");
    EXPECT_NE(safe_folder((dir.path() / "link").string()).refusal.find("symbolic link"), std::string::npos);
    EXPECT_EQ(safe_folder((dir.path() / "src").string()).canonical, (dir.path() / "src").string());

    // An installed folder that is the home folder loses nothing.
    dir.write("home/user/zelk", "not ours to remove");
    dir.write("home/user/var/installed.lst", "F zelk\n");
    vars.status = 1;
    vars::set_text(vars.installed_folder, (dir.path() / "home/user").string() + "/");
    ASSERT_TRUE(uninstall_step(vars, host));
    EXPECT_TRUE(fs::exists(dir.path() / "home/user/zelk"));
    EXPECT_EQ(vars.status, 1);
    const std::string not_whole =
        "install: \"" + (dir.path() / "home/user").string() + "\" is not removed whole (not an installation's folder)";
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), not_whole), lines.end()) << ::testing::PrintToString(lines);
    if (home_before)
        ::setenv("HOME", saved.c_str(), 1);
    else
        ::unsetenv("HOME");
}

// The install's language folder gives the readme and the manual to copy; a source without them
// ends the install with its last page naming them, and its log line says so: never a success
// alone. The readme's menu item is not written for a file that is not there.
TEST_F(InstallSteps, AnInstallThatSkippedFilesSaysSoOnItsLastPageAndInTheLog) {
    ASSERT_TRUE(set_folder(1, "english\\"));
    const auto end = install(1u << 30);
    ASSERT_TRUE(end);
    EXPECT_EQ(end.value(), StepEnd::Success);
    ASSERT_EQ(host.closing_pages.size(), 1u);
    const std::vector<std::string>& page = host.closing_pages.front();
    // Where the game went, then what did not go with it, named below the source folder.
    ASSERT_EQ(page.size(), 4u) << ::testing::PrintToString(page);
    EXPECT_EQ(page[0], "The game was installed into " + target().string() + ".");
    EXPECT_EQ(page[1], "The install ended with 2 files not copied:");
    EXPECT_TRUE(page[2].starts_with("files/english/readme/readme.txt (")) << page[2];
    EXPECT_TRUE(page[3].starts_with("files/english/readme/manual.pdf (")) << page[3];
    const auto lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("install: the install ended with 2 files not copied: ")) << lines.back();
    EXPECT_NE(lines.back().find("readme.txt"), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find("manual.pdf"), std::string::npos) << lines.back();
    for (const auto& line : lines) EXPECT_EQ(line.find("Ok(Success)"), std::string::npos) << line;
}

// A clean install (its language's folders made with their parents), run once (its log and lock
// written in its folder), then removed with "Yes, remove it all": no folder is left and the log
// has no line of files left behind; the closing page says what was removed.
TEST_F(InstallSteps, UninstallAfterACleanInstallLeavesNoFolder) {
    ASSERT_TRUE(set_folder(1, "english\\"));
    dir.write("src/files/english/locale/texts.txt", "texts");
    dir.write("src/files/english/speech/m/call.wav", "call");
    ASSERT_EQ(install(1u << 30).value(), StepEnd::Success);
    dir.write("games/rally/zelk.log", "the installed copy's log");
    dir.write("games/rally/zelk.lock", "");
    enter_folder(dir.path().string());
    log.clear();
    ASSERT_TRUE(uninstall_step(vars, host));
    EXPECT_FALSE(fs::exists(target()));
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("not all removed"), std::string::npos) << line;
        EXPECT_EQ(line.find("kept, as"), std::string::npos) << line;
    }
    ASSERT_FALSE(host.closing_pages.empty());
    EXPECT_EQ(host.closing_pages.back(),
              std::vector<std::string>{"The game and its saved data were removed from " + fs::canonical(dir.path()).string() +
                                       "/games/rally."});
}

}  // namespace
}  // namespace zelk::install
