// The tidy's give-back of a race's game fonts: what was charged to the fonts' list is released,
// and nothing is while the list still holds a block.
#include "race/launch/level_tidy.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace zelk {
namespace {

struct GameFonts : ::testing::Test {
    std::unique_ptr<gfx::GlyphStore> store = std::make_unique<gfx::GlyphStore>();
    gfx::FontPicture fonts;
    gfx::ListFields menus;  // the front end's own fonts, charged to another list
    void SetUp() override {
        fonts.list.free = 64 * 1024;
        menus.free = 64 * 1024;
    }
    std::uint32_t hold(gfx::ListFields& list) { return gfx::hold_palette(*store, list).value(); }
    bool there(std::uint32_t address) { return gfx::glyph_source(*store, address).ok(); }
};

TEST_F(GameFonts, EveryPaletteAndTableOfTheFontsListIsGivenBack) {
    const std::uint32_t menu_palette = hold(menus);
    const std::uint32_t palette = hold(fonts.list);
    const std::uint32_t table = gfx::hold_glyph_table(*store, fonts.list).value();
    fonts.faces[0].glyph_table = table;
    ASSERT_TRUE(there(palette) && there(table));

    ASSERT_TRUE(race::unload_game_fonts(*store, fonts));
    EXPECT_FALSE(there(palette));
    EXPECT_FALSE(there(table));
    EXPECT_TRUE(there(menu_palette));
    EXPECT_EQ(fonts.list.free, 0u);
    EXPECT_EQ(fonts.table(), 0u);

    // Race after race the store's fifteen palettes do not run out.
    for (int race = 0; race < 20; ++race) {
        fonts.list.free = 64 * 1024;
        for (int k = 0; k < 3; ++k) ASSERT_NE(hold(fonts.list), 0u) << race;
        ASSERT_TRUE(race::unload_game_fonts(*store, fonts));
    }
}

TEST_F(GameFonts, AListHoldingABlockIsRefusedAndKeepsItsFonts) {
    const std::uint32_t palette = hold(fonts.list);
    fonts.list.block = 1;
    const Status unloaded = race::unload_game_fonts(*store, fonts);
    ASSERT_FALSE(unloaded.ok());
    EXPECT_EQ(unloaded.error().text, "a memory list holding a block");
    EXPECT_TRUE(there(palette));
    EXPECT_EQ(fonts.list.block, 1u);
}

}  // namespace
}  // namespace zelk
