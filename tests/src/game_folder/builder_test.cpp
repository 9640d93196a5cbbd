// The smallest complete game folder's builder: the same bytes every time, one file a path, and
// every loader's files there.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "zelk/test/game_folder.hpp"

namespace zelk::test {
namespace {

TEST(DemoFolderBuilder, TheSameFilesEveryTimeOneAPathAndEveryLoaderServed) {
    const DemoFolder first = demo_folder(), second = demo_folder();
    ASSERT_EQ(first.files.size(), second.files.size());
    std::set<std::string> paths;
    std::set<FolderReader> readers;
    for (std::size_t k = 0; k < first.files.size(); ++k) {
        const FolderFile& file = first.files[k];
        EXPECT_EQ(file.path, second.files[k].path);
        EXPECT_EQ(file.bytes, second.files[k].bytes) << file.path;
        EXPECT_TRUE(paths.insert(file.path).second) << file.path;
        // Below the folder, in the lower case and with the separators the game's lookups find.
        EXPECT_FALSE(file.path.starts_with("/") || file.path.find("..") != std::string::npos) << file.path;
        EXPECT_TRUE(std::ranges::none_of(file.path, [](char c) { return c == '\\' || (c >= 'A' && c <= 'Z'); }))
            << file.path;
        EXPECT_FALSE(file.bytes.empty()) << file.path;
        readers.insert(file.reader);
    }
    // Every reader but the saves' (demo_saves adds those).
    EXPECT_EQ(readers.size(), static_cast<std::size_t>(FolderReader::saves));
    // A sound name given twice (or already a file of the folder) is one file.
    const DemoFolder doubled = demo_folder({"files\\d\\snd\\misc\\move.wav", "FILES\\D\\SND\\MISC\\MOVE.WAV"});
    EXPECT_EQ(doubled.read_by(FolderReader::sound).size(), 1u);
    EXPECT_EQ(doubled.read_by(FolderReader::sound)[0]->path, "files/d/snd/misc/move.wav");
}

}  // namespace
}  // namespace zelk::test
