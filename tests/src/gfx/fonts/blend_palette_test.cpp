#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/fonts/blend_palette.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::gfx {
namespace {

PixelLayout screen_layout() {
    return layout_of_masks({0xFF, 0xFF00, 0xFF0000, 0}, KnownLayouts{}).layout;
}

struct Blend : ::testing::Test {
    GlyphStore store;
    ListFields list{0, 8192, 0, 8192};
    std::uint32_t base = 0, other = 0;
    void SetUp() override {
        base = hold_palette(store, list).value();
        other = hold_palette(store, list).value();
        std::vector<std::uint8_t> a(64), b(64);
        for (std::size_t i = 0; i < 16; ++i) {
            store_colour(a.data() + 4 * i, 0x00102030);
            store_colour(b.data() + 4 * i, 0x00302010);
        }
        ASSERT_TRUE(write_glyph_source(store, base, 0, a).ok());
        ASSERT_TRUE(write_glyph_source(store, other, 0, b).ok());
        store.typefaces[1].palette = base;
        store.typefaces[1].glyph_table = 0x4C07;
        store.typefaces[2].palette = other;
        store.typefaces[2].glyph_table = 0x4C08;
    }
};

TEST_F(Blend, LinearAmountsMoveFromTheBasePalette) {
    const PixelLayout screen = screen_layout();
    // Bit 8 set: selector A (slot 1) is the base.
    ASSERT_TRUE(blend_palette(store, 1, screen, 0x100, {false, 1}, {false, 2}).ok());
    EXPECT_EQ(store.blended_palette[0] & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(store.typefaces[63].palette, 0x4000u);
    EXPECT_EQ(store.typefaces[63].glyph_table, 0x4C07u);
    ASSERT_TRUE(blend_palette(store, 1, screen, 0x180, {false, 1}, {false, 2}).ok());
    // 0x10 + floor(0x20 x 128 / 256) = 0x20; 0x30 + floor(-0x20 x 128 / 256) = 0x20.
    EXPECT_EQ(store.blended_palette[14] & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(store.blended_palette[15], 0u);
}

TEST_F(Blend, EasedAmountsOrderAndTheSpareSelector) {
    // Base 0x102030 (slot 1), other 0x302010 (slot 2); a step is floored, so a falling channel
    // moves one further than a rising one.
    struct Case {
        const char* name;
        std::uint32_t mode, amount;
        TypefaceSelector a, b;
        std::uint32_t colour;
        std::uint32_t glyph_table;
    };
    const Case cases[] = {
        // Eased 0x80: h = 255 - 64 = 191, M = 255 - (191 x 191 >> 8) = 113; 32 x 113 / 256 = 14.1,
        // so the rising channel gains 14 and the falling one loses 15.
        {"eased", 2, 0x180, {false, 1}, {false, 2}, 0x1E2021, 0x4C07},
        // Eased 0xFF: M = 255, one short of the other palette on both sides.
        {"eased full", 2, 0x1FF, {false, 1}, {false, 2}, 0x2F2010, 0x4C07},
        // Bit 8 clear: selector B is the base; M = 64 moves a quarter of the way.
        {"linear, B the base", 1, 0x040, {false, 1}, {false, 2}, 0x282018, 0x4C08},
        // The spare typeface as the other selector blends the base with itself.
        {"the spare as the other", 1, 0x1FF, {false, 1}, {true, 0}, 0x102030, 0x4C07},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(blend_palette(store, c.mode, screen_layout(), c.amount, c.a, c.b).ok());
        EXPECT_EQ(store.blended_palette[3] & 0xFFFFFF, c.colour);
        EXPECT_EQ(store.typefaces[spare_typeface].glyph_table, c.glyph_table);
    }
}

TEST_F(Blend, ModeZeroOnlyCopiesAndAMissingPaletteRefuses) {
    store.blended_palette[0] = 0x77;
    ASSERT_TRUE(blend_palette(store, 0, screen_layout(), 0x80, {false, 1}, {false, 2}).ok());
    EXPECT_EQ(store.typefaces[63].palette, other);
    EXPECT_EQ(store.blended_palette[0], 0x77u);
    EXPECT_EQ(blend_palette(store, 1, screen_layout(), 0x80, {false, 1}, {false, 3}).error().text,
              "a font without a palette");
}

TEST(InstallPalette, ShortFilesLeaveZerosAndMissingFilesFail) {
    test::TempDir dir;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(load_install_palette().error().code, 0x80AF7445u);
    dir.write("files/d/gfx/install.pal", std::vector<std::uint8_t>{1, 2, 3});
    const auto bytes = load_install_palette();
    std::filesystem::current_path(before);
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ((*bytes)[2], 3);
    EXPECT_EQ((*bytes)[3], 0);
}

}  // namespace
}  // namespace zelk::gfx
