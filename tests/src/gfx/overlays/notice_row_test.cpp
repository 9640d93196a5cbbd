/*
 * Draws tiny-font text into an off-screen row of 4-byte pixels and checks the bytes it leaves
 * there. The row starts out filled with the key colour, so a pixel the text missed can be told
 * from an inked one. In the last test the row gives up its pixels to a picture that is laid on a
 * locked screen, where the key colour shows nothing.
 */
#include "gfx/notices/notice_row.hpp"

#include <gtest/gtest.h>

#include "font_fixture.hpp"
#include "gfx/notices/notice_text.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "surface_fixture.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {
namespace {

using test_support::LockedScreen;

constexpr std::uint32_t ink = 0x00C0FFEE;

// A row of width x height 4-byte pixels filled with the key colour.
std::vector<std::uint8_t> keyed(std::int32_t width, std::int32_t height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height) * 4);
    for (std::size_t at = 0; at < pixels.size(); at += 4) store_colour(pixels.data() + at, notice_key_32);
    return pixels;
}

// Rows are packed without padding. Neither coordinate is checked here, so both must lie inside the
// row.
std::uint32_t row_pixel(const NoticeRow& row, std::int32_t x, std::int32_t y) {
    return load_colour(row.pixels().data() + static_cast<std::size_t>(y * row.width() + x) * 4);
}

TEST(NoticeRow, TextIsDrawnIntoTheRowInThePalettesColours) {
    LockedScreen screen(16, 16, 32, 0);
    auto font = test_support::add_tiny_font(*screen.owner, ink);
    NoticeRow row(*screen.owner, keyed(12, 10), 12, 10);
    // The length 2 takes in the literal's closing zero, so the text carries its end byte. With the
    // pen at (4, 4) and the H two rows down, the ink covers columns 4 to 6 and rows 6 to 9, ending
    // on the row's last line.
    ASSERT_TRUE(draw_text_via(font.face, text_bytes(std::string_view("H", 2)), 4, 4, row).ok());
    for (std::int32_t y = 0; y < 10; ++y) {
        for (std::int32_t x = 0; x < 12; ++x) {
            const bool ink_here = x >= 4 && x < 7 && y >= 6 && y < 10;
            ASSERT_EQ(row_pixel(row, x, y), ink_here ? ink : notice_key_32) << x << "," << y;
        }
    }
    // The screen itself was not drawn on.
    EXPECT_EQ(screen.at(4, 6), 0u);
    // The right clip is the last column itself, 12 - 1, not one past it.
    EXPECT_EQ(row.clip_right(), 11);
}

// From (3, 0) the H would cover columns 3 to 5 and rows 2 to 5, but only columns 3 and 4 and rows
// 2 and 3 exist. The buffer must keep its size.
TEST(NoticeRow, GlyphsAreClippedToTheRow) {
    LockedScreen screen(16, 16, 32, 0);
    auto font = test_support::add_tiny_font(*screen.owner, ink);
    NoticeRow row(*screen.owner, keyed(5, 4), 5, 4);
    ASSERT_TRUE(draw_text_via(font.face, text_bytes(std::string_view("H", 2)), 3, 0, row).ok());
    EXPECT_EQ(row_pixel(row, 3, 2), ink);
    EXPECT_EQ(row_pixel(row, 4, 3), ink);
    EXPECT_EQ(row_pixel(row, 2, 2), notice_key_32);
    EXPECT_EQ(row.pixels().size(), 5u * 4u * 4u);
}

// The row holds 8 bytes. Four bytes at offset 4 just fit, while at offset 5 they would end at 9,
// and the whole write is dropped rather than trimmed. At UINT64_MAX, offset plus length wraps
// round to 3, so a bounds check that simply adds the two would let it through.
TEST(NoticeRow, BytesOutsideTheRowAreNotWritten) {
    GfxOwner owner;
    NoticeRow row(owner, std::vector<std::uint8_t>(8, 0), 2, 1);
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4};
    row.write_bytes(4, bytes);
    row.write_bytes(5, bytes);
    row.write_bytes(UINT64_MAX, bytes);
    EXPECT_EQ(row.pixels(), (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 2, 3, 4}));
}

// No font is added here, so the glyph lookup fails and its error must come back through the row
// unchanged.
TEST(NoticeRow, AMissingGlyphTableIsTheDrawingsError) {
    LockedScreen screen(16, 16, 32, 0);
    NoticeRow row(*screen.owner, keyed(4, 4), 4, 4);
    const Status drawn = row.draw_glyph(GlyphRequest{1, 0, 0, 0, 0, 0, 3});
    ASSERT_FALSE(drawn.ok());
    EXPECT_EQ(drawn.error().code, 0x80A7DF31u);
}

TEST(NoticeRow, ADrawnRowPutsItsTextOnTheScreen) {
    LockedScreen screen(16, 16, 32, 0x00101010);
    auto font = test_support::add_tiny_font(*screen.owner, ink);
    NoticeRow row(*screen.owner, keyed(11, 12), 11, 12);
    ASSERT_TRUE(draw_text_via(font.face, text_bytes(std::string_view("H", 2)), 4, 4, row).ok());
    // The picture takes over the row's bytes, so the row is not used after this.
    const NoticePicture picture{row.take_pixels(), 4, 11, 12, notice_key_32};
    // The picture's corner goes to (1, 1) at scale 1, which moves the ink from columns 4 to 6 and
    // rows 6 to 9 to screen columns 5 to 7 and rows 7 to 10.
    notice_text({16, 16}, *screen.owner, picture, {1, 1, 1, 1}, {1, 1, 11, 12}, 255, NoticeMode::Colour);
    EXPECT_EQ(screen.at(5, 7), ink);
    EXPECT_EQ(screen.at(7, 10), ink);
    EXPECT_EQ(screen.at(4, 7), 0x00101010u);  // the key colour around the text stays transparent
    EXPECT_EQ(screen.at(8, 7), 0x00101010u);
}

}  // namespace
}  // namespace zelk::gfx
