/*
 * Deletes saved data in a temporary working folder and checks what remains, the number of failures
 * returned and the one summary line logged. The relative folders var and savedata, or those under
 * instances/N, are emptied by different rules: var keeps certain file names at its top level,
 * savedata keeps its first level of folders. The last test covers list_folder, whose results
 * separate a missing folder from one that cannot be listed.
 */
#include "saves/delete_saved_data.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "files/paths/list_folder.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::saves {
namespace {

namespace fs = std::filesystem;

// A game folder made the working folder for one test, as the game runs in its own folder.
class SavedData : public ::testing::Test {
  protected:
    // The old folder is read before the change. The destructor's body restores it before the
    // members are destroyed, so dir is no longer the working folder when it goes. The working
    // folder belongs to the whole process.
    SavedData() : before_(fs::current_path()) { fs::current_path(dir.path()); }
    ~SavedData() override { fs::current_path(before_); }

    bool exists(std::string_view relative) const {
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // existing.
        return fs::exists(fs::symlink_status(dir.path() / relative));
    }
    std::vector<std::string> left_in(std::string_view relative) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path() / relative)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives no fixed order, so names are sorted by byte, capitals before
        // small letters.
        std::ranges::sort(names);
        return names;
    }

    test::TempDir dir;
    test::ProgramLog log;

  private:
    fs::path before_;
};

TEST_F(SavedData, VarKeepsTheInstallationFilesInAnyCase) {
    for (const char* name : {"var/TOV.ZOG", "var/Install.Cfg", "var/logfile.txt", "var/tov.cfg",
                             "var/tov.dat", "var/hst.dat", "var/sub/x.txt", "var/sub/tov.zog"}) {
        dir.write(name, "x");
    }
    EXPECT_EQ(delete_all_saved_data_for(std::nullopt), 0u);
    // The kept names match in any case but just at the top of var: sub/tov.zog goes with its
    // folder. The five counted are tov.cfg, tov.dat, hst.dat and the two files in sub; the folder
    // itself is not counted.
    EXPECT_EQ(left_in("var"), (std::vector<std::string>{"Install.Cfg", "TOV.ZOG", "logfile.txt"}));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"saves: all saved data deleted (5 files removed, 0 could not be)"});
}

TEST_F(SavedData, SavedataKeepsItsFirstLevelOfFoldersEmpty) {
    for (const char* name : {"savedata/savegame/a.sav", "savedata/replay/r.zelr", "savedata/replay/old/b",
                             "savedata/top.txt", "outside/keep.txt"}) {
        dir.write(name, "x");
    }
    fs::create_directory(dir.path() / "savedata/empty");
    fs::create_directory_symlink(dir.path() / "outside", dir.path() / "savedata/replay/link");
    // A relative target is resolved from the link's own folder, so this reaches outside. Though it
    // leads to a folder, the link is not kept as a first-level folder.
    fs::create_directory_symlink("../outside", dir.path() / "savedata/link");
    EXPECT_EQ(delete_all_saved_data_for(std::nullopt), 0u);
    // Folders directly in savedata stay, while deeper ones such as replay/old go. The six removed
    // are four files and two links, each link deleted without being followed.
    EXPECT_EQ(left_in("savedata"), (std::vector<std::string>{"empty", "replay", "savegame"}));
    EXPECT_TRUE(left_in("savedata/replay").empty());
    EXPECT_TRUE(left_in("savedata/savegame").empty());
    EXPECT_TRUE(exists("outside/keep.txt")) << "a link's target was touched";
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"saves: all saved data deleted (6 files removed, 0 could not be)"});
}

TEST_F(SavedData, MissingFoldersAreNoFailure) {
    // The temporary folder has neither var nor savedata; both are passed over, and the summary is
    // still logged.
    EXPECT_EQ(delete_all_saved_data_for(std::nullopt), 0u);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"saves: all saved data deleted (0 files removed, 0 could not be)"});
}

TEST_F(SavedData, AnInstanceEmptiesItsOwnFoldersOnly) {
    for (const char* name :
         {"var/tov.cfg", "savedata/top.txt", "instances/2/var/tov.cfg", "instances/2/var/tov.zog",
          "instances/2/var/sub/x", "instances/2/savedata/replay/r", "instances/2/savedata/top.txt"}) {
        dir.write(name, "x");
    }
    EXPECT_EQ(delete_all_saved_data_for(2), 0u);
    EXPECT_TRUE(exists("var/tov.cfg"));
    EXPECT_TRUE(exists("savedata/top.txt"));
    // The instance follows the same rules: tov.zog and the replay folder stay. The four removed
    // are var/tov.cfg, var/sub/x, replay/r and top.txt.
    EXPECT_EQ(left_in("instances/2/var"), std::vector<std::string>{"tov.zog"});
    EXPECT_EQ(left_in("instances/2/savedata"), std::vector<std::string>{"replay"});
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"saves: all saved data deleted (4 files removed, 0 could not be)"});
}

TEST_F(SavedData, AFolderThatCannotBeListedIsOneFailure) {
    dir.write("var", "a file where a folder belongs");
    DeletionCounts counts;
    remove_tree("var", 0, counts, keep_in_var);
    EXPECT_EQ(counts.failed, 1u);
    EXPECT_EQ(counts.removed, 0u);
    // The first call removed nothing, so var is still a file and fails again. The missing savedata
    // adds no failure, which leaves 1 as the result.
    EXPECT_EQ(delete_all_saved_data_for(std::nullopt), 1u);
    EXPECT_EQ(log.last(), "saves: all saved data deleted (0 files removed, 1 could not be)");
}

TEST(ListFolder, KindsComeFromTheEntriesOwnStatus) {
    test::TempDir dir;
    dir.write("f.txt", "x");
    fs::create_directory(dir.path() / "d");
    fs::create_directory_symlink(dir.path() / "d", dir.path() / "to_d");
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
    auto listing = files::list_folder(dir.path().string());
    ASSERT_TRUE(listing.entries.has_value());
    auto entries = *listing.entries;
    std::ranges::sort(entries, {}, &files::FolderEntry::name);
    using files::EntryKind;
    // Links are Other even when they lead to a folder. A deletion that enters just Folder entries
    // therefore cannot leave the tree through a link.
    EXPECT_EQ(entries, (std::vector<files::FolderEntry>{{"d", EntryKind::Folder},
                                                        {"dangling", EntryKind::Other},
                                                        {"f.txt", EntryKind::Other},
                                                        {"to_d", EntryKind::Other}}));

    // Both cases give no entries; failed tells them apart. It is false for a folder that is not
    // there and true for a path that is not a folder.
    auto missing = files::list_folder((dir.path() / "missing").string());
    EXPECT_FALSE(missing.entries.has_value());
    EXPECT_FALSE(missing.failed);
    auto not_folder = files::list_folder((dir.path() / "f.txt").string());
    EXPECT_FALSE(not_folder.entries.has_value());
    EXPECT_TRUE(not_folder.failed);
}

}  // namespace
}  // namespace zelk::saves
