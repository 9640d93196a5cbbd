/*
 * Checks the start of the installed program: which paths are refused, how the started copy runs,
 * and how its path is derived from the install's destination. The outcome is read from the return
 * value and from the last log line, which names the path either way.
 */
#include "install/installed/start_installed_copy.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "zelk/test/program_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::shell {
namespace {

TEST(StartInstalledCopy, RefusesAnythingButAnAbsolutePathToARegularFile) {
    test::ProgramLog log;
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "zelk");
    const std::string missing = (dir.path() / "nothing").string();
    const std::string folder = (dir.path() / "zelk").string();
    // A file named like the game in the current folder is never what runs.
    dir.write("here/zelk", "#!/bin/sh\n");
    // The last path is built with its length, 11, to keep the NUL inside it; cut at that NUL it
    // would name /bin/true.
    const std::string cases[] = {missing, folder, "zelk", "./zelk", "", std::string("/bin/true\0x", 11)};
    for (const std::string& path : cases) {
        log.clear();
        EXPECT_FALSE(start_installed_copy(path)) << path;
        EXPECT_EQ(log.last(), fmt::format("\tinstall: run {}: failed", path)) << path;
    }
}

TEST(StartInstalledCopy, StartsTheProgramInItsOwnFolderWithNoArguments) {
    test::ProgramLog log;
    test::TempDir dir;
    // The script writes under another name and then renames, so ran.txt is complete as soon as it
    // exists.
    const auto script =
        dir.write("game/zelk", "#!/bin/sh\necho \"$(pwd) $#\" > ran.txt.new && mv ran.txt.new ran.txt\n");
    ::chmod(script.c_str(), 0755);
    // Canonical, so that the folder printed by pwd matches even if the temporary folder is reached
    // through a link.
    const std::string path = std::filesystem::canonical(script).string();
    ASSERT_TRUE(start_installed_copy(path));
    // The line names the started copy's process, so that whoever ends it can find it.
    EXPECT_TRUE(log.last().starts_with(fmt::format("\tinstall: run {}: started, process ", path))) << log.last();
    const auto ran = std::filesystem::path(path).parent_path() / "ran.txt";
    // The copy runs as its own process, so the test polls for up to 5 seconds; if the file never
    // comes, the line stays empty and the comparison fails.
    for (int i = 0; i < 500 && !std::filesystem::exists(ran); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(ran);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, std::filesystem::path(path).parent_path().string() + " 0");
}

TEST(StartInstalledCopy, TheInstalledProgramIsTheZelkInTheResolvedDestination) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "dest");
    install::InstallVars vars;
    install::vars::set_text(vars.normalised_destination, (dir.path() / "dest").string() + "/");
    // The folder must exist but the program need not: no zelk was written into it, and the path is
    // still given.
    EXPECT_EQ(installed_program_path(vars).value_or(""),
              std::filesystem::canonical(dir.path() / "dest").string() + "/zelk");
    install::vars::set_text(vars.normalised_destination, (dir.path() / "gone").string() + "/");
    EXPECT_FALSE(installed_program_path(vars).has_value());
}

}  // namespace
}  // namespace zelk::shell
