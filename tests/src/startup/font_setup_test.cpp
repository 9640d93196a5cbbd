// The start-up's fonts over the picture owner's glyph store: built from a synthetic game folder
// for the described screen, given back so that a second build runs, the installer palette and
// the jade font's one home in the glyph store's window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "owners/owners.hpp"
#include "system/font_setup.hpp"
#include "system/main_loop.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/test/font_sheets.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::system {
namespace {

namespace fs = std::filesystem;

class FontSetup : public ::testing::Test {
  protected:
    void SetUp() override {
        before_ = fs::current_path();
        fs::current_path(dir.path());
        if (!gfx::read_picture_buffer(picture().gfx, 1, 0, 1).ok()) {
            ASSERT_TRUE(gfx::allocate_picture_buffer(picture().gfx).ok());
        }
        window.screen.masks = {0xFF, 0xFF00, 0xFF0000, 0};
        window.screen.bytes_per_pixel = 4;
    }
    void TearDown() override {
        (void)release_glyph_store(store());
        fs::current_path(before_);
    }
    // Owners built as the start-up builds them, so the fonts get the owners' own list sizes.
    static PictureOwner& picture() {
        static Owners& owners = build_owners();
        return *owners.picture;
    }
    static gfx::GlyphStore& store() { return picture().gfx.glyph_store; }
    void put_font_sheets() const {
        for (const test::SheetFile& sheet : test::font_sheet_files()) dir.write(sheet.path, sheet.bytes);
    }

    test::TempDir dir;
    shell::WindowRecord window;

  private:
    fs::path before_;
};

TEST_F(FontSetup, TheFontsAreBuiltForTheScreenAndGivenBackForTheNextBuild) {
    put_font_sheets();
    const std::uint32_t counted = memory::counters().current;
    ASSERT_TRUE(build_fonts(picture(), window).ok());
    EXPECT_EQ(store().fonts_palette, 0x0400u);
    EXPECT_EQ(store().fonts_list.size, owners::fonts_kilobytes * 4 * 1024);
    EXPECT_EQ(store().typefaces[0].glyph_table, store().fnt13_table);
    EXPECT_EQ(store().typefaces[36].glyph_table, store().fnt27_table);
    EXPECT_EQ(store().typefaces[2].palette, 0x0400u + 768);
    EXPECT_TRUE(gfx::glyph_source(store(), store().fnt21_table).ok());
    // The scratch list is given back at the end of a build; the fonts' list stays counted.
    EXPECT_EQ(picture().font_scratch.size, 0u);
    EXPECT_EQ(memory::counters().current, counted + store().fonts_list.size);

    // Built fonts refuse a second build until they are given back.
    const Status again = build_fonts(picture(), window);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().code, 0x80A48020u);
    EXPECT_EQ(again.error().text, gfx::fonts_already_built);
    const std::uint32_t fnt13 = store().fnt13_table;
    ASSERT_TRUE(release_glyph_store(store()).ok());
    EXPECT_EQ(store().fonts_palette, 0u);
    EXPECT_EQ(store().fonts_list.size, 0u);
    EXPECT_EQ(memory::counters().current, counted);
    EXPECT_EQ(gfx::glyph_source(store(), fnt13).error().text, gfx::nothing_there);
    ASSERT_TRUE(build_fonts(picture(), window).ok());
    // The freed places are taken again, lowest first.
    EXPECT_EQ(store().fnt13_table, fnt13);
}

TEST_F(FontSetup, AFolderWithoutFontSheetsBuildsEmptyFonts) {
    // No game data, and no screen opened yet: the build still goes through.
    window.screen = {};
    ASSERT_TRUE(build_fonts(picture(), window).ok());
    EXPECT_EQ(store().typefaces[4].glyph_table, store().fnt21_table);
    EXPECT_FALSE(gfx::read_glyph_source(store(), store().fnt21_table, 0, 1).ok());
}

// The front end draws its texts in every font: a folder without one font's first sheet is
// refused with that sheet's name, where drawing would later fail on an empty glyph table.
TEST_F(FontSetup, TheFrontEndsFontsNameTheSheetThatIsNotThere) {
    for (const test::SheetFile& sheet : test::font_sheet_files())
        if (sheet.path != "files/d/fnt/fnt21_00.pcx") dir.write(sheet.path, sheet.bytes);
    const Status built = build_front_end_fonts(picture(), window);
    ASSERT_FALSE(built.ok());
    EXPECT_EQ(built.error().text, "the font sheet files\\d\\fnt\\fnt21_00.pcx is not there");
    ASSERT_TRUE(release_glyph_store(store()).ok());
    dir.write("files/d/fnt/fnt21_00.pcx", test::font_sheet_files()[3].bytes);
    EXPECT_TRUE(build_front_end_fonts(picture(), window).ok());
}

TEST_F(FontSetup, AFontsListHoldingABlockIsNotGivenBack) {
    put_font_sheets();
    ASSERT_TRUE(build_fonts(picture(), window).ok());
    const std::uint32_t table = store().fnt23_table;
    store().fonts_list.block = 0x10000;
    EXPECT_EQ(release_glyph_store(store()).error().text, "a memory list holding a block");
    EXPECT_NE(store().fonts_palette, 0u);
    EXPECT_EQ(gfx::glyph_source(store(), table).error().text, gfx::nothing_there);
    store().fonts_list.block = 0;
}

TEST_F(FontSetup, TheInstallerPaletteIsPackedForTheScreen) {
    struct Case {
        const char* name;
        std::string file;  // empty: no file
        std::uint32_t colour_0, colour_1, colour_255;
    };
    std::string full(768, '\0');
    full[0] = 0x12, full[1] = 0x34, full[2] = 0x56;  // colour 0
    full[765] = '\x01';                              // colour 255: red 1
    const Case cases[] = {
        {"a full file", full, 0x123456, 0, 0x010000},
        {"a short file leaves the rest 0", std::string("\x00\x00\x00\xAB\xCD\xEF", 6), 0, 0xABCDEF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picture().install_palette.fill(0x77);
        dir.write("files/d/gfx/install.pal", c.file);
        ASSERT_TRUE(load_install_palette(picture(), window).ok());
        EXPECT_EQ(picture().install_palette[0], c.colour_0);
        EXPECT_EQ(picture().install_palette[1], c.colour_1);
        EXPECT_EQ(picture().install_palette[255], c.colour_255);
    }
    // Red in the low byte on a screen laid out so.
    window.screen.masks = {0xFF0000, 0xFF00, 0xFF, 0};
    dir.write("files/d/gfx/install.pal", full);
    ASSERT_TRUE(load_install_palette(picture(), window).ok());
    EXPECT_EQ(picture().install_palette[0], 0x563412u);

    fs::remove(dir.path() / "files/d/gfx/install.pal");
    const Status missing = load_install_palette(picture(), window);
    EXPECT_EQ(missing.error().kind, ErrorKind::Fatal);
    EXPECT_EQ(missing.error().code, install_palette_unreadable);
}

TEST_F(FontSetup, TheJadeFileFillsTheGlyphStoresJadeWindow) {
    gfx::JadeFont& jade = store().jade;
    jade.font.fill(0xEE);
    dir.write("files/d/gfx/jade.bun", std::string("\x01\x02\x03", 3));
    ASSERT_TRUE(load_jade_block(picture()).ok());
    // The text drawing reads the file's bytes through the window; bytes past the file stay.
    const auto read = gfx::read_glyph_source(store(), gfx::jade_first, 0, 4);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, (std::vector<std::uint8_t>{1, 2, 3, 0xEE}));

    struct Case {
        const char* name;
        bool present;
        std::size_t size;
        std::uint32_t code;
    };
    const Case refused[] = {{"a file of the window's size", true, 5120, jade_too_long},
                            {"no file", false, 0, jade_unreadable}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        fs::remove(dir.path() / "files/d/gfx/jade.bun");
        if (c.present) dir.write("files/d/gfx/jade.bun", std::string(c.size, 'j'));
        const Status loaded = load_jade_block(picture());
        EXPECT_EQ(loaded.error().kind, ErrorKind::Fatal);
        EXPECT_EQ(loaded.error().code, c.code);
        EXPECT_EQ(jade.font[0], 1u);  // the window keeps what it held
    }
}

}  // namespace
}  // namespace zelk::system
