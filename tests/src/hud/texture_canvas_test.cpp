// The name plates' canvas over the texture store: a plate texture locked as the surface with the
// clip over all of it, whole rows cleared (and refused past the last), and the clip given back
// after a text whatever its drawing answered.
#include "hud/plates/texture_canvas.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "zelk/test/draw_scene.hpp"
#include "zelk/test/plain_typeface.hpp"
#include "zelk/test/quads_forced.hpp"

namespace zelk::race {
namespace {

struct Canvas {
    test::DrawScene scene{8, 8};
    std::uint32_t texture = 0;
    TexturePlateCanvas canvas{*scene.frame, 2};
    Canvas() {
        texture = scene.system_texture(16, 8);
        auto picture = scene.system_picture(texture);
        for (std::size_t i = 0; i < 16 * 8; ++i) picture->words[i] = 0xFFFFFFFF;
    }
    std::uint32_t word(std::uint32_t x, std::uint32_t y) { return scene.system_picture(texture)->words[y * 16 + x]; }
};

TEST(TexturePlateCanvas, ClearsWholeRowsOfTheLockedPlate) {
    Canvas c;
    const auto locked = c.canvas.lock_texture(c.texture);
    ASSERT_TRUE(locked.ok()) << locked.error().text;
    ASSERT_TRUE(*locked);
    EXPECT_EQ(c.scene.frame->surface.clip.right, 15) << "the clip covers the plate";
    EXPECT_EQ(c.scene.frame->surface.clip.bottom, 7);
    ASSERT_TRUE(c.canvas.clear_rows(2, 3).ok());
    EXPECT_EQ(c.canvas.clear_rows(6, 3).error().text, plate_row_past);
    c.canvas.unlock_texture(c.texture);
    for (std::uint32_t y = 0; y < 8; ++y)
        EXPECT_EQ(c.word(7, y), y >= 2 && y < 5 ? 0u : 0xFFFFFFFFu) << y;
    EXPECT_TRUE(c.canvas.lock_texture(c.texture).ok()) << "given back: it locks again";
    c.canvas.unlock_texture(c.texture);
}

TEST(TexturePlateCanvas, TheClipIsGivenBackAfterAText) {
    Canvas c;
    ASSERT_TRUE(c.canvas.lock_texture(c.texture).ok());
    const gfx::ClipRect before = c.scene.frame->surface.clip;
    (void)c.canvas.draw_text("AB", -116, 0, 360);  // no font is loaded: whatever it answers
    EXPECT_EQ(c.scene.frame->surface.clip, before);
    c.canvas.unlock_texture(c.texture);
}

TEST(TexturePlateCanvas, ATextIsWrittenIntoThePlateEvenWhileTheRendererDrawsQuads) {
    // With a renderer that draws 2D quads, text drawn into a locked plate must still become the
    // plate's pixels: as quads it would land on the screen and leave the plate blank.
    for (const bool quads : {false, true}) {
        SCOPED_TRACE(quads ? "quads" : "pixels");
        Canvas c;
        ASSERT_TRUE(test::make_varied_typeface(*c.scene.frame, 2).ok());
        {
            auto picture = c.scene.system_picture(c.texture);
            for (std::size_t i = 0; i < 16 * 8; ++i) picture->words[i] = 0;
        }
        std::optional<test::QuadsForced> forced;
        if (quads) forced.emplace();
        ASSERT_TRUE(c.canvas.lock_texture(c.texture).ok());
        const Status drawn = c.canvas.draw_text("AB", 0, 0, 16);
        c.canvas.unlock_texture(c.texture);
        ASSERT_TRUE(drawn.ok()) << drawn.error().text;
        std::size_t changed = 0;
        for (std::uint32_t y = 0; y < 8; ++y)
            for (std::uint32_t x = 0; x < 16; ++x) changed += c.word(x, y) != 0;
        EXPECT_GT(changed, 0u);
    }
}

TEST(TexturePlateCanvas, ABandIsWhatAStripShowsAndItsInkedTexelsAreOpaque) {
    // A plate 128 rows high: each strip shows 50 of every 256 rows of it, 25, and the font's
    // colours (no alpha, as the fonts' palettes are made for the screen) are inked opaque, where
    // the strips would leave them out with the plate's cleared texels.
    test::DrawScene scene{8, 8};
    const std::uint32_t texture = scene.system_texture(16, 128);
    TexturePlateCanvas canvas{*scene.frame, 2};
    ASSERT_TRUE(test::make_varied_typeface(*scene.frame, 2).ok());
    std::vector<std::uint8_t> grey;
    for (int k = 0; k < 256; ++k) grey.insert(grey.end(), {0xC0, 0xC0, 0xC0, 0x00});
    ASSERT_TRUE(gfx::write_glyph_source(scene.frame->glyph_store, scene.frame->glyph_store.typefaces[2].palette, 0, grey).ok());
    {
        auto picture = scene.system_picture(texture);
        for (std::size_t i = 0; i < 16 * 128; ++i) picture->words[i] = 0;
    }
    ASSERT_TRUE(canvas.lock_texture(texture).ok());
    EXPECT_EQ(canvas.line_height(), 25u);
    const Status drawn = canvas.draw_text("AB", 0, 25, 16);
    canvas.unlock_texture(texture);
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    std::size_t inked = 0;
    auto picture = scene.system_picture(texture);
    for (std::uint32_t y = 0; y < 128; ++y)
        for (std::uint32_t x = 0; x < 16; ++x) {
            const std::uint32_t texel = picture->words[y * 16 + x];
            if (texel == 0) continue;
            ++inked;
            EXPECT_EQ(texel, 0xFFC0C0C0u) << x << ", " << y;
            EXPECT_TRUE(y >= 25 && y < 50) << "inked outside its band: " << x << ", " << y;
        }
    EXPECT_GT(inked, 0u);
}

}  // namespace
}  // namespace zelk::race
