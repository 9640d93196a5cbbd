/*
 * Checks how two slots' palettes are blended into typeface slot 63, and how the install palette is
 * loaded from disk. The fixture stores two palettes of one flat colour each and names them in
 * slots 1 and 2; the selectors passed to blend_palette pick those slots, and the amount's bit 8
 * decides which is the base.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/blend_palette.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::gfx {
namespace {

PixelLayout screen_layout() { return layout_of_masks({0xFF, 0xFF00, 0xFF0000, 0}, KnownLayouts{}).layout; }

struct Blend : ::testing::Test {
    GlyphStore store;
    ListFields list{0, 8192, 0, 8192};
    std::uint32_t base = 0, other = 0;
    void SetUp() override {
        base = hold_palette(store, list).value();
        other = hold_palette(store, list).value();
        // 64 bytes hold 16 colours of 4 bytes. The palettes differ only in their outer bytes, 0x10
        // against 0x30, so a blend moves those in opposite directions and leaves the middle 0x20
        // alone.
        std::vector<std::uint8_t> a(64), b(64);
        for (std::size_t i = 0; i < 16; ++i) {
            store_colour(a.data() + 4 * i, 0x00102030);
            store_colour(b.data() + 4 * i, 0x00302010);
        }
        ASSERT_TRUE(write_glyph_source(store, base, 0, a).ok());
        ASSERT_TRUE(write_glyph_source(store, other, 0, b).ok());
        store.typefaces[1].palette = base;
        // Different glyph tables show which slot was copied to slot 63.
        store.typefaces[1].glyph_table = 0x4C07;
        store.typefaces[2].palette = other;
        store.typefaces[2].glyph_table = 0x4C08;
    }
};

TEST_F(Blend, LinearAmountsMoveFromTheBasePalette) {
    const PixelLayout screen = screen_layout();
    // Bit 8 set: selector A (slot 1) is the base.
    ASSERT_TRUE(blend_palette(store, 1, screen, 0x100, {false, 1}, {false, 2}).ok());
    // The low eight bits of 0x100 are 0, so the base colour comes through unmoved.
    EXPECT_EQ(store.blended_palette[0] & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(store.typefaces[63].palette, 0x4000u);
    EXPECT_EQ(store.typefaces[63].glyph_table, 0x4C07u);
    ASSERT_TRUE(blend_palette(store, 1, screen, 0x180, {false, 1}, {false, 2}).ok());
    // 0x10 + floor(0x20 x 128 / 256) = 0x20; 0x30 + floor(-0x20 x 128 / 256) = 0x20.
    EXPECT_EQ(store.blended_palette[14] & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(store.blended_palette[15], 0u);
}

TEST_F(Blend, ModeZeroOnlyCopiesAndAMissingPaletteRefuses) {
    store.blended_palette[0] = 0x77;
    ASSERT_TRUE(blend_palette(store, 0, screen_layout(), 0x80, {false, 1}, {false, 2}).ok());
    // With bit 8 clear the second selector is the base, and slot 63 gets that palette's own
    // address instead of 0x4000.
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
    // Restored before the assertions, since a failing ASSERT returns at once and would leave later
    // tests in the temporary directory.
    std::filesystem::current_path(before);
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ((*bytes)[2], 3);
    EXPECT_EQ((*bytes)[3], 0);
}

}  // namespace
}  // namespace zelk::gfx
