/*
 * Files of a small source tree are copied to a second folder in the same temporary place, as a
 * file set directs. Listing comes first and gives relative names, folders and problems; copying
 * then works from that listing and tells a recording host how wide the bar is. The lister, the
 * clock and the free space query are replaced by test ones where a real failure or timing could
 * not be relied on.
 */
#include "install/steps/copy.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "in_folder.hpp"
#include "step_host.hpp"

namespace zelk::install {
namespace {

namespace fs = std::filesystem;
using model::FileSetNode;

class CopyFiles : public test::InFolder {
  protected:
    // Both folders end in a slash because the tests append file names to them directly.
    std::string source() const { return (dir.path() / "src").string() + "/"; }
    std::string destination() const { return (dir.path() / "dst").string() + "/"; }
    void SetUp() override {
        InFolder::SetUp();
        // Only the destination is made here; the source folder appears with the first file a test
        // writes into it.
        fs::create_directories(dir.path() / "dst");
    }
};

TEST_F(CopyFiles, WalksTheSetAndSkipsTheOldProgram) {
    dir.write("src/tov.exe", "old");
    dir.write("src/zelk", "program");
    dir.write("src/Readme.TXT", "read me");
    dir.write("src/files/b/z.dat", "z");
    dir.write("src/files/b/A/y.dat", "y");
    dir.write("src/var/tov.cfg", "cfg");
    // files\a is missing: no problem, nothing copied for it.
    auto lists = list_game_files(source(), model::installed_file_set());
    ASSERT_TRUE(lists);
    EXPECT_TRUE(lists.value().problems.empty());
    const auto& files = lists.value().files;
    // A folder's own files come before those of its subfolders, so z.dat precedes A\y.dat, and the
    // names keep the spelling found on disk.
    EXPECT_EQ(files, (std::vector<std::string>{"tov.exe", "zelk", "Readme.TXT", "files\\b\\z.dat",
                                               "files\\b\\A\\y.dat", "var\\tov.cfg"}));
    EXPECT_NE(std::find(lists.value().folders.begin(), lists.value().folders.end(), "savedata\\replay"),
              lists.value().folders.end());

    test::RecordingStepHost host;
    auto copied = copy_game_files(source(), destination(), model::installed_file_set(), host);
    ASSERT_FALSE(copied.error) << copied.error->display();
    EXPECT_FALSE(fs::exists(dir.path() / "dst/tov.exe"));
    EXPECT_EQ(read("dst/files/b/A/y.dat"), "y");
    EXPECT_EQ(read("dst/zelk"), "program");
    // The source has no savedata folder: folders named by the set are made even when there is
    // nothing to copy into them.
    EXPECT_TRUE(fs::is_directory(dir.path() / "dst/savedata/snapshot"));
    EXPECT_EQ(copied.outcome.copied.size(), 5u);
    // Counted but not copied: the bar ends one file short of full.
    ASSERT_FALSE(host.bars.empty());
    // Whole-number division: 5 * 400 / 6 is 333 of 400.
    EXPECT_EQ(host.bars.back(), 5u * 400 / 6);
}

TEST_F(CopyFiles, CopiesKeepTheModificationTime) {
    dir.write("src/one.txt", "1");
    // A time far in the past, so that a copy stamped with the current time could not match by
    // chance.
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() / "src/one.txt").c_str(), times, 0), 0);
    ASSERT_FALSE(copy_file(source() + "one.txt", destination() + "one.txt"));
    EXPECT_EQ(fs::last_write_time(dir.path() / "dst/one.txt"),
              fs::last_write_time(dir.path() / "src/one.txt"));
    auto missing = copy_file(source() + "none.txt", destination() + "none.txt");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->step, 1);
    EXPECT_EQ(missing->display().rfind("opening the file to read: ", 0), 0u);
}

TEST_F(CopyFiles, AnUnreadableSubfolderIsTheFolderProblem) {
    dir.write("src/files/a/sub/x.dat", "x");
    const std::string unreadable = source() + "files/a/sub";
    // The refusal is simulated because permission bits would not stop a test run as root. Other
    // folders go to the real lister.
    Lister lister = [&](const std::string& host) -> Listing {
        if (host == unreadable) return {std::nullopt, "Permission denied"};
        return list_host_folder(host);
    };
    test::RecordingStepHost host;
    auto copied = copy_game_files(source(), destination(), model::installed_file_set(), host, lister);
    ASSERT_TRUE(copied.error);
    EXPECT_EQ(copied.error->display(), "the folder \"" + unreadable + "\": Permission denied");
    // The listing is finished before the first folder is made, so a problem deep in the tree
    // leaves the destination as it was.
    EXPECT_FALSE(fs::exists(dir.path() / "dst/files"));  // nothing made or copied
}

TEST_F(CopyFiles, ProgressRedrawsAtMostEvery66MsAndOnTheLastFile) {
    for (int n = 0; n < 10; ++n) dir.write("src/f" + std::to_string(n) + ".txt", "x");
    const std::vector<FileSetNode> set{{0, "*.txt", {}}};
    test::RecordingStepHost host;
    // Three files take 60 ms, still under 66, and four take 80, so a redraw falls on each fourth
    // file after the first. With ten files the widths are n * 400 / 10.
    host.step_ms = 20;  // readings at 0, 20, 40, ... ms
    auto copied = copy_game_files(source(), destination(), set, host);
    ASSERT_FALSE(copied.error);
    // Files 1, 5 (80 ms after), 9 (80 ms after) and the last one (10).
    EXPECT_EQ(host.bars, (std::vector<std::uint32_t>{40, 200, 360, 400}));

    test::RecordingStepHost stopping;
    stopping.key_after_files = 2;
    auto stopped = copy_game_files(source(), destination(), set, stopping);
    // Stopping is not an error: it is told in the outcome, which still lists the files copied
    // until then.
    EXPECT_TRUE(stopped.outcome.stopped);
    EXPECT_EQ(stopped.outcome.copied.size(), 3u);
}

TEST_F(CopyFiles, FreeSpaceAndBarWidth) {
    const std::string deep = destination() + "not/yet/there";
    std::string asked;
    SpaceQuery query = [&](const std::string& host) -> std::optional<std::uint64_t> {
        asked = host;
        // The extra 1023 bytes are less than a kilobyte and must be rounded away.
        return std::uint64_t{665600} * 1024 + 1023;
    };
    EXPECT_EQ(free_kilobytes(deep, query), std::optional<std::uint32_t>(665600));
    // The query gets the nearest folder that exists, since the three below it have not been made
    // yet.
    EXPECT_EQ(asked, (dir.path() / "dst").string());
    SpaceQuery huge = [](const std::string&) { return std::optional<std::uint64_t>(UINT64_MAX); };
    // UINT64_MAX / 1024 does not fit 32 bits; the answer stays at the largest value and does not
    // wrap to a small one.
    EXPECT_EQ(free_kilobytes(deep, huge), std::optional<std::uint32_t>(0xFFFFFFFFu));
    SpaceQuery failing = [](const std::string&) { return std::optional<std::uint64_t>(); };
    EXPECT_FALSE(free_kilobytes(deep, failing));
    // A relative path gives no answer, even with a query that would have one.
    EXPECT_FALSE(free_kilobytes("relative/path", query));

    // A total of 0 is reported as an error before any division takes place.
    EXPECT_EQ(bar_width(0, 0).error().text, "no files to copy: the original divides by 0");
    EXPECT_EQ(bar_width(3, 3).value(), 400u);
    EXPECT_EQ(bar_width(0xFFFFFFFFull, 0xFFFFFFFFu).value(), 400u);  // the product needs 64 bits
}

}  // namespace
}  // namespace zelk::install
