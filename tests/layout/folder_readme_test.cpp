/*
 * Tries readme_faults on temporary folders with known faults, then runs it over the real source
 * tree. The made-up cases compare whole fault lists, so an extra fault fails them as much as a
 * missing one. The last test gathers the real folders first and checks them afterwards, which lets
 * it make sure that it found enough of them.
 */
#include "folder_readme.hpp"

#include <gtest/gtest.h>

#include "zelk/test/temp_dir.hpp"

namespace zelk::layout {
namespace {

TEST(FolderReadme, CatchesALongPageAndASubfolderWithoutItsRow) {
    struct Case {
        const char* name;
        std::string readme;
        std::vector<std::string> faults;
    };
    // Lists loops but not steps, while both folders are created for each case; a case adds the
    // second row, or leaves it out to get a fault.
    const std::string table = "# top/\n\n| subfolder | owns | entry |\n| --- | --- | --- |\n"
                              "| `loops/` | the loops | `loop.hpp` |\n";
    const std::string whole = table + "| `steps/` | the steps | `step.hpp` |\n";
    // The filler alone is as long as the limit, so the page is over it whatever the table's
    // length. It comes after the last row's line break, so the rows still parse and size is the
    // only fault.
    const std::string long_page = whole + std::string(readme_byte_limit, 'x');
    const std::vector<Case> cases = {
        {"short, every subfolder in the table", whole, {}},
        {"a subfolder only named in the prose", table + "The `steps/` folder holds the steps.\n",
         {"top/README.md has no table row for `steps/`"}},
        {"over the limit", long_page,
         {"top/README.md is " + std::to_string(long_page.size()) + " bytes, over 4000"}},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps one README from reaching the next.
        test::TempDir dir;
        dir.write("top/loops/loop.hpp", "#pragma once\n");
        dir.write("top/steps/step.hpp", "#pragma once\n");
        dir.write("top/README.md", c.readme);
        EXPECT_EQ(readme_faults(dir.path() / "top", "top"), c.faults) << c.name;
    }
}

// Runs the same folder before and after its page is written, so only the README can explain the
// change from one fault to none.
TEST(FolderReadme, AFolderWithoutSubfoldersNeedsNoTableButItsPage) {
    test::TempDir dir;
    dir.write("flat/a.cpp", "\n");
    EXPECT_EQ(readme_faults(dir.path() / "flat", "flat"), std::vector<std::string>{"flat has no README.md"});
    dir.write("flat/README.md", "# flat/\n\nOwns a.\n");
    EXPECT_TRUE(readme_faults(dir.path() / "flat", "flat").empty());
}

TEST(FolderReadme, EveryTopFolderOfTheProgramAndEachLibraryReadsInAMinute) {
    const std::filesystem::path src = ZELK_SOURCE_ROOT;
    struct Folder {
        std::filesystem::path at;
        std::string name;
        // When empty, readme_faults looks for subfolders in the folder itself.
        std::filesystem::path listed;
    };
    std::vector<Folder> folders;
    for (const auto& entry : std::filesystem::directory_iterator(src))
        if (entry.is_directory()) folders.push_back({entry.path(), "src/" + entry.path().filename().string(), {}});
    // A library's README names the concerns under its src/.
    for (const char* library : {"zelk_base", "zelk_core", "zelk_platform"})
        folders.push_back({src.parent_path() / library, library, src.parent_path() / library / "src"});
    // The demo folder's README names its own subfolders: the libraries' headers and code, the folder.
    folders.push_back({src.parent_path() / "demo", "demo", {}});
    // Guards against a wrong root that would leave little to check. Four entries are added by hand
    // above, so at least 27 must come from the source root.
    ASSERT_GT(folders.size(), 30u);
    for (const Folder& folder : folders)
        for (const std::string& fault : readme_faults(folder.at, folder.name, folder.listed)) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace zelk::layout
