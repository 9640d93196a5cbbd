#include "files/paths/host_path.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "zelk/test/temp_dir.hpp"

namespace zelk::files {
namespace {

namespace fs = std::filesystem;

// The temporary folder as a game path with backslashes.
std::string game_form(const fs::path& p) {
    std::string s = p.string();
    for (char& c : s) {
        if (c == '/') c = '\\';
    }
    return s;
}

TEST(HostPath, MatchesEachPartWithoutRegardToCase) {
    test::TempDir dir;
    dir.write("Files/D/Gfx/Jade.bun", "j");
    const std::string root = dir.path().string();
    EXPECT_EQ(host_path(game_form(dir.path()) + "\\files\\d\\gfx\\JADE.BUN"), root + "/Files/D/Gfx/Jade.bun");
    EXPECT_EQ(host_path(game_form(dir.path()) + "\\FILES\\\\d/gfx\\"), root + "/Files/D/Gfx/");
    // a part that matches nothing is kept with the game's spelling
    EXPECT_EQ(host_path(game_form(dir.path()) + "\\files\\New\\x.TXT"), root + "/Files/New/x.TXT");
}

TEST(HostPath, ConvertsTheCodePageAndMatchesAccentedNames) {
    test::TempDir dir;
    dir.write("\xC3\x89t\xC3\xA9/a", "x");  // "Été" in UTF-8
    EXPECT_EQ(host_path(game_form(dir.path()) + "\\\xE9t\xE9\\A"),
              dir.path().string() + "/\xC3\x89t\xC3\xA9/a");
}

TEST(HostPath, DrivesEmptyPathsAndDots) {
    EXPECT_EQ(host_path(""), "");
    EXPECT_EQ(host_path("C:"), "/");
    EXPECT_EQ(host_path("c:\\\\"), "/");
    EXPECT_EQ(host_path("1:x"), "1:x");
    EXPECT_EQ(host_path(".\\zelk_no_such_file"), "./zelk_no_such_file");
    EXPECT_EQ(host_path("a\\..\\b"), "a/../b");
}

TEST(FindChild, ExactCaseFirstThenTheCachedListing) {
    test::TempDir dir;
    const std::string folder = dir.path().string();
    dir.write("Map.dat", "1");
    dir.write("MAP.DAT", "2");
    // exact names are found by their status without a listing
    EXPECT_EQ(find_child(folder, "MAP.DAT"), folder + "/MAP.DAT");
    EXPECT_EQ(find_child(folder, "Map.dat"), folder + "/Map.dat");
    // a miss lists the folder: one of the two spellings is kept for the key
    const std::string listed = find_child(folder, "map.dat");
    EXPECT_TRUE(listed == folder + "/Map.dat" || listed == folder + "/MAP.DAT") << listed;

    // the cache keeps the old spelling until a lookup in the folder misses
    dir.write("Old.txt", "o");
    EXPECT_EQ(find_child(folder, "nothing"), folder + "/nothing");  // lists again, now with Old.txt
    fs::remove(dir.path() / "Old.txt");
    dir.write("OLD.TXT", "o");
    EXPECT_EQ(find_child(folder, "old.txt"), folder + "/Old.txt");
    EXPECT_EQ(find_child(folder, "OLD.TXT"), folder + "/Old.txt");  // the cache answers first
    EXPECT_EQ(find_child(folder, "zzz"), folder + "/zzz");          // a miss lists again
    EXPECT_EQ(find_child(folder, "old.txt"), folder + "/OLD.TXT");
}

TEST(FindChild, AFileMadeAfterTheListingIsFoundByItsExactName) {
    test::TempDir dir;
    const std::string folder = dir.path().string();
    EXPECT_EQ(find_child(folder, "later"), folder + "/later");  // lists the empty folder
    dir.write("Later", "x");
    EXPECT_EQ(find_child(folder, "Later"), folder + "/Later");
    EXPECT_EQ(find_child(folder + "/", "Later"), folder + "/Later");
    EXPECT_EQ(find_child(folder + "/missing_folder", "x"), folder + "/missing_folder/x");
}

}  // namespace
}  // namespace zelk::files
