/*
 * Takes pictures from atlas to screen and checks each stage on its own. A text table picks 128 x
 * 128 cells out of a grey PNG, the box filter averages a picture to the asked size, and the result
 * serves as coverage: how far each screen pixel moves toward white. The drawing tests work on a
 * LockedScreen and change its clip or lock fields directly before they draw. The last test turns
 * to text and checks the top and height found for the first glyph that can be seen.
 */
#include "gfx/buttons/button_pictures.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "font_fixture.hpp"
#include "gfx/buttons/button_artwork.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "surface_fixture.hpp"
#include "zelk/core/gfx/button_sheet.hpp"
#include "zelk/core/gfx/png_write.hpp"

namespace zelk::gfx::button_pictures {
namespace {

using test_support::LockedScreen;
using Bytes = std::vector<std::uint8_t>;

TEST(ButtonPictures, EachKindHasItsOwnCells) {
    struct Case {
        std::uint8_t kind;
        bool guide, touchpad;
    };
    // Guide and touchpad exclude each other: kind 1 has the touchpad, while 0, 2 and 9 have the
    // guide, so 9 answers as 0 does.
    for (const Case c :
         {Case{0, true, false}, Case{1, false, true}, Case{2, true, false}, Case{9, true, false}}) {
        EXPECT_EQ(has_picture(c.kind, code_guide), c.guide) << int(c.kind);
        EXPECT_EQ(has_picture(c.kind, code_touchpad), c.touchpad) << int(c.kind);
        // Codes run from 0 to 29, so 30 is the first one past the end.
        EXPECT_FALSE(has_picture(c.kind, 30));
        EXPECT_FALSE(has_picture(c.kind, 255));
        for (std::uint8_t code = 0; code < 30; ++code) {
            if (code == code_guide || code == code_touchpad) continue;
            EXPECT_TRUE(has_picture(c.kind, code)) << int(c.kind) << " " << int(code);
            // Every symbol of the built-in atlases has ink.
            EXPECT_TRUE(picture_start(c.kind, code)) << int(c.kind) << " " << int(code);
        }
    }
}

TEST(ButtonPictures, CellTablesPlaceTwentyNineCellsInTheGrid) {
    for (const std::uint8_t kind : {0, 1}) {
        // Cells lie eight to a row, so cell 28 = 3 x 8 + 4 starts at x 4 x 128 = 512 and y 3 x 128
        // = 384. Each kind lacks one of the 30 codes, which leaves 29 cells and makes the code one
        // more than the index from cell 17 on.
        const auto cells = read_button_sheet_layout(cell_table(kind));
        ASSERT_EQ(cells.size(), 29u);
        EXPECT_EQ(cells[0], (ButtonSheetEntry{0, 0, 0, 128, 128}));
        EXPECT_EQ(cells[7], (ButtonSheetEntry{7, 896, 0, 128, 128}));
        EXPECT_EQ(cells[8], (ButtonSheetEntry{8, 0, 128, 128, 128}));
        EXPECT_EQ(cells[16], (ButtonSheetEntry{kind == 1 ? code_touchpad : code_guide, 0, 256, 128, 128}));
        EXPECT_EQ(cells[17], (ButtonSheetEntry{18, 128, 256, 128, 128}));
        EXPECT_EQ(cells[23], (ButtonSheetEntry{24, 896, 256, 128, 128}));
        EXPECT_EQ(cells[24], (ButtonSheetEntry{25, 0, 384, 128, 128}));
        EXPECT_EQ(cells[28], (ButtonSheetEntry{29, 512, 384, 128, 128}));
    }
    EXPECT_EQ(cell_table(0), cell_table(2));
}

// A 256 x 128 atlas whose left cell holds byte (row + column) and right cell 7s.
Bytes small_atlas_pixels() {
    // The largest sum is 127 + 127 = 254, so no value of the left cell wraps round a byte, and
    // none of its first row except column 7 equals the right cell's 7.
    Bytes pixels(256 * 128);
    for (std::uint32_t row = 0; row < 128; ++row) {
        for (std::uint32_t column = 0; column < 256; ++column) {
            pixels[row * 256 + column] = column < 128 ? static_cast<std::uint8_t>(row + column) : 7;
        }
    }
    return pixels;
}

TEST(ButtonPictures, SetsAreCutFromTheAtlasCells) {
    const Bytes png = png_write_grey(256, 128, small_atlas_pixels());
    // South is code 0 and east is code 1. The line that does not parse is passed over without
    // losing the set. East first names the cell of 7s and then south's cell, so the two pictures
    // end up equal only if the later line wins.
    const auto set = build_set(png, "east 128 0 128 128\nsouth 0 0 128 128\nbad line\neast 0 0 128 128\n");
    ASSERT_TRUE(set);
    ASSERT_EQ(set->size(), 2u);
    const ButtonPicture& south = set->at(0);
    ASSERT_EQ(south.size(), picture_bytes);
    EXPECT_EQ(south[0], 0);
    EXPECT_EQ(south[5 * 128 + 9], 14);
    EXPECT_EQ(south[127 * 128 + 127], 254);
    // The later cell of east replaced the earlier one.
    EXPECT_EQ(set->at(1), south);
    // No well-formed line: a set with no pictures.
    EXPECT_TRUE(build_set(png, "")->empty());
}

TEST(ButtonPictures, UnusableAtlasesAndCellsLeaveNoSet) {
    const Bytes good = png_write_grey(256, 128, small_atlas_pixels());
    // The header's data starts at byte 16: width, height, depth, colour type, compression, filter, interlace.
    const auto patched = [&](std::size_t at, std::uint8_t value) {
        // Works on a copy, so each case differs from the good file in one byte alone.
        Bytes png = good;
        png[at] = value;
        return png;
    };
    Bytes cut = good;
    cut.resize(cut.size() / 2);
    struct Case {
        const char* what;
        Bytes png;
        std::string table;
    };
    // The height is stored big-endian in bytes 20 to 23, so a 1 in byte 22 turns 128 into 384 rows
    // while the data still holds 128. Among the cells, 129 + 128 = 257 is one past the width, and
    // 4294967295 + 128 would wrap to 127 in 32 bits and seem to fit. One bad cell loses the whole
    // set even after a good line, unlike a line that does not parse.
    const Case cases[] = {
        {"the signature", patched(1, 'Q'), "south 0 0 128 128"},
        {"a 16-bit depth", patched(24, 16), "south 0 0 128 128"},
        {"colour type 2", patched(25, 2), "south 0 0 128 128"},
        {"compression 1", patched(26, 1), "south 0 0 128 128"},
        {"filter method 1", patched(27, 1), "south 0 0 128 128"},
        {"interlace", patched(28, 1), "south 0 0 128 128"},
        {"a taller picture than its data", patched(22, 1), "south 0 0 128 128"},
        {"a cut file", cut, "south 0 0 128 128"},
        {"a small cell", good, "south 0 0 64 64"},
        {"a cell past the right edge", good, "south 0 0 128 128\neast 129 0 128 128"},
        {"a cell past the bottom", good, "south 0 1 128 128"},
        {"a cell far past the edge", good, "south 4294967295 0 128 128"},
        {"no PNG at all", Bytes{}, "south 0 0 128 128"},
    };
    for (const Case& c : cases) EXPECT_FALSE(build_set(c.png, c.table)) << c.what;
}

TEST(ButtonPictures, InkRowsBoundTheValuesAboveSixtyThree) {
    // 63 is the highest value that still counts as no ink.
    ButtonPicture picture(picture_bytes, 63);
    EXPECT_FALSE(ink_rows(picture));
    // One pixel of 64 is enough to mark a row. Rows 16 to 111 give 16 / 128 = 0.125 and 112 / 128
    // = 0.875: the lower bound is the row after the last inked one, which is why ink in row 127
    // gives 1.0.
    for (std::uint32_t row = 16; row < 112; ++row) picture[row * 128 + 40] = 64;
    EXPECT_EQ(ink_rows(picture), (InkRows{0.125f, 0.875f}));
    picture[127 * 128] = 255;
    EXPECT_EQ(ink_rows(picture), (InkRows{0.125f, 1.0f}));
}

ButtonPicture varied_picture() {
    ButtonPicture picture(picture_bytes);
    // The row term matters: 256 x 37 is a multiple of 256, so without it rows two apart would be
    // identical and a filter reading the wrong row could pass.
    for (std::size_t i = 0; i < picture_bytes; ++i)
        picture[i] = static_cast<std::uint8_t>((i * 37 + i / 128 * 11) % 256);
    return picture;
}

TEST(ButtonPictures, BoxFilterKeepsFullSizeAndAveragesBlocks) {
    const ButtonPicture picture = varied_picture();
    EXPECT_EQ(box_filter(picture, 128), picture);
    const Bytes half = box_filter(picture, 64);
    ASSERT_EQ(half.size(), 64u * 64u);
    for (std::uint32_t d = 0; d < 64; ++d) {
        for (std::uint32_t c = 0; c < 64; ++c) {
            const auto p = [&](std::uint32_t r, std::uint32_t k) { return unsigned{picture[r * 128 + k]}; };
            // At half size each output pixel covers exactly a 2 x 2 block. Adding 2 before
            // dividing by 4 rounds to nearest with halves upward: a sum of 6 gives 2, a sum of 5
            // gives 1.
            const unsigned sum =
                p(2 * d, 2 * c) + p(2 * d, 2 * c + 1) + p(2 * d + 1, 2 * c) + p(2 * d + 1, 2 * c + 1);
            ASSERT_EQ(half[d * 64 + c], (sum + 2) / 4) << d << "," << c;
        }
    }
    EXPECT_TRUE(box_filter(picture, 0).empty());
}

TEST(ButtonPictures, BoxFilterKeepsAnEvenPictureEvenAtAnySize) {
    const ButtonPicture even(picture_bytes, 200);
    // 3, 37 and 100 do not divide 128, so source pixels are shared between neighbouring outputs,
    // and 200 enlarges the picture. The weights must still add up to a whole, or the flat 200
    // would drift to another value.
    for (const std::uint32_t size : {1u, 3u, 32u, 37u, 100u, 200u}) {
        const Bytes scaled = box_filter(even, size);
        ASSERT_EQ(scaled.size(), std::size_t{size} * size);
        for (const std::uint8_t v : scaled) ASSERT_EQ(v, 200) << size;
    }
}

TEST(ButtonPictures, ScaledPicturesComeFromTheCache) {
    const ScaledButtonPicture first = scale_button_pictures(0, 3, 32);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 32u * 32u);
    EXPECT_EQ(scale_button_pictures(0, 3, 32), first);
    EXPECT_NE(scale_button_pictures(0, 3, 33), first);
    // A code the kind lacks gives an empty result, whereas size 0 gives a present result that
    // holds no bytes.
    EXPECT_FALSE(scale_button_pictures(0, code_touchpad, 32));
    EXPECT_TRUE(scale_button_pictures(1, code_touchpad, 32));
    EXPECT_TRUE(scale_button_pictures(0, 3, 0)->empty());
}

TEST(ButtonPictures, BlendingTowardWhite) {
    struct Case {
        std::uint32_t pixel;
        std::uint8_t n;
        std::uint32_t blended;
    };
    // Alpha 0 and 255 both count as opaque, and an opaque result is stored with alpha 0. Opaque
    // channels move toward 255 and the fraction is cut: 0x20 at 51 is 32 + 223 x 51 / 255 = 76.6,
    // stored as 76 or 0x4C. A pixel with alpha in between turns white and only its alpha carries
    // the coverage.
    const Case cases[] = {
        {0x00FFFFFF, 200, 0x00FFFFFF},  // white stays white
        {0x00000000, 128, 0x00808080},  // black under half coverage: grey, alpha byte 0
        {0xA5FF00FF, 255, 0x00FFFFFF},  // the untouched canvas
        {0xA5FF00FF, 100, 0x64FFFFFF},
        {0x80102030, 100, 0xB1FFFFFF},  // partly covered: 100 + 155 x 128 / 255
        {0xFE000000, 255, 0x00FFFFFF},  // coverage that reaches 255
        {0xFF204060, 51, 0x004C667F},   // opaque pixels blend their channels
        {0x00204060, 0, 0x00204060},
    };
    for (const Case& c : cases) EXPECT_EQ(blend_white_32(c.pixel, c.n), c.blended) << std::hex << c.pixel;
    EXPECT_EQ(blend_white_16(0x0000, 255), 0xFFFF);
    // 0x8410 is red 16 of 31, green 32 of 63 and blue 16 of 31, the half grey of a 5-6-5 pixel.
    EXPECT_EQ(blend_white_16(0x0000, 128), 0x8410);
    EXPECT_EQ(blend_white_16(0xFFFF, 7), 0xFFFF);
    EXPECT_EQ(blend_white_16(0xF800, 0), 0xF800);
}

TEST(ButtonPictures, DrawingKeepsToTheClipRectangle) {
    LockedScreen screen(64, 8, 32, 0x00000000);
    // The clip is left, right, top, bottom, with both ends included. The picture spans columns 10
    // to 41 and rows -3 to 28, so columns 20 to 41 of rows 2 to 5 remain.
    screen.owner->surface.clip = {20, 63, 2, 5};
    const Bytes full(32 * 32, 255);
    ASSERT_TRUE(draw_coverage(*screen.owner, full, 32, 10, -3).ok());
    for (std::uint32_t y = 0; y < 8; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            const bool inside = x >= 20 && x <= 41 && y >= 2 && y <= 5;
            ASSERT_EQ(screen.at(x, y), inside ? 0x00FFFFFFu : 0u) << x << "," << y;
        }
    }
    // Wholly left of the clip, or of size 0: nothing.
    LockedScreen other(64, 8, 32, 0x00000000);
    other.owner->surface.clip = {40, 63, 0, 7};
    // From x 7 the 32 columns end at 38, short of the clip's first column, 40.
    ASSERT_TRUE(draw_coverage(*other.owner, full, 32, 7, 0).ok());
    ASSERT_TRUE(draw_coverage(*other.owner, full, 0, 50, 0).ok());
    for (std::uint32_t x = 0; x < 64; ++x) ASSERT_EQ(other.at(x, 0), 0u);
}

TEST(ButtonPictures, UncoveredPixelsAreNotRewritten) {
    LockedScreen screen(8, 2, 32, 0xA5FF00FF);
    Bytes coverage(4 * 4, 0);
    coverage[0] = 255;
    coverage[2] = 100;
    // Row 1, column 3 of the coverage lands on screen pixel (5, 1), because the picture is drawn
    // at x 2.
    coverage[4 + 3] = 9;  // row 1
    ASSERT_TRUE(draw_coverage(*screen.owner, coverage, 4, 2, 0).ok());
    EXPECT_EQ(screen.at(2, 0), 0x00FFFFFFu);
    EXPECT_EQ(screen.at(3, 0), 0xA5FF00FFu);  // coverage 0 would have made it white with alpha 0
    EXPECT_EQ(screen.at(4, 0), 0x64FFFFFFu);
    EXPECT_EQ(screen.at(5, 1), 0x09FFFFFFu);
    EXPECT_EQ(screen.at(4, 1), 0xA5FF00FFu);
}

TEST(ButtonPictures, QuadsPendingUnderThePictureAreKept) {
    // A red row drawn as a quad is still pending when a picture is blended over its second pixel:
    // the blend starts from the red, and the pixels the picture leaves alone stay red.
    const test_support::QuadsForced forced;
    LockedScreen screen(4, 2, 32, 0);
    // The hook has to bring the pending quad into the pixels before the blend reads them.
    // Otherwise the blend would start from 0 and give 0x00808080 instead of a lightened red.
    screen.pixels->write_hook = draw2d::gather_before_write;
    ASSERT_TRUE(draw2d::surface_quads({{0, 0, 4, 1}}, 0x00FF0000, 16));
    const Bytes coverage = {128, 0, 0, 0};
    ASSERT_TRUE(draw_coverage(*screen.owner, coverage, 2, 1, 0).ok());
    const std::uint32_t row[] = {0x00FF0000, blend_white_32(0x00FF0000, 128), 0x00FF0000, 0x00FF0000};
    for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(screen.at(x, 0), row[x]) << x;
}

TEST(ButtonPictures, SixteenBitScreensBlendInFiveSixFive) {
    LockedScreen screen(4, 1, 16, 0x0000);
    // Columns 0 and 1 are half covered and the picture is drawn at x 1, so pixels 1 and 2 change.
    // Just the first of the four rows falls on this one-row screen.
    const Bytes coverage = {128, 128, 0, 0, 128, 128, 0, 0, 128, 128, 0, 0, 128, 128, 0, 0};
    ASSERT_TRUE(draw_coverage(*screen.owner, coverage, 4, 1, 0).ok());
    EXPECT_EQ(screen.at(0, 0), 0u);
    EXPECT_EQ(screen.at(1, 0), 0x8410u);
    EXPECT_EQ(screen.at(2, 0), 0x8410u);
    EXPECT_EQ(screen.at(3, 0), 0u);
}

TEST(ButtonPictures, OtherTargetsDrawNothing) {
    const Bytes full(4 * 4, 255);
    LockedScreen buffer(8, 8, 32, 0);
    // Both screens are made with 32 bits and have one lock field changed afterwards, so it is the
    // lock that decides. Such a target is passed over with an ok status, not an error.
    buffer.owner->surface.lock.picture_buffer_flag = 1;
    ASSERT_TRUE(draw_coverage(*buffer.owner, full, 4, 0, 0).ok());
    EXPECT_EQ(buffer.at(0, 0), 0u);
    LockedScreen eight(8, 8, 32, 0);
    eight.owner->surface.lock.bits = 8;
    ASSERT_TRUE(draw_coverage(*eight.owner, full, 4, 0, 0).ok());
    EXPECT_EQ(eight.at(0, 0), 0u);
}

TEST(ButtonPictures, ARowPastThePixelsIsTheDrawingsError) {
    // The pixels hold two and a half rows of the 8-row screen.
    LockedScreen screen(8, 8, 32, 0, 8 * 4 * 2 + 16);
    const Bytes full(4 * 4, 255);
    // A screen row is 32 bytes and the pixels end at byte 80. Row 1 of the screen uses bytes 32 to
    // 47 and row 2 bytes 64 to 79, which just fit; row 3 would start at byte 96 and fails. Rows
    // already written are not undone.
    const Status drawn = draw_coverage(*screen.owner, full, 4, 0, 1);
    ASSERT_FALSE(drawn.ok());
    EXPECT_EQ(drawn.error().text, "past the end of a field");
    EXPECT_EQ(screen.at(0, 1), 0x00FFFFFFu);  // the rows before it were drawn
}

TEST(ButtonPictures, DrawingAKindsPicture) {
    LockedScreen screen(48, 48, 32, 0);
    ASSERT_TRUE(draw_button_pictures(*screen.owner, 1, code_touchpad, 8, 8, 32).ok());
    const ScaledButtonPicture picture = scale_button_pictures(1, code_touchpad, 32);
    for (std::uint32_t y = 0; y < 32; ++y) {
        for (std::uint32_t x = 0; x < 32; ++x) {
            const std::uint8_t n = (*picture)[y * 32 + x];
            // On a screen of zeros a blend with coverage 0 also gives 0, so one formula covers
            // both the drawn and the skipped pixels.
            ASSERT_EQ(screen.at(x + 8, y + 8), blend_white_32(0, n)) << x << "," << y;
        }
    }
    LockedScreen untouched(48, 48, 32, 0);
    // A picture the kind lacks, a size of 0 and a negative size each succeed without drawing.
    ASSERT_TRUE(draw_button_pictures(*untouched.owner, 0, code_touchpad, 8, 8, 32).ok());
    ASSERT_TRUE(draw_button_pictures(*untouched.owner, 0, 0, 8, 8, 0).ok());
    ASSERT_TRUE(draw_button_pictures(*untouched.owner, 0, 0, 8, 8, -4).ok());
    for (std::uint32_t y = 0; y < 48; ++y)
        for (std::uint32_t x = 0; x < 48; ++x) ASSERT_EQ(untouched.at(x, y), 0u);
}

}  // namespace
}  // namespace zelk::gfx::button_pictures

namespace zelk::gfx::button_pictures {
namespace {

TEST(ButtonPictures, TheFirstVisibleGlyphGivesTheTextsExtent) {
    test_support::LockedScreen screen(16, 16, 32, 0);
    auto font = test_support::add_tiny_font(*screen.owner, 0x00FFFFFF);
    Typeface face = font.face;
    // The face's offset is added to the record's own top, so A, whose record starts at row 0,
    // reports 5.
    face.top_offset = 5;
    struct Case {
        std::string_view text;
        std::optional<FirstGlyph> extent;
    };
    // The explicit lengths keep the zero byte inside the first text. Spaces, tabs and line ends
    // are passed over until a glyph is found.
    const Case cases[] = {
        {std::string_view("H\0", 2), FirstGlyph{test_support::tiny_h_top + 5, test_support::tiny_h_rows}},
        {std::string_view(" \t\nH", 4), FirstGlyph{test_support::tiny_h_top + 5, test_support::tiny_h_rows}},
        {"A", FirstGlyph{5, 1}},
        {"!", std::nullopt},  // a glyph with no rows
        {"a", std::nullopt},  // above the face's last character
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(first_glyph_extent(face, text_bytes(c.text), *screen.owner), c.extent) << c.text;
    }
    Typeface narrow = face;
    // H now lies below the face's first character, the opposite end from the a case above.
    narrow.first_char = 'I';
    EXPECT_FALSE(first_glyph_extent(narrow, text_bytes("H"), *screen.owner));
    Typeface no_table = face;
    no_table.glyph_table = 0;
    EXPECT_FALSE(first_glyph_extent(no_table, text_bytes("H"), *screen.owner));
    // Nothing to draw on: the glyph look-up fails.
    screen.owner->surface.lock.pixels_handle = 0;
    EXPECT_FALSE(first_glyph_extent(face, text_bytes("H"), *screen.owner));
}

}  // namespace
}  // namespace zelk::gfx::button_pictures
