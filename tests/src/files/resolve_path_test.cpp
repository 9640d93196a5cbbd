/*
 * Checks how a game path becomes the path that is opened, from the install mode, the data folder
 * and the language folder. The first tests pass their own directories to the resolver and touch no
 * shared state, while later ones set the process directories and reset them before and after.
 * Around that core stand the length limits, the refusal of writes past the folder area, the
 * checked form that keeps paths inside the game folder, and the instance mapping.
 */
#include "files/paths/resolve_path.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "files/paths/instance_path.hpp"
#include "zelk/test/reports.hpp"

namespace zelk::files {
namespace {

// Both folder texts share one area, the data folder at 0 and the language folder at 256. The
// copies write no terminator, so each text ends at the zero bytes already in the area and must
// stay under 256 bytes.
install::InstallDirectories dirs_of(std::uint32_t mode, std::string_view data, std::string_view language) {
    install::InstallDirectories dirs;
    dirs.mode = mode;
    std::memcpy(dirs.folders.data(), data.data(), data.size());
    std::memcpy(dirs.folders.data() + 256, language.data(), language.size());
    return dirs;
}

std::string resolved(std::uint32_t mode, std::string_view path) {
    auto got = resolve_path_with(dirs_of(mode, "D:\\game\\", "english\\"), path);
    return got.ok() ? *got : "refused: " + got.error().text;
}

// Modes 0 and 1 put the data folder before a relative path. A leading ";3" does so in mode 2 as
// well, and ";4" in mode 3 too; other digits are dropped without effect. "%" becomes the language
// folder, so "files\%speech" gives "files\english\speech". Paths starting with exactly "var\" or
// "savedata\" stay as they are, but "Var\x" and "var/x" get the prefix.
TEST(ResolvePath, ExamplesInEveryMode) {
    struct Case {
        const char* path;
        const char* mode01;
        const char* mode2;
        const char* mode3;
    } cases[] = {
        {"files\\d\\gfx\\jade.bun", "D:\\game\\files\\d\\gfx\\jade.bun", "files\\d\\gfx\\jade.bun",
         "files\\d\\gfx\\jade.bun"},
        {";3files\\%speech\\rally\\st1.wav", "D:\\game\\files\\english\\speech\\rally\\st1.wav",
         "D:\\game\\files\\english\\speech\\rally\\st1.wav", "files\\english\\speech\\rally\\st1.wav"},
        {";4films\\intro", "D:\\game\\films\\intro", "D:\\game\\films\\intro", "D:\\game\\films\\intro"},
        {"files\\%speech\\m\\count\\1.wav", "D:\\game\\files\\english\\speech\\m\\count\\1.wav",
         "files\\english\\speech\\m\\count\\1.wav", "files\\english\\speech\\m\\count\\1.wav"},
        {"var\\tov.cfg", "var\\tov.cfg", "var\\tov.cfg", "var\\tov.cfg"},
        {"savedata\\x", "savedata\\x", "savedata\\x", "savedata\\x"},
        {"Var\\x", "D:\\game\\Var\\x", "Var\\x", "Var\\x"},
        {"var/x", "D:\\game\\var/x", "var/x", "var/x"},
        {";5files\\x", "D:\\game\\files\\x", "files\\x", "files\\x"},
        {"C:\\abs", "C:\\abs", "C:\\abs", "C:\\abs"},
        {";", "D:\\game\\", "", ""},
        {"a;4b", "D:\\game\\a;4b", "a;4b", "a;4b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolved(0, c.path), c.mode01) << c.path;
        EXPECT_EQ(resolved(1, c.path), c.mode01) << c.path;
        EXPECT_EQ(resolved(2, c.path), c.mode2) << c.path;
        EXPECT_EQ(resolved(3, c.path), c.mode3) << c.path;
    }
}

TEST(ResolvePath, LengthLimits) {
    const auto dirs = dirs_of(3, "", "");
    const std::string refusal = "resolved path longer than the buffer: the original writes past it";
    // Both this path and the next are 300 characters long (9 + 291 and 6 + 294). Only the one
    // under savedata passes, so the limit of 255 does not apply to it.
    EXPECT_TRUE(resolve_path_with(dirs, "savedata\\" + std::string(291, 'x')).ok());
    EXPECT_EQ(resolve_path_with(dirs, "files\\" + std::string(294, 'x')).error().text, refusal);
    EXPECT_EQ(resolve_path_with(dirs, std::string(255, 'x')).value(), std::string(255, 'x'));
    EXPECT_EQ(resolve_path_with(dirs, std::string(256, 'x')).error().text, refusal);
    // with a prefix: 8 + 247 is the result, one more is refused
    const auto prefixed = dirs_of(0, "D:\\game\\", "");
    EXPECT_EQ(resolve_path_with(prefixed, std::string(247, 'y'))->size(), 255u);
    EXPECT_EQ(resolve_path_with(prefixed, std::string(248, 'y')).error().text, refusal);
    // an empty language folder makes "%" vanish
    EXPECT_EQ(resolve_path_with(dirs, "files\\%x").value(), "files\\x");
}

TEST(ResolvePath, AFolderWithoutItsEndRefusesEveryPath) {
    auto dirs = dirs_of(3, "", "english\\");
    // Fills the whole language room, leaving no zero byte to end it. Every path is then refused,
    // even an absolute one or one without "%", while the data folder can still be read by itself.
    std::memset(dirs.folders.data() + 256, 'e', 256);
    for (const char* path : {"files\\x", "var\\x", "C:\\x"}) {
        EXPECT_EQ(resolve_path_with(dirs, path).error().text, "a directory without its end in its room")
            << path;
    }
    EXPECT_EQ(directory_text_of(dirs, 1).error().text, "a directory without its end in its room");
    EXPECT_EQ(directory_text_of(dirs, 0).value(), "");
}

TEST(ResolvePath, ReadsTheProcessDirectories) {
    install::reset_directories();
    ASSERT_TRUE(install::set_folder(0, "/data/").ok());
    ASSERT_TRUE(install::set_folder(1, "french\\").ok());
    install::set_install_mode(2);
    EXPECT_EQ(resolve_path(";3files\\%a").value(), "/data/files\\french\\a");
    EXPECT_EQ(directory_text(1).value(), "french\\");
    install::clear_data_folder();
    // Clearing the data folder leaves the language folder in place, so only the prefix goes.
    EXPECT_EQ(resolve_path(";3files\\%a").value(), "files\\french\\a");
    // A text of 256 bytes would fill its room and leave no place for the end.
    EXPECT_EQ(install::set_folder(1, std::string(256, 'x')).error().text, "a directory text past its room");
    install::reset_directories();
}

TEST(InstallDirectories, WritesPastTheAreaAreRefusedAndReported) {
    test::ReportCatcher reports;
    install::reset_directories();
    // 500 + 12 = 512 = 0x200 fits exactly and reaches the last byte, index 511. Starting at 501
    // would need one byte more.
    EXPECT_TRUE(install::write_folder_bytes(500, std::string(12, 'z')).ok());
    EXPECT_EQ(install::write_folder_bytes(501, std::string(12, 'z')).error().text,
              "past the end of a buffer");
    EXPECT_EQ(reports.last(), "session: an installer path: 12 bytes at 0x1f5 of a 0x200-byte buffer");
    EXPECT_EQ(install::directories().folders[511], 'z');
    install::reset_directories();
}

TEST(ResolveCheckedPath, RefusesPathsThatLeaveTheGameFolder) {
    install::reset_directories();
    // In mode 3 a plain path gets no data folder, so the accepted results below equal their input
    // without the marker.
    install::set_install_mode(3);
    // The check also sees what follows a marker: ";3/x" leaves "/x" and ";4..\x" leaves "..\x".
    // Dots are refused only as a whole part, so "a..b" passes further down.
    for (const char* bad : {"C:\\windows", "files\\..\\..\\etc", "..", "\\etc\\passwd", "/etc/passwd",
                            ";4..\\x", ";3/x", "a/../b", "files\\x:y"}) {
        EXPECT_FALSE(resolve_checked_path(bad).ok()) << bad;
    }
    EXPECT_FALSE(resolve_checked_path(std::string("var\\a\0b", 7)).ok());
    EXPECT_EQ(resolve_checked_path("savedata\\replay\\r1").value(), "savedata\\replay\\r1");
    EXPECT_EQ(resolve_checked_path(";3files\\a..b\\x").value(), "files\\a..b\\x");
    install::reset_directories();
}

// Unlike the resolver's own exception for var and savedata, this mapping ignores case and takes
// either slash.
TEST(InstancePath, MovesVarAndSavedataOnly) {
    struct Case {
        const char* path;
        const char* mapped;  // "" for none
    } cases[] = {
        {"Var\\tov.cfg", "instances\\2\\Var\\tov.cfg"},
        {"savedata", "instances\\2\\savedata"},
        {"SAVEDATA/x", "instances\\2\\SAVEDATA/x"},
        {"vars\\x", ""},
        {"save\\x", ""},
        {"\\var\\x", ""},
        {"", ""},
        {"files\\var", ""},
    };
    for (const Case& c : cases) {
        auto got = shell::instance_path_for(2u, c.path);
        EXPECT_EQ(got.value_or(""), c.mapped) << c.path;
    }
    EXPECT_EQ(shell::instance_path_for(std::nullopt, "var\\x"), std::nullopt);
}

}  // namespace
}  // namespace zelk::files
