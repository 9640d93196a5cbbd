// A folder's options read for a test's checks: every reading gives the values the file holds at
// that moment, however often the same bytes were read before (the readings share one parse of
// them); a document changed by `without` leaves the others as they were; a file that cannot be
// read or does not parse throws, each time it is read.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "zelk/test/temp_dir.hpp"
#include "zelk/test/toml_file.hpp"

namespace zelk::test {
namespace {

TEST(TomlFileReading, EachReadingGivesTheFilesValuesAtThatMoment) {
    TempDir dir;
    const std::filesystem::path file = dir.write("var/zelk.toml", "[sound]\nmaster = 40\nlevels = [1, 2]\n");
    const TomlFile first(file);
    EXPECT_EQ(TomlFile(file).integer({"sound", "master"}), 40);
    // Rewritten with other bytes (of the same length, as a game writing the next level does).
    dir.write("var/zelk.toml", "[sound]\nmaster = 41\nlevels = [1, 2]\n");
    EXPECT_EQ(TomlFile(file).integer({"sound", "master"}), 41);
    EXPECT_EQ(TomlFile(file).integers({"sound", "levels"}), (std::vector<std::int64_t>{1, 2}));
    // An earlier reading keeps what it read; the first bytes again read as they did.
    EXPECT_EQ(first.integer({"sound", "master"}), 40);
    dir.write("var/zelk.toml", "[sound]\nmaster = 40\nlevels = [1, 2]\n");
    EXPECT_EQ(TomlFile(file), first);
}

TEST(TomlFileReading, ADocumentWithoutAKeyLeavesTheOthersWhole) {
    TempDir dir;
    const std::filesystem::path file = dir.write("zelk.toml", "name = \"Ann\"\n[sound]\nmaster = 40\n");
    const TomlFile read(file);
    const TomlFile copy = read;
    const TomlFile without = read.without("sound");
    const TomlFile again(file);
    EXPECT_FALSE(without.contains("sound"));
    EXPECT_EQ(without.text({"name"}), "Ann");
    for (const TomlFile* whole : {&read, &copy, &again}) {
        EXPECT_TRUE(whole->contains("sound"));
        EXPECT_EQ(whole->integer({"sound", "master"}), 40);
    }
    EXPECT_FALSE(without == read);
}

TEST(TomlFileReading, AFileMissingOrNotParsingThrowsEveryTime) {
    TempDir dir;
    const std::filesystem::path missing = dir.path() / "none.toml";
    const std::filesystem::path broken = dir.write("broken.toml", "[sound\nmaster = \n");
    for (int time = 0; time < 2; ++time) {
        EXPECT_THROW(TomlFile{missing}, std::exception) << time;
        EXPECT_THROW(TomlFile{broken}, std::exception) << time;
    }
    // A key that is not there, or a value of another type.
    const TomlFile read(dir.write("zelk.toml", "[sound]\nmaster = 40\n"));
    EXPECT_THROW(read.integer({"sound", "music"}), std::exception);
    EXPECT_THROW(read.text({"sound", "master"}), std::exception);
}

}  // namespace
}  // namespace zelk::test
