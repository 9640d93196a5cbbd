/*
 * Builds the game's fonts from sheet files written to a test folder and checks the glyph tables,
 * the shared palette and the typeface slots that result. Glyphs are checked by drawing them on a
 * tiny canvas, which shows which sheet each came from. The later tests cover a build without room
 * for its palette and one refused at its last step, then call the glyph builder directly with bad
 * templates and too little scratch. Table handles count up from 0x4C00 in build order, so the
 * expected values depend on that order.
 */
#include <gtest/gtest.h>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "font_folder.hpp"
#include "zelk/core/gfx/blit.hpp"
#include "zelk/test/font_sheets.hpp"

namespace zelk::gfx {
namespace {

using test::Bytes;

using test::one_glyph_sheet;

class FontsTest : public test_fonts::FontFolder {
  protected:
    void put_fonts() {
        for (const test::SheetFile& sheet : test::font_sheet_files()) put(sheet.path, sheet.bytes);
    }
};

// The ink index of glyph n of a table, drawn on an 8-bit canvas.
std::uint8_t drawn_ink(GlyphStore& store, std::uint32_t table, std::uint32_t n) {
    const GlyphSource source = glyph_record(store, 0, table, n).value();
    Bytes canvas(9, 0);
    BufferWriter writer{canvas};
    GlyphExtent extent{};
    const Status drawn =
        blit_glyph(source_span(source), 0, 0, {}, false, {3, 1, 8}, {0, 2, 0, 2}, extent,
                   [&](std::uint64_t at, std::span<const std::uint8_t> run) { writer(at, run); });
    EXPECT_TRUE(drawn.ok());
    // Index 4 is the centre of the 3 by 3 canvas, 1 x 3 + 1. The canvas starts at 0, so 0 would
    // mean that no ink landed there.
    return canvas[4];
}

TEST_F(FontsTest, BuildsTheFontsAndStylesTheSlots) {
    put_fonts();
    // Set before the build to show that this slot is given a glyph table but keeps its own
    // palette.
    store.typefaces[56].palette = 0x1234;
    ASSERT_TRUE(build_fonts(owner, store, scratch, 1024, screen).ok());
    EXPECT_EQ(store.fonts_palette, 0x0400u);
    // pal_00 took table 0x4C00, which stays held though no field names it.
    EXPECT_EQ(store.fnt13_table, 0x4C01u);
    EXPECT_EQ(store.fnt27_table, 0x4C04u);
    EXPECT_TRUE(glyph_source(store, 0x4C00).ok());
    // The second sheet of a series follows the first.
    EXPECT_EQ(drawn_ink(store, store.fnt13_table, 0), 13);
    EXPECT_EQ(drawn_ink(store, store.fnt13_table, 1), 14);
    // The series has two sheets of one glyph each, so index 2 is the first past the end.
    EXPECT_EQ(glyph_record(store, 0, store.fnt13_table, 2).error().code, 0x80A7DF32u);
    EXPECT_EQ(drawn_ink(store, store.fnt27_table, 0), 27);

    EXPECT_EQ(store.typefaces[0].glyph_table, store.fnt13_table);
    // The slots share one palette and differ in where they start in it: 768 and 832 are 64 bytes
    // apart, which is 16 colours of 4 bytes.
    EXPECT_EQ(store.typefaces[2].palette, 0x0400u + 768);
    EXPECT_EQ(store.typefaces[30].palette, 0x0400u + 832);
    EXPECT_EQ(store.typefaces[30].glyph_table, store.fnt23_table);
    EXPECT_EQ(store.typefaces[56].glyph_table, store.fnt27_table);
    EXPECT_EQ(store.typefaces[56].palette, 0x1234u);
    EXPECT_EQ(store.typefaces[62].glyph_table, store.fnt21_table);
    EXPECT_EQ(scratch.size, 0u);
    // pal_00's decoded colours reach the palette sheet.
    EXPECT_EQ(store.palette_sheet, owner.palette);

    const auto before = store.typefaces;
    // The palette held by the first build makes a second one fail, and the slots must come through
    // unchanged.
    EXPECT_EQ(build_fonts(owner, store, scratch, 1024, screen).error().code, 0x80A48020u);
    EXPECT_EQ(store.typefaces[3].palette, before[3].palette);
}

TEST_F(FontsTest, WithoutRoomForAPaletteTheSlotsGetBareOffsetsAndABuildRunsAgain) {
    put_fonts();
    store.fonts_kilobytes = 0;
    // A palette needs 1024 bytes, so 1000 is just too small. The build still succeeds, and the
    // slots hold 0 + 768 and 0 + 832.
    store.fonts_list = {0, 1000, 0, 1000};
    ASSERT_TRUE(build_fonts(owner, store, scratch, 1024, screen).ok());
    EXPECT_EQ(store.fonts_palette, 0u);
    EXPECT_EQ(store.typefaces[2].palette, 768u);
    EXPECT_EQ(store.typefaces[30].palette, 832u);
    EXPECT_EQ(store.palette_sheet, owner.palette);
    // Nothing marks the fonts as built: a second build goes through again.
    EXPECT_TRUE(build_fonts(owner, store, scratch, 1024, screen).ok());
    // The first build took 0x4C00 to 0x4C04 and keeps them, so pal_00 now gets 0x4C05 and this
    // table the next handle.
    EXPECT_EQ(store.fnt13_table, 0x4C06u);
}

TEST_F(FontsTest, AScratchListHoldingABlockIsRefusedAtTheEnd) {
    put_fonts();
    // A block in the scratch list is noticed only after the tables are built, so the error arrives
    // with most of the work done.
    scratch.block = 0x10000;
    const Status built = build_fonts(owner, store, scratch, 1024, screen);
    EXPECT_EQ(built.error().text, "a memory list holding a block");
    // Everything before the refusal stays built; the slots are not styled.
    EXPECT_NE(store.fnt27_table, 0u);
    EXPECT_EQ(store.typefaces[0].glyph_table, 0u);
}

TEST_F(FontsTest, MissingSeriesBuildNothingAndBadTemplatesFail) {
    ListFields list{0, 4096, 0, 4096};
    SheetBuild build;
    // The builder fills a table that its caller already holds, so this has to come first.
    build.target.table = hold_glyph_table(store, list).value();
    ASSERT_TRUE(glyph_builder(build, "files\\d\\fnt\\none_00.pcx", list, owner, store, scratch).ok());
    // A series ends at the first sheet it cannot find. When that is sheet 00 the result is an
    // empty table, not an error.
    EXPECT_EQ(build.target.size, 0u);
    // Without the two-digit number in its name the template cannot be counted up, so it is
    // refused.
    EXPECT_EQ(glyph_builder(build, "files\\d\\fnt\\none.pcx", list, owner, store, scratch).error().code,
              0x80F19001u);
    // One file and pairs exclude each other, since a pair takes two sheets. The same path passed
    // above without flags.
    build.flags = sheet_one_file | sheet_pairs;
    EXPECT_EQ(glyph_builder(build, "files\\d\\fnt\\none_00.pcx", list, owner, store, scratch).error().code,
              0x80E4F411u);
}

TEST_F(FontsTest, RecordsTooBigForTheScratchListFail) {
    put("files/d/fnt/fnt13_00.pcx", one_glyph_sheet(13));
    ListFields list{0, 4096, 0, 4096};
    SheetBuild build;
    build.target.table = hold_glyph_table(store, list).value();
    // The target list has room to spare, so the 20 bytes of scratch are what the record does not
    // fit into.
    ListFields small{0, 20, 0, 20};
    EXPECT_EQ(glyph_builder(build, "files\\d\\fnt\\fnt13_00.pcx", list, owner, store, small).error().code,
              0x80E48001u);
}

}  // namespace
}  // namespace zelk::gfx
