// Screenshots: the numbering in savedata\snapshot, the RGB rows of 32- and 16-bit screens, the
// file an outside PNG reader accepts, and failures that leave no file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gfx/screenshots/write_screen_pcx.hpp"
#include "screen_fixture.hpp"
#include "zelk/core/gfx/png_write.hpp"
#include "zelk/test/pngcheck.hpp"

namespace zelk::gfx {
namespace {

using test_support::new_log_lines;

// Takes screenshots of a screen held in memory and checks the chosen file name, the RGB rows and
// the file on disk. next_screenshot_path picks the name, screen_rgb_rows turns the locked pixels
// into bytes, and write_screen_pcx does the whole job. Its result has two layers: an error for a
// surface that cannot be shot, and false for a file that could not be written, which is also
// logged. The tests use paths relative to the working folder, so savedata has to be emptied
// between numbering cases.
class ScreenshotTest : public test_support::ScreenTest {
protected:
    void touch(const std::string& name) {
        std::filesystem::create_directories("savedata/snapshot");
        std::ofstream("savedata/snapshot/" + name) << "x";
    }
    static std::vector<std::uint8_t> file_bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

};

TEST_F(ScreenshotTest, TheNextNumberFollowsTheHighestThreeDigitName) {
    struct Case {
        std::vector<std::string> present;
        std::string next;
    };
    // Names count when they are exactly three digits and .png, so 0123 and 12a are passed over.
    // After 999 the number wraps to 000, and it stays there while 999 remains the highest.
    const std::vector<Case> cases = {
        {{}, "001.png"},
        {{"041.png", "007.png"}, "042.png"},
        {{"12a.png", "ab1.png", "5.png", "0123.png"}, "001.png"},
        {{"998.png"}, "999.png"},
        {{"999.png"}, "000.png"},
        {{"999.png", "000.png"}, "000.png"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all("savedata");
        for (const auto& name : c.present) touch(name);
        EXPECT_EQ(next_screenshot_path(), "savedata\\snapshot\\" + c.next) << c.next;
    }
    // A folder with a screenshot's name is no screenshot: the file search passes over it.
    std::filesystem::remove_all("savedata");
    touch("041.png");
    // If folders counted, the next name would be 501 and not 042.
    std::filesystem::create_directories("savedata/snapshot/500.png");
    EXPECT_EQ(next_screenshot_path(), "savedata\\snapshot\\042.png");
}

TEST_F(ScreenshotTest, RowsOfBothDepthsBecomeRedGreenBlue) {
    screen(2, 2, 32, {0x00112233, 0xFF445566, 0x00ABCDEF, 0x00000000});
    auto rows = screen_rgb_rows(owner, window);
    ASSERT_TRUE(rows.ok()) << rows.error().text;
    // Three bytes a pixel, with no padding between rows; the top byte 0xFF of the second pixel is
    // dropped.
    EXPECT_EQ(*rows, (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0xAB, 0xCD, 0xEF, 0, 0, 0}));

    screen(3, 1, 16, {0xF800, 0x07E0, 0x001F});
    rows = screen_rgb_rows(owner, window);
    ASSERT_TRUE(rows.ok()) << rows.error().text;
    // Five- and six-bit channels are shifted up and the low bits stay zero: full red is 31 << 3 =
    // 0xF8 and full green is 63 << 2 = 0xFC.
    EXPECT_EQ(*rows, (std::vector<std::uint8_t>{0xF8, 0, 0, 0, 0xFC, 0, 0, 0, 0xF8}));
}

TEST_F(ScreenshotTest, SurfacesThatCannotBeShotAreRefusedWithoutAFile) {
    struct Case {
        void (*spoil)(SurfaceLock&);
        std::string text;
    };
    const std::vector<Case> cases = {
        {[](SurfaceLock& l) { l.picture_buffer_flag = 1; },
         "the picture buffer as the surface of code that draws on the screen only"},
        {[](SurfaceLock& l) { l.height = 0; }, "a surface without rows"},
        {[](SurfaceLock& l) { l.pixel_handle = 0xCD000200; }, "a pixel layout's handle that names none"},
    };
    for (const auto& c : cases) {
        // Rebuilding the screen also resets the lock, so the damage done by one case does not
        // carry over to the next.
        screen(4, 4, 32, {0x123456});
        c.spoil(owner.surface.lock);
        const auto written = write_screen_pcx(std::nullopt, 1, owner, window);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().text, c.text);
        EXPECT_EQ(written.error().kind, ErrorKind::Recoverable) << c.text;
        // With no numbered files present, 001.png is the name a written screenshot would have
        // taken.
        EXPECT_FALSE(std::filesystem::exists("savedata/snapshot/001.png"));
    }
}

TEST_F(ScreenshotTest, AScreenshotIsTheNextNumberedPngAndAnOutsideReaderAcceptsIt) {
    std::vector<std::uint32_t> words;
    // 97 colours on rows of 64 pixels shift the pattern from row to row, so swapped or repeated
    // rows would show.
    for (std::uint32_t k = 0; k < 97; ++k) words.push_back(k * 0x030507u);
    screen(64, 48, 32, words);
    touch("041.png");
    const auto written = write_screen_pcx(std::nullopt, 1, owner, window);
    ASSERT_TRUE(written.ok()) << written.error().text;
    EXPECT_TRUE(*written);
    const auto rows = screen_rgb_rows(owner, window);
    ASSERT_TRUE(rows.ok());
    // The expected file is encoded here from the same rows, so the comparison covers the name, the
    // size and the pixel bytes.
    EXPECT_EQ(file_bytes("savedata/snapshot/042.png"), png_write(64, 48, *rows));

    const auto accepted = test::pngcheck_accepts(dir.path() / "savedata/snapshot/042.png");
    // The skip comes after the checks that need no outside program, so those run on machines
    // without it too.
    if (!accepted) GTEST_SKIP() << "pngcheck is not installed";
    EXPECT_TRUE(*accepted);
}

TEST_F(ScreenshotTest, AFailedOpenIsLoggedAndNotWritten) {
    screen(4, 4, 32, {0x123456});
    (void)new_log_lines();
    const auto written = write_screen_pcx(std::string_view("nowhere\\at\\all.png"), 0, owner, window);
    ASSERT_TRUE(written.ok());
    EXPECT_FALSE(*written);
    const auto lines = new_log_lines();
    ASSERT_EQ(lines.size(), 1u);
    // Compares the start of the line; the reason after the colon comes from the system and may
    // vary.
    EXPECT_EQ(lines[0].rfind("files: opening the screenshot \"nowhere\\at\\all.png\": ", 0), 0u) << lines[0];
}

TEST_F(ScreenshotTest, AShortWriteRemovesThePartialFileSoItsNumberStaysFree) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    screen(16, 16, 32, {0x123456, 0x654321});
    std::filesystem::create_directories("savedata/snapshot");
    // The device opens normally but fails on writing as if the disk were full. The link gives it a
    // name in the snapshot folder, so the open succeeds and the write is what fails.
    std::filesystem::create_symlink("/dev/full", "savedata/snapshot/full.png");
    (void)new_log_lines();
    const auto written = write_screen_pcx(std::string_view("savedata\\snapshot\\full.png"), 1, owner, window);
    ASSERT_TRUE(written.ok());
    EXPECT_FALSE(*written);
    // is_symlink looks at the name itself, so this proves that the link was removed, whatever
    // became of its target.
    EXPECT_FALSE(std::filesystem::is_symlink("savedata/snapshot/full.png"));
    const auto lines = new_log_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("files: writing the screenshot \"savedata\\snapshot\\full.png\": ", 0), 0u) << lines[0];
    EXPECT_EQ(next_screenshot_path(), "savedata\\snapshot\\001.png");
}

}  // namespace
}  // namespace zelk::gfx
