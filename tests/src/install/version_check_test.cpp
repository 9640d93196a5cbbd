/*
 * Writes made-up program files with a version text behind version_prefix and checks how
 * check_version compares it with version_text. InstallVars carries both sides of the call: status
 * 1 lets the check run, installed_folder says where to look, and same_version holds the answer.
 * The last test calls scan_chunk directly, to reach the ends of its buffer.
 */
#include "install/steps/version_check.hpp"

#include <gtest/gtest.h>

#include <string>

#include "in_folder.hpp"

namespace zelk::install::installed_folder {
namespace {

using VersionCheck = test::InFolder;

std::string program_with(std::string_view version) {
    std::string bytes(5000, '\x90');
    bytes += version_prefix();
    bytes += "build";
    // Added as a char of its own, since a NUL inside the literal would end the string there. The
    // scan skips from the prefix to this NUL and reads the version after it.
    bytes += '\0';
    bytes += version;
    bytes += std::string(300, '\0');
    return bytes;
}

TEST_F(VersionCheck, FindsTheSameVersionInTheInstalledFolder) {
    const std::string here = std::filesystem::current_path().string() + "/";
    for (auto [version, same] :
         {std::pair{std::string(version_text()), 1}, std::pair{std::string("zelk-1999.1"), 0}}) {
        dir.write("installed/zelk", program_with(version));
        InstallVars vars;
        vars.status = 1;
        vars::set_text(vars.installed_folder, here + "installed/");
        vars::set_text(vars.source_folder, here);
        ASSERT_TRUE(check_version(vars).ok());
        EXPECT_EQ(vars.same_version, same) << version;
        EXPECT_EQ(std::filesystem::current_path().string() + "/", here);  // back in the source folder
        EXPECT_EQ(vars::text(vars.normalised_destination), here + "installed/");
    }
}

TEST_F(VersionCheck, OnlyAnInstalledStatusIsChecked) {
    dir.write("zelk", program_with(version_text()));
    InstallVars vars;
    // Starts at 1 so that the 0 expected below shows the check clearing it; a start of 0 would
    // also pass if nothing were written.
    vars.same_version = 1;
    vars.status = 2;
    vars::set_text(vars.installed_folder, std::filesystem::current_path().string());
    ASSERT_TRUE(check_version(vars).ok());
    EXPECT_EQ(vars.same_version, 0);
}

TEST(VersionScan, MarksWithoutAnEndAndEndlessVersions) {
    auto scan = [](const std::string& bytes, std::string_view version, bool& give_up) {
        std::vector<std::uint8_t> room(bytes.begin(), bytes.end());
        // The padding is left out of the size passed on, which stays the count of real bytes.
        room.resize(room.size() + 256, 0);
        return scan_chunk(room, bytes.size(), "0123456789abc", version, give_up);
    };
    bool give_up = false;
    EXPECT_FALSE(*scan("0123456789abc" + std::string(200, 'x'), "v.", give_up));
    EXPECT_TRUE(give_up);
    give_up = false;
    const std::string endless(100, 'v');
    auto past = scan("0123456789abc" + std::string(1, '\0') + endless, endless, give_up);
    EXPECT_EQ(past.error().text, "a version scan past its buffer");
    EXPECT_TRUE(*scan("..0123456789abcZ" + std::string(1, '\0') + "v2.x", "v2.y", give_up));
}

}  // namespace
}  // namespace zelk::install::installed_folder
