#include "zelk/base/memory/surface_pixels.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "panic_text.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

using namespace session;

// A 4 by 2 surface of 32-bit pixels in a lent block of 8 words; the lookup counts its calls.
class SurfacePixelsTest : public ::testing::Test {
  protected:
    test::ReportCatcher reports;
    std::vector<std::uint32_t> words = {0, 0x11223344, 0, 0, 0, 0xBEEF0000, 0, 0x0000BEEF};
    std::size_t block_bytes = 32;
    int lookups = 0;
    SurfaceDescription surface{4, 2, 32, 16, 7, 0xCD000000};
    InlineSection<PixelLayout> screen;
    PoolLayouts pool{};
    // The lambda reads the fixture's members when called, so a test can shorten block_bytes later
    // and the next lookup reports the new size.
    LentLookup lookup = [this](std::uint32_t block, std::uint32_t, std::size_t,
                               std::string_view what) -> Result<LentPixels> {
        ++lookups;
        EXPECT_EQ(block, 7u);
        EXPECT_EQ(what, "the surface's pixel");
        return LentPixels{words, block_bytes, block_bytes};
    };
    // A stand-in unpacking that shows what it was given.
    UnpackColour unpack = [](const PixelLayout& layout, std::uint32_t pixel) { return pixel ^ layout.code; };
};

TEST_F(SurfacePixelsTest, PixelsAreReadWithinTheSurfaceAndItsBlock) {
    *screen.write() = {0xFF000000, {}};
    // The pixel 0x11223344 xored with the code 0xFF000000 gives 0xEE223344. A pixel of 0 would
    // come out as 0xFF000000 if it were passed through the same way, so the 0 below shows it is
    // treated apart.
    EXPECT_EQ(read_surface_pixel(1, 0, surface, lookup, screen, pool, unpack).value(), 0xEE223344u);
    EXPECT_EQ(read_surface_pixel(0, 0, surface, lookup, screen, pool, unpack).value(), 0u);  // 0 unpacks to 0
    EXPECT_EQ(lookups, 2);
    EXPECT_EQ(read_surface_pixel(4, 0, surface, lookup, screen, pool, unpack).value(), 0u);
    EXPECT_EQ(read_surface_pixel(0, 2, surface, lookup, screen, pool, unpack).value(), 0u);
    EXPECT_EQ(lookups, 2);  // outside the surface the pool is not asked

    surface.bits_per_pixel = 16;
    // Rows are 16 bytes apart and pixels now 2 bytes wide, so the pixel is at 16 + 3 * 2 = 22, the
    // upper half of word 5.
    EXPECT_EQ(read_surface_pixel(3, 1, surface, lookup, screen, pool, unpack).value(), 0xFF00BEEFu);
    surface.bits_per_pixel = 32;
    // At 32 bits the pixel (3, 1) takes bytes 28 to 31, so a block of 28 bytes ends just before
    // it.
    block_bytes = 28;  // the block is shorter than the last pixel's end
    EXPECT_EQ(read_surface_pixel(3, 1, surface, lookup, screen, pool, unpack).error().text,
              "past the end of a field");
    // Pixel (1, 0) lies at bytes 4 to 7, inside the shortened block, so this error comes from the
    // layout handle.
    surface.layout = 0xCD000105;
    EXPECT_EQ(read_surface_pixel(1, 0, surface, lookup, screen, pool, unpack).error().text,
              layout_names_none);
}

TEST_F(SurfacePixelsTest, PaletteIsPackedAndWrittenThroughTheGlyphSource) {
    GlyphPalette palette;
    palette.layout = 0xCD000000;
    palette.colours[0] = 0;
    palette.colours[1] = 0xFF102030;
    palette.colours[255] = 0x01;
    std::vector<std::uint8_t> written;
    std::uint32_t at = 0;
    GlyphSourceWrite write = [&](std::uint32_t address, std::span<const std::uint8_t> bytes) -> Status {
        at = address;
        written.assign(bytes.begin(), bytes.end());
        return ok();
    };
    // Adding one makes the exception visible: a colour of 0 sent through here would be stored as
    // 1.
    PackColour pack = [](const PixelLayout&, std::uint32_t colour) { return colour + 1; };
    ASSERT_TRUE(palette_pixel_layout(0x500, palette, screen, pool, pack, write).ok());
    ASSERT_EQ(written.size(), 1024u);
    EXPECT_EQ(at, 0x500u);
    EXPECT_EQ(written[0], 0);  // a colour of 0 packs to 0
    // 0xFF102030 packs to 0xFF102031 and is stored low byte first, so 0x31 is at byte 4 and 0xFF
    // at byte 7. Colour 255 starts at 255 * 4 = 1020.
    EXPECT_EQ(written[4], 0x31);
    EXPECT_EQ(written[7], 0xFF);
    EXPECT_EQ(written[1020], 0x02);

    written.clear();
    // A target address of 0, or flags of 2, is a success that writes nothing, which is why the
    // captured bytes are cleared first.
    ASSERT_TRUE(palette_pixel_layout(0, palette, screen, pool, pack, write).ok());
    palette.flags = 2;
    ASSERT_TRUE(palette_pixel_layout(0x500, palette, screen, pool, pack, write).ok());
    EXPECT_TRUE(written.empty());
    palette.flags = 0;
    // A layout of 0 has its own error text, distinct from that of a handle that names no layout.
    palette.layout = 0;
    EXPECT_EQ(palette_pixel_layout(0x500, palette, screen, pool, pack, write).error().text,
              no_palette_layout);
    palette.layout = 0xCD000200;
    EXPECT_EQ(palette_pixel_layout(0x500, palette, screen, pool, pack, write).error().text,
              layout_names_none);
}

TEST(SurfacePixel, RefusalIsFatal) {
    test::ReportCatcher reports;
    // The reason passed in is appended to a fixed prefix, and the call ends in a panic instead of
    // returning an error.
    EXPECT_EQ(test::panic_text([] { gfx::refuse_surface_pixel("no block"); }),
              "a surface's pixel refused: no block");
}

}  // namespace
}  // namespace zelk
