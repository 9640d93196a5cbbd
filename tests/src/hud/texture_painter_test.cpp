// The tyre-change screen's painter over the texture store: a texture locked as the surface and
// handed back, and fills of colour 0 cut to the picture.
#include "hud/tyre/texture_painter.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "draw_calls/texture_store/texture_store.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::race {
namespace {

// Two fills over a 16 by 8 picture of ones show where the painter cuts, and a second lock shows
// that copy_to_card gave the first one back. Members are built in the order written, so strings
// comes before the texts made from it, and the scene and texts before the painter that takes them.
struct Painted {
    test::DrawScene scene{8, 8};
    std::unique_ptr<strings::StringsOwner> strings = std::make_unique<strings::StringsOwner>();
    string_table::TextContext texts{*strings};
    TexturePainter painter{*scene.frame, texts, 2};
    std::int32_t texture = 0;
    Painted() {
        texture = static_cast<std::int32_t>(scene.system_texture(16, 8));
        auto picture = scene.system_picture(static_cast<std::uint32_t>(texture));
        for (std::size_t i = 0; i < 16 * 8; ++i) picture->words[i] = 0xFFFFFFFF;
    }
    std::uint32_t word(std::uint32_t x, std::uint32_t y) {
        return scene.system_picture(static_cast<std::uint32_t>(texture))->words[y * 16 + x];
    }
};

TEST(TexturePainter, FillsAreCutToThePictureAndTheTextureIsHandedBack) {
    Painted p;
    ASSERT_TRUE(p.painter.lock(p.texture).ok());
    // Inside the picture this fill keeps columns 12 to 15 and rows 6 and 7, so (11, 6) just left
    // of it stays untouched.
    ASSERT_TRUE(p.painter.fill(12, 6, 128, 75).ok()) << "reaches past the right and the bottom";
    // Seven wide from -5 ends at column 1 and six high from -5 ends at row 0, so just (0, 0) and
    // (1, 0) are cleared.
    ASSERT_TRUE(p.painter.fill(-5, -5, 7, 6).ok()) << "starts above and left";
    p.painter.copy_to_card(p.texture);
    EXPECT_EQ(p.word(12, 6), 0u);
    EXPECT_EQ(p.word(15, 7), 0u);
    EXPECT_EQ(p.word(11, 6), 0xFFFFFFFFu);
    EXPECT_EQ(p.word(1, 0), 0u);
    EXPECT_EQ(p.word(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(p.word(0, 1), 0xFFFFFFFFu);
    EXPECT_TRUE(draw_calls::texture_store::lock_texture(*p.scene.frame, static_cast<std::uint32_t>(p.texture)).ok())
        << "handed back: it locks again";
    draw_calls::texture_store::unlock_texture(*p.scene.frame, static_cast<std::uint32_t>(p.texture));
    EXPECT_FALSE(p.painter.lock(-1).ok());
}

}  // namespace
}  // namespace zelk::race
