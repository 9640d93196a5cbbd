// The lock files and the instance folder, in a folder of their own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "zelk/platform/run_entry/instance_folder.hpp"
#include "zelk/platform/run_entry/single_copy_lock.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::run_entry {
namespace {

namespace fs = std::filesystem;

// Runs the test body in the temporary folder and goes back afterwards.
struct InFolder {
    test::TempDir dir;
    // Set before the constructor body runs, so it still names the folder the process started in.
    // The destructor's body goes back there before dir is destroyed.
    fs::path before = fs::current_path();
    InFolder() { fs::current_path(dir.path()); }
    ~InFolder() { fs::current_path(before); }
};

TEST(SingleCopyLock, ALockIsHeldUntilItsFileCloses) {
    InFolder here;
    here.dir.write("zelk.lock", "kept");
    const LockFile first = lock_file("zelk.lock");
    ASSERT_EQ(first.state, LockState::Taken);
    EXPECT_EQ(here.dir.read("zelk.lock").size(), 4u);  // never truncated
    // The second try comes from the same process and is still refused, so a lock owned by the
    // process, as POSIX fcntl record locks are, would not pass here.
    EXPECT_EQ(lock_file("zelk.lock").state, LockState::Held);
    ::close(first.descriptor);
    const LockFile again = lock_file("zelk.lock");
    EXPECT_EQ(again.state, LockState::Taken);
    ::close(again.descriptor);
    EXPECT_EQ(lock_file("no/such/folder/zelk.lock").state, LockState::Failed);
    EXPECT_EQ(lock_file_name(1), "zelk.lock");
    EXPECT_EQ(lock_file_name(7), "zelk.lock.7");
}

TEST(SingleCopyLock, CopiesTakeTheFirstFreeNumber) {
    InFolder here;
    const CopyLock one = take_copy_lock(std::nullopt, false);
    EXPECT_EQ(one.copy, 1u);
    EXPECT_FALSE(one.early_end);
    // With the flag false a taken number 1 ends the start: the caller gets the text to show in
    // early_end instead of another number.
    const CopyLock refused = take_copy_lock(std::nullopt, false);
    ASSERT_TRUE(refused.early_end);
    EXPECT_TRUE(refused.early_end->starts_with("Another copy of the program is already running"));
    const CopyLock two = take_copy_lock(std::nullopt, true);
    EXPECT_EQ(two.copy, 2u);
    const CopyLock three = take_copy_lock(std::nullopt, true);
    EXPECT_EQ(three.copy, 3u);
    ::close(two.descriptor);  // copy 2 ended: its number is free again
    // Copies 1 and 3 still hold their locks, so the search from the bottom stops at 2 and does not
    // go on to 4.
    const CopyLock reused = take_copy_lock(std::nullopt, true);
    EXPECT_EQ(reused.copy, 2u);
    // A number given by the caller is taken as it is, although 4 is free and the flag is false.
    const CopyLock instance = take_copy_lock(5, false);
    EXPECT_EQ(instance.copy, 5u);
    EXPECT_TRUE(fs::exists("zelk.lock.5"));
    // The lock called two is left out because its descriptor is closed already. The system may
    // have given the same descriptor number to a later lock, which a second close would hit.
    for (const CopyLock& lock : {one, three, reused, instance}) ::close(lock.descriptor);
}

TEST(InstanceFolder, TheFirstStartCopiesTheSettingsFiles) {
    InFolder here;
    here.dir.write("var/tov.cfg", "a");
    here.dir.write("var/LogFile.TXT", "log");
    here.dir.write("var/setup.ini", "ini");
    here.dir.write("var/SETUP.INI", "INI");
    here.dir.write("var/sub/inner.cfg", "folders are not copied");
    here.dir.write("var/caf\xe9.cfg", "not UTF-8");
    // The result is empty on success and holds the error otherwise, hence ASSERT_FALSE.
    ASSERT_FALSE(make_instance_folder(2, "var"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("instances/2/var")) names.push_back(entry.path().filename());
    // A directory iterator gives its entries in no fixed order. Sorted by bytes, capitals come
    // before small letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SETUP.INI", "tov.cfg"}));

    here.dir.write("var/later.cfg", "b");
    // The instance folder exists by now, so this call succeeds without copying: a file added to
    // var later does not reach it.
    ASSERT_FALSE(make_instance_folder(2, "var"));
    EXPECT_FALSE(fs::exists("instances/2/var/later.cfg"));

    // A folder that cannot be made gives the system's reason.
    here.dir.write("instances/4", "a file in the way");
    EXPECT_TRUE(make_instance_folder(4, "var"));
    // A game folder without var still gets an empty instance folder.
    EXPECT_FALSE(make_instance_folder(5, "no-var"));
    EXPECT_TRUE(fs::is_directory("instances/5/var"));
}

}  // namespace
}  // namespace zelk::run_entry
