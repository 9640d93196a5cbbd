/*
 * Writes small pairs of font sheets into a test folder, builds a font picture from them and reads
 * the result back from the glyph store. One sheet of a pair gives each pixel its alpha and the
 * other its colour. The build cuts them into one glyph table, makes a palette with alpha and a
 * brightened copy, and points six typefaces at these. The failure cases share one store and reset
 * the picture between builds, and they pin down what a build that stops early leaves behind.
 */
#include <gtest/gtest.h>

#include "font_folder.hpp"

namespace zelk::gfx {
namespace {

using test::Bytes;
using test_fonts::sheet_8bit;

// The colour sheet's palette: colour 10 is red 0xDE, green 0xDF, blue 0xD0.
Bytes picture_palette() {
    Bytes palette = test_fonts::magenta_palette();
    // A colour takes three bytes in the order red, green, blue, so colour 10 starts at 30.
    palette[30] = 0xDE;
    palette[31] = 0xDF;
    palette[32] = 0xD0;
    return palette;
}

std::uint32_t word_of(GlyphStore& store, std::uint32_t palette, std::uint32_t i) {
    const Bytes bytes = read_glyph_source(store, palette, 4 * i, 4).value();
    return load_colour(bytes.data());
}

class FontPictureTest : public test_fonts::FontFolder {
  public:
    void SetUp() override {
        FontFolder::SetUp();
        picture.kilobytes = 16;
        // The kind's distance from the first one picks the layout, so this must agree with the
        // index 1 set below.
        picture.texture_kind = first_texture_kind + 1;
        owner.surface.texture_layouts[1].layout =
            layout_of_masks({0xFF, 0xFF00, 0xFF0000, 0xFF000000}, KnownLayouts{}).layout;
    }
    // The frame of nines in the second sheet marks the cell, and the same cell is cut from both
    // sheets. Its pixels pair up as 0x0F with 3 and 0x05 with 10.
    void put_pair() {
        put("files/d/fnt/fnt22_00.pcx", sheet_8bit({{0, 0, 0, 0, 0, 0},
                                                    {0, 0, 0, 0, 0, 0},
                                                    {0, 0, 0x0F, 0x05, 0, 0},
                                                    {0, 0, 0, 0, 0, 0},
                                                    {0, 0, 0, 0, 0, 0}}));
        put("files/d/fnt/fnt22_01.pcx", sheet_8bit({{0, 0, 0, 0, 0, 0},
                                                    {0, 9, 9, 9, 9, 0},
                                                    {0, 9, 3, 10, 9, 0},
                                                    {0, 9, 9, 9, 9, 0},
                                                    {0, 0, 0, 0, 0, 0}},
                                                   picture_palette()));
    }
    Status build() { return build_font_picture(picture, owner, store, scratch, 1024, screen); }

    FontPicture picture;
};

TEST_F(FontPictureTest, PairsCutWithAlphaPalettesAndBrightenedCopies) {
    put_pair();
    const Status built = build();
    ASSERT_TRUE(built.ok()) << debug_form(built.error());
    // A pair becomes one byte, alpha in the high four bits and colour in the low four: 15 and 3
    // give 0xF3, 5 and 10 give 0x5A.
    EXPECT_EQ(read_glyph_source(store, picture.table(), 0, 13).value(),
              (Bytes{4, 0, 0, 0, 1, 1, 2, 1, 2, 0, 0xF3, 0x5A, 0}));

    const std::uint32_t p1 = picture.palette_1(), p2 = picture.palette_2;
    EXPECT_EQ(p1, 0x0400u);
    // A palette is 256 colours of 4 bytes, 1024 in all, so the copy directly follows the first.
    EXPECT_EQ(p2, 0x0800u);
    // Colour i is the sheet's colour i mod 16 at alpha (i >> 4) x 17.
    EXPECT_EQ(word_of(store, p1, 0), 0u);
    EXPECT_EQ(word_of(store, p1, 0x0A), 0x00DEDFD0u);
    EXPECT_EQ(word_of(store, p1, 0x3A), 0x33DEDFD0u);
    EXPECT_EQ(word_of(store, p1, 0xF5), 0xFF05FA02u);
    // Brightened: blue + 64, green and red + 32, each held at 255; the alpha kept.
    EXPECT_EQ(word_of(store, p2, 0x3A), 0x33FEFFFFu);
    EXPECT_EQ(word_of(store, p2, 0), 0x00202040u);

    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(picture.faces[i].palette, i < 3 ? p1 : p2) << i;
        EXPECT_EQ(picture.faces[i].glyph_table, 0x4C00u) << i;
    }
    EXPECT_EQ(scratch.size, 0u);
}

TEST_F(FontPictureTest, FailuresStopTheBuild) {
    // No sheets at all: no glyph.
    EXPECT_EQ(build().error().code, 0x80E48062u);

    // No texture kind: no layout for the alpha palette.
    put_pair();
    picture = {};
    picture.kilobytes = 16;
    EXPECT_EQ(build().error().text, "a pixel layout's handle that names none");

    // Room for one palette only: the first three typefaces are set, the last three are not.
    picture = {};
    picture.texture_kind = first_texture_kind + 1;
    // One palette of 1024 bytes fits into 1500, and the 476 left over cannot take a second.
    picture.list = {0, 1500, 0, 1500};
    EXPECT_EQ(build().error().text, "no place for the second palette, or no pixel layout");
    EXPECT_EQ(picture.palette_2, 0u);
    EXPECT_EQ(picture.faces[2].palette, picture.palette_1());
    // An error does not undo the faces already set, so a failed build leaves the picture half
    // filled.
    EXPECT_EQ(picture.faces[3].glyph_table, 0u);

    picture = {};
    picture.texture_kind = first_texture_kind + 5;
    // A kind this far out ends the program instead of returning an error.
    EXPECT_EXIT((void)build(), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace zelk::gfx
