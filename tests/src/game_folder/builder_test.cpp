// The smallest complete game folder's builder: the same bytes every time, one file a path, and
// every loader's files there.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "zelk/core/strings/lexicon.hpp"
#include "zelk/demo/demo_saves.hpp"
#include "zelk/demo/game_folder.hpp"

namespace zelk::test {
namespace {

TEST(DemoFolderBuilder, TheSameFilesEveryTimeOneAPathAndEveryLoaderServed) {
    // A fresh build, and the one the program's processes share (kept by an earlier one or built now).
    const DemoFolder first = build_demo_folder(), second = demo_folder();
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

// What the front end's screens draw from: the menu sprites' sheet holds every cell up to the side
// panel (160: box pieces, slider glyphs, car and nation pictures, stage pictures, marks), every
// text of the language has a body and the language compiles as the game compiles it (every text,
// the lexicon within its room), the settings text switches the screenshot key on,
// and the player's saves bring a best-times file and a named replay.
TEST(DemoFolderBuilder, TheFrontEndsSheetsLanguageSettingsAndSaves) {
    const DemoFolder demo = demo_folder();
    // The sheet's cells, cut by the menus' loader, are counted by the sprite sheet's own test
    // (menu_pictures_test): here the sheet is a 24-bit picture.
    const std::vector<std::uint8_t>& sprites = demo.file("files/g/graphics/sprites/mbuts00.pcx").bytes;
    ASSERT_GE(sprites.size(), 128u);
    EXPECT_EQ(sprites[65], 3) << "three colour planes";
    const std::vector<std::uint8_t>& lexicon = demo.file("files/english/locale/lexicon.txt").bytes;
    const std::string source(lexicon.begin(), lexicon.end());
    // Each line "T<n> <text>" after the first, the comment.
    std::size_t texts = 0;
    for (std::size_t at = source.find('\n') + 1; at < source.size(); at = source.find('\n', at) + 1) {
        const std::string line = source.substr(at, source.find('\n', at) - at);
        const std::size_t text_at = line.find(' ') + 1;
        EXPECT_GT(line.size(), text_at) << line;
        EXPECT_NE(line.substr(text_at), "{}") << line;
        ++texts;
    }
    EXPECT_GT(texts, 1'800u);
    const auto compiled = lexicon::compile_source(lexicon, 1024);
    ASSERT_TRUE(compiled) << compiled.error().text;
    EXPECT_EQ(compiled->stats.messages, lexicon::message_count);
    EXPECT_LE(compiled->bytes.size(), lexicon::lexicon_limit);
    const std::vector<std::uint8_t>& settings = demo.file("var/tov.cfg").bytes;
    EXPECT_NE(std::string(settings.begin(), settings.end()).find("screensnapshot 1\r\n"), std::string::npos);
    std::set<std::string> saves;
    for (const FolderFile& save : demo_saves()) saves.insert(save.path);
    EXPECT_TRUE(saves.contains("var/hst.dat"));
    EXPECT_TRUE(saves.contains("savedata/replay/replay00"));
}

}  // namespace
}  // namespace zelk::test
