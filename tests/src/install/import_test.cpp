/*
 * Zips built in memory and plain folders are handed to import_game_data, which unpacks a zip below
 * the user data folder and then looks for the game data in the result or in the picked folder. The
 * fixture points XDG_DATA_HOME into a temporary folder, so the unpacked files can be checked
 * there, and it keeps the progress and the notes written to stderr. Further tests call the parts
 * directly: entry names, the zip directory, and the folder used when no user data folder is known.
 */
#include "install/import/import.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "install/import/zip_reader.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/zip_builder.hpp"

namespace zelk::files {
namespace {

namespace fs = std::filesystem;
using test::make_zip;
using test::ZipItem;

// A test with its own user data folder, so zips unpack into <temp>/data/oskevar-source.
class Import : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "data");
        // Must be set before a zip is imported, because the unpack folder is derived from it.
        setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
    }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }

    std::string unpack_folder() const { return (dir.path() / "data" / "oskevar-source").string(); }
    std::string zip(const std::string& bytes, const char* name = "game.zip") const {
        return dir.write(name, bytes).string();
    }
    Result<ImportResult> run(const std::string& picked) { return import_game_data(picked, progress); }
    // Gives the error text, or "ok: " and the folder, so an import that unexpectedly succeeds
    // shows up in the comparison. The stderr output ends up in notes, replacing that of an earlier
    // call.
    std::string failure(const std::string& picked) {
        testing::internal::CaptureStderr();
        auto got = run(picked);
        notes = testing::internal::GetCapturedStderr();
        return got.ok() ? "ok: " + got->folder : got.error().text;
    }

    test::TempDir dir;
    ImportProgress progress;
    std::string notes;
};

// A folder counts as the game folder when this file lies below it; the search ignores case.
const std::string marker = "files/d/gfx/jade.bun";

TEST_F(Import, StoredAndDeflatedEntriesUnpackAndTheGameFolderIsFound) {
    const std::string big(100000, 'q');
    // Covers a folder entry, deflate (8) and stored (0) in one zip, with the game one folder down,
    // so the folder found is not the unpack folder itself.
    const std::string path = zip(make_zip({{"Game/", ""},
                                           {"Game/" + marker, "jade"},
                                           {"Game/files/big.bin", big, 8},
                                           {"Game/readme.txt", "hello", 0}}));
    auto got = run(path);
    ASSERT_TRUE(got.ok()) << got.error().text;
    EXPECT_EQ(got->folder, unpack_folder() + "/Game");
    EXPECT_TRUE(got->not_installed);
    test::TempDir none;  // read back what was written
    auto read = [](const std::string& p) {
        std::string s;
        // A file that does not open reads as an empty text, which fails the comparison instead of
        // crashing the test.
        FILE* f = fopen(p.c_str(), "rb");
        for (int c; f && (c = fgetc(f)) != EOF;) s += static_cast<char>(c);
        if (f) fclose(f);
        return s;
    };
    EXPECT_EQ(read(unpack_folder() + "/Game/files/big.bin"), big);
    EXPECT_EQ(read(unpack_folder() + "/Game/readme.txt"), "hello");
    const auto now = progress.snapshot();
    EXPECT_EQ(now.phase, "Unpacking the zip");
    // Progress counts unpacked bytes, not compressed ones: 4 for "jade", 100000 for the big file
    // and 5 for "hello".
    EXPECT_EQ(now.done, 4 + big.size() + 5);
    EXPECT_EQ(now.total, now.done);
}

TEST_F(Import, NamesThatLeaveTheFolderLinksAndSharedObjectsAreSkipped) {
    const std::string path = zip(make_zip({{"../x", "1"},
                                           {"a/../y", "2"},
                                           {"C:z", "3"},
                                           {"/abs", "4"},
                                           {"\\abs2", "5"},
                                           {"link", "/etc/passwd", 0, true},
                                           {"lib/libevil.so", "6"},
                                           {"lib/libevil.so.1", "7"},
                                           {"a/./b", "8"},
                                           {"c\\d", "9"}}));
    // The import fails only because the marker is missing. The skipped entries do not end the
    // unpacking, so the two harmless ones must still be there afterwards.
    EXPECT_NE(failure(path).find("no game data here"), std::string::npos);
    const fs::path out = unpack_folder();
    EXPECT_TRUE(fs::exists(out / "a" / "b"));
    EXPECT_TRUE(fs::exists(out / "c" / "d"));
    EXPECT_FALSE(fs::exists(out / "link"));
    EXPECT_FALSE(fs::exists(out / "lib" / "libevil.so"));
    EXPECT_FALSE(fs::exists(out / "lib" / "libevil.so.1"));
    EXPECT_FALSE(fs::exists(dir.path() / "data" / "x"));
    // "a/../y" is skipped outright; resolving it would have put y here.
    EXPECT_FALSE(fs::exists(out / "y"));
    EXPECT_FALSE(fs::exists(out / "C:z"));
    // The count also shows that no lib folder was made for the shared objects that were skipped.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);  // a and c
}

TEST_F(Import, ZipRefusals) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // Three bytes of data with a claimed compressed size of 1000, which would reach past the end
    // of the file.
    ZipItem lying_stored{"x", "abc"};
    lying_stored.compressed_size = 1000;
    ZipItem huge{"x", "abc"};
    // One byte over 1 GB, since 0x40000000 is exactly 1 GB. The claimed size alone is enough for
    // the refusal; the data are three bytes.
    huge.uncompressed_size = 0x40000001;
    ZipItem encrypted{"x", "abc"};
    encrypted.encrypted = true;
    // The header says deflate while the data are plain text, so the failure comes from the
    // decompression itself.
    ZipItem damaged{"bad.bin", "not deflate at all", 0};
    damaged.method = 8;
    damaged.raw = true;
    ZipItem too_long{"long.bin", std::string(1000, 'z'), 8};
    // The data unpack to 1000 bytes against a claimed 10, so output has to be checked against the
    // claimed size while unpacking.
    too_long.uncompressed_size = 10;
    std::string bad_directory = make_zip({{"x", "abc"}});
    // The local header takes 30 bytes, the name 1 and the data 3, so the directory starts at byte
    // 34.
    bad_directory[30 + 1 + 3] = 'X';  // the directory record's signature
    // A zip comment has at most 65535 bytes, so an end record with 70000 bytes behind it is out of
    // reach. The count 0xFFFF and the offset 0xFFFFFFFF are the zip format's marks for zip64.
    // "Directory cut short" claims two entries where only one is recorded.
    std::vector<Case> cases = {
        {"short", "PK", "this is not a zip file"},
        {"no end record", std::string(100, 'z'), "this is not a zip file"},
        {"end record too far back", make_zip({}) + std::string(70000, 'c'), "this is not a zip file"},
        {"zip64", make_zip({}, "", 0xFFFF),
         "zips over 4 GB (zip64) are not read; unpack it and pick the folder"},
        {"zip64 offset", make_zip({}, "", -1, 0xFFFFFFFF),
         "zips over 4 GB (zip64) are not read; unpack it and pick the folder"},
        {"directory signature", bad_directory, "the zip's directory is damaged"},
        {"directory cut short", make_zip({{"x", "abc"}}, "", 2), "the zip's directory is damaged"},
        {"encrypted", make_zip({encrypted}), "an encrypted zip is not read"},
        {"over 1 GB", make_zip({huge}), "a file of the zip is over 1 GB"},
        {"method", make_zip({{"m.bin", "abc", 12}}), "m.bin: compression 12 is not read"},
        {"compressed size past the end", make_zip({lying_stored}),
         "the zip's entry runs past the end of the file"},
        {"damaged deflate", make_zip({damaged}), "bad.bin: "},
        {"deflate past its size", make_zip({too_long}),
         "long.bin: the deflate data give more than the entry's size"},
    };
    for (const Case& c : cases) {
        const std::string path = zip(c.bytes, "case.zip");
        const std::string got = failure(path);
        EXPECT_EQ(got.substr(0, path.size() + 2), path + ": ") << c.name;
        // Only the start is compared, because the text after "bad.bin: " comes from the
        // decompression and is not fixed here.
        EXPECT_EQ(got.substr(path.size() + 2, c.message.size()), c.message) << c.name << ": " << got;
    }
}

TEST_F(Import, EndRecordBehindAComment) {
    // 60000 bytes are within the 65535 a comment may have, so the search backwards from the end
    // must still reach the record.
    const std::string path = zip(make_zip({{"top/" + marker, "j"}}, std::string(60000, '#')));
    auto got = run(path);
    ASSERT_TRUE(got.ok()) << got.error().text;
    EXPECT_EQ(got->folder, unpack_folder() + "/top");
}

TEST_F(Import, AnEmptyArchiveUnpacksNothingAndFindsNoData) {
    const std::string path = zip(make_zip({}));
    // 22 bytes is the end record alone, the smallest zip there is.
    ASSERT_EQ(fs::file_size(path), 22u);
    EXPECT_EQ(failure(path),
              path + ": no game data here (files/d/gfx/jade.bun is not in it, nor in a folder up to 3 down)");
    const auto now = progress.snapshot();
    // The phase is set although there is nothing to unpack, and a total of 0 has to be expected by
    // whoever shows the progress.
    EXPECT_EQ(now.phase, "Unpacking the zip");
    EXPECT_EQ(now.done, 0u);
    EXPECT_EQ(now.total, 0u);
}

TEST_F(Import, StoredEntriesAreWrittenWithTheirCompressedSize) {
    ZipItem item{"top/" + marker, "jade"};
    // The claimed unpacked size is wrong on purpose. For a stored entry the compressed size
    // decides, so the file gets its 4 bytes and the import succeeds.
    item.uncompressed_size = 999;
    auto got = run(zip(make_zip({item})));
    ASSERT_TRUE(got.ok()) << got.error().text;
    EXPECT_EQ(fs::file_size(unpack_folder() + "/top/" + marker), 4u);
}

TEST_F(Import, WithoutAUserDataFolderAPrivateFolderIsMade) {
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::string saved = home ? home : "";
    // HOME and LOCALAPPDATA have to go as well as XDG_DATA_HOME, since each of them can supply a
    // user data folder.
    unsetenv("HOME");
    unsetenv("LOCALAPPDATA");
    setenv("TMPDIR", dir.path().c_str(), 1);
    auto folder = make_unpack_folder();
    auto again = make_unpack_folder();
    // The variables are put back before the first assertion, so a failed one cannot leave them
    // changed for later tests.
    unsetenv("TMPDIR");
    if (home) setenv("HOME", saved.c_str(), 1);
    ASSERT_TRUE(folder.ok());
    EXPECT_EQ(folder->rfind(dir.path().string() + "/oskevar-source-", 0), 0u);
    // Each call makes a new folder, so two imports do not share one.
    EXPECT_NE(*folder, *again);
    struct stat status;
    // lstat does not follow links, so the mode checked is that of the name itself: access for the
    // owner only.
    ASSERT_EQ(lstat(folder->c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(Import, FolderSearchOrderAndFlags) {
    // Both the picked folder and a folder in it hold the marker; the picked one has to win.
    dir.write("pick/" + marker, "top");
    dir.write("pick/sub/" + marker, "sub");
    auto top = run((dir.path() / "pick").string());
    ASSERT_TRUE(top.ok());
    EXPECT_EQ(top->folder, (dir.path() / "pick").string());

    dir.write("two/game/" + marker, "g");
    // "Game" is taken before "game", as upper case sorts first in byte order. Its marker is in
    // capitals and still found, and its status=1 is what makes not_installed false.
    dir.write("two/Game/FILES/D/GFX/JADE.BUN", "G");
    dir.write("two/Game/var/install.cfg", "status=1");
    auto first = run((dir.path() / "two").string());
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->folder, (dir.path() / "two" / "Game").string());
    EXPECT_FALSE(first->not_installed);

    // Three folders down is the deepest place searched: a/b/c is found, a/b/c/d is not.
    dir.write("deep/a/b/c/" + marker, "3");
    dir.write("deeper/a/b/c/d/" + marker, "4");
    auto three = run((dir.path() / "deep").string());
    ASSERT_TRUE(three.ok());
    EXPECT_TRUE(three->not_installed);
    EXPECT_NE(failure((dir.path() / "deeper").string()).find("no game data here"), std::string::npos);
}

TEST_F(Import, AMissingPathIsDescribed) {
    const std::string missing = (dir.path() / "nothing").string();
    // A path that does not exist gives the same error as a folder without the data; the cause is
    // found only in the notes.
    EXPECT_EQ(
        failure(missing),
        missing + ": no game data here (files/d/gfx/jade.bun is not in it, nor in a folder up to 3 down)");
    EXPECT_EQ(notes, "zelk: " + missing + " cannot be listed: No such file or directory (os error 2)\n" +
                         "zelk: " + missing + " holds 0 names\n" + "zelk: " + missing +
                         ": has no files folder\n");
}

TEST_F(Import, AFailedSearchDescribesWhatItFound) {
    dir.write("look/files/d/x", "");
    dir.write("look/notes.txt", "");
    const std::string look = (dir.path() / "look").string();
    // The returned text is ignored, as only the notes matter here. They list the picked folder
    // first and then tell for each folder searched how much of the marker's path it has.
    failure(look);
    EXPECT_EQ(notes, "zelk: " + look + " holds 2 names\n" + "zelk:   files/: d (1 names)\n" +
                         "zelk:   notes.txt\n" + "zelk: " + look +
                         ": has files/d, not the rest of files/d/gfx/jade.bun\n" + "zelk: " + look +
                         "/files: has no files folder\n" + "zelk: " + look +
                         "/files/d: has no files folder\n");
}

TEST(ZipEntryParts, Table) {
    using Parts = std::optional<std::vector<std::string>>;
    EXPECT_EQ(zip_entry_parts("a/./b"), (Parts{{"a", "b"}}));
    EXPECT_EQ(zip_entry_parts("a\\b//c/"), (Parts{{"a", "b", "c"}}));
    // Refused are a ".." anywhere, a colon in any part, a leading slash of either kind, and names
    // with no part left, such as "./".
    for (const char* refused : {"../x", "a/../x", "C:x", "/x", "\\x", "", "./", "a/b:c"}) {
        EXPECT_EQ(zip_entry_parts(refused), std::nullopt) << refused;
    }
    // The length is given because the text would otherwise end at the NUL, leaving "a", which is a
    // valid name.
    EXPECT_EQ(zip_entry_parts(std::string("a\0b", 3)), std::nullopt);
    // Each byte that is not valid UTF-8 becomes its own U+FFFD (EF BF BD): FF never is, and C3
    // lacks the byte that should follow.
    EXPECT_EQ(lossy_text("ok\xFF\xC3"), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace zelk::files

namespace zelk::files {
namespace {

TEST(ReadZipDirectory, CutShortAndDamaged) {
    const std::string zip = test::make_zip({{"name.txt", "abc"}});
    // The local entry is a 30 byte header, the 8 byte name and 3 bytes of data, so the directory
    // starts at 41. Its one record is 46 fixed bytes and the name.
    const std::size_t at = 30 + 8 + 3;  // the directory follows the one local entry
    const std::string record = zip.substr(at, 46 + 8);
    auto bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    auto whole = read_zip_directory(bytes(record), 1);
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ((*whole)[0].name, "name.txt");
    EXPECT_EQ((*whole)[0].compressed_size, 3u);
    // 40 bytes end inside the fixed part and 50 end inside the name, with 4 of its 8 bytes there.
    // Both count as cut short, whereas 3 bytes cannot even hold the signature and count as
    // damaged.
    EXPECT_EQ(read_zip_directory(bytes(record.substr(0, 40)), 1).error().text,
              "the zip's directory is cut short");
    EXPECT_EQ(read_zip_directory(bytes(record.substr(0, 50)), 1).error().text,
              "the zip's directory is cut short");
    EXPECT_EQ(read_zip_directory(bytes(record.substr(0, 3)), 1).error().text,
              "the zip's directory is damaged");
    // With a count of 2, the reader looks for a second record where the data have already ended.
    EXPECT_EQ(read_zip_directory(bytes(record), 2).error().text, "the zip's directory is damaged");
    EXPECT_TRUE(read_zip_directory({}, 0).ok());
}

}  // namespace
}  // namespace zelk::files
