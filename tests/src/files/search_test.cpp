/*
 * Checks the wildcard search over game paths, both as a walk with first, next and close and as a
 * complete list. The walk keeps one open search and one found record for all callers, so a new
 * search takes the place of the old one. Names come in an order that ignores case, and folders
 * appear in the list but are passed over by the walk.
 */
#include "files/paths/search.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "../install/in_folder.hpp"

namespace zelk::search {
namespace {

using Search = test::InFolder;

// Collects the names of one whole walk, then closes it so that no search stays open for the next
// caller.
std::vector<std::string> all_found(std::string_view pattern) {
    std::vector<std::string> names;
    for (bool found = find_first(pattern); found; found = find_next()) names.push_back(found_name());
    find_close();
    return names;
}

TEST_F(Search, QuestionMarksFindFilesInOrderAndPassFolders) {
    for (const char* name : {"7.png", "010.PNG", "002.png", "0001.png", "notes.txt"})
        dir.write(std::string("savedata/snapshot/") + name, "x");
    std::filesystem::create_directories(dir.path() / "savedata/snapshot/005.png");
    // Each question mark stands for at most one character, so "7.png" matches and "0001.png" does
    // not.
    EXPECT_EQ(all_found("savedata\\snapshot\\???.png"), (std::vector<std::string>{"002.png", "010.PNG", "7.png"}));
    const auto listed = list_matches("savedata\\snapshot\\???.png");
    ASSERT_TRUE(listed);
    // The list has one entry more than the walk: the folder "005.png", second in name order.
    ASSERT_EQ(listed->size(), 4u);
    EXPECT_EQ((*listed)[1], (FoundEntry{"005.png", attribute_folder}));
}

TEST_F(Search, StarPatternsAndCaseOrder) {
    for (const char* name : {"b.txt", "A.txt", "plain", "dot."}) dir.write(std::string("d/") + name, "x");
    // "*.*" also takes "plain", which has no dot, while "*." takes only the name that ends in one.
    EXPECT_EQ(all_found("d\\*.*").size(), 4u);
    EXPECT_EQ(all_found("d\\*").size(), 4u);
    EXPECT_EQ(all_found("d\\*."), (std::vector<std::string>{"dot."}));
    EXPECT_EQ(all_found("d\\*.txt"), (std::vector<std::string>{"A.txt", "b.txt"}));
}

TEST_F(Search, MissingFolderKeepsThePreviousRecord) {
    dir.write("e/one.loc", "x");
    ASSERT_TRUE(find_first("e\\*.loc"));
    EXPECT_FALSE(find_first("nowhere\\*.loc"));
    // The failed search leaves the old record readable, yet there is nothing to continue.
    EXPECT_EQ(found_name(), "one.loc");
    EXPECT_FALSE(find_next());
}

TEST_F(Search, ANewSearchReplacesAnOpenOne) {
    dir.write("f/a1", "x");
    dir.write("f/a2", "x");
    dir.write("g/b1", "x");
    dir.write("g/b2", "x");
    ASSERT_TRUE(find_first("f\\*"));
    ASSERT_TRUE(find_first("g\\*"));
    // This goes on in g, so the open search in f is gone.
    ASSERT_TRUE(find_next());
    EXPECT_EQ(found_name(), "b2");
    find_close();
    EXPECT_FALSE(find_next());
}

TEST_F(Search, ReadOnlyFilesAndHostNamesOutsideTheCodePage) {
    dir.write("h/\xC4\x80x.txt", "x");  // U+0100
    const auto locked = dir.write("h/locked", "x");
    // Leaves the file without write permission, which is reported as the read-only attribute.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    const auto listed = list_matches("h\\*");
    ASSERT_TRUE(listed);
    // The converted name no longer names the host file: its details cannot be read.
    EXPECT_EQ((*listed)[0], (FoundEntry{"?x.txt", attribute_file}));
    EXPECT_EQ((*listed)[1], (FoundEntry{"locked", attribute_file | attribute_read_only}));
}

}  // namespace
}  // namespace zelk::search
