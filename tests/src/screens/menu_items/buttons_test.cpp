// Sprite buttons laid out centred, from the left and from the right, their refusals and the
// menus' button cursor.
#include <gtest/gtest.h>

#include "menu_drawing_rig.hpp"
#include "screens/menu_items/buttons.hpp"

namespace zelk::screens::buttons {
namespace {

// Keeps the order in which the pieces reached the sink, so a comparison with a list of x values
// checks the drawing order as well as the places.
std::vector<std::int32_t> xs_of(const std::vector<test::GlyphRecord>& glyphs) {
    std::vector<std::int32_t> xs;
    for (const test::GlyphRecord& g : glyphs) xs.push_back(g.x);
    return xs;
}

// The first word is the sprite kind. Kind 1 takes the pieces from a sprite list, which is what
// draw_button needs; kinds 0 and 2 are refused below.
constexpr menu::ItemDecoration list_0{1, 0, 0, 0};

TEST(SpriteButtons, LayoutsPlaceTheirPieces) {
    struct Case {
        const char* what;
        std::int32_t layout;
        std::uint32_t width;
        std::int32_t x;
        std::vector<std::int32_t> xs;
        std::vector<std::uint32_t> glyphs;
    };
    // Middle pieces step 32 pixels and the left cap sits 34 left of the span. Centred, W 100 at
    // 400 spans 350 to 450: cap at 316, middles at 350, 382 and 414, then a last one pulled back
    // to 450 - 32 = 418, and the right cap at 450. From the right, x is the right cap's place and
    // the pieces run leftwards: W 40 gives 368, then 400 - 40 = 360, then the cap at 326. From the
    // left, x is the left cap's and the span starts at 100 + 34 = 134.
    const Case cases[] = {
        {"centred, W 100 at 400", 1, 100, 400, {316, 350, 382, 414, 418, 450}, {10, 11, 11, 11, 11, 12}},
        {"from the right, W 64 at 400", 3, 64, 400, {400, 368, 336, 302}, {12, 11, 11, 10}},
        {"from the right, W 40 at 400", 3, 40, 400, {400, 368, 360, 326}, {12, 11, 11, 10}},
        {"from the left, W 32 at 100", 2, 32, 100, {100, 134, 166}, {10, 11, 12}},
        {"from the left, W 40 at 100", 2, 40, 100, {100, 134, 142, 174}, {10, 11, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sink gathers glyphs over its whole life, so each case needs a rig of its own.
        test::MenuDrawingRig rig;
        ASSERT_TRUE(draw_button(*rig.menus, plain_set, c.width, c.x, 77, c.layout, list_0, rig.context));
        EXPECT_EQ(xs_of(rig.sink.sprites()), c.xs);
        std::vector<std::uint32_t> glyphs;
        for (const test::GlyphRecord& g : rig.sink.sprites()) {
            glyphs.push_back(g.glyph);
            EXPECT_EQ(g.y, 77);
            EXPECT_EQ(g.table, test::rig_glyph_table);
        }
        EXPECT_EQ(glyphs, c.glyphs);
    }
}

TEST(SpriteButtons, TheSetChoosesTheCapColumns) {
    test::MenuDrawingRig rig;
    // A width of 32 takes exactly one middle piece, so the three glyphs are left cap, middle,
    // right cap.
    ASSERT_TRUE(draw_button(*rig.menus, current_set, 32, 100, 0, 2, {1, 0, 9, 0}, rig.context));
    std::vector<std::uint32_t> glyphs;
    for (const test::GlyphRecord& g : rig.sink.sprites()) glyphs.push_back(g.glyph);
    EXPECT_EQ(glyphs, (std::vector<std::uint32_t>{22, 18, 23}));
}

TEST(SpriteButtons, RefusalsAndTheirDrawing) {
    struct Case {
        const char* what;
        std::int32_t layout;
        std::uint32_t width;
        menu::ItemDecoration sprites;
        ErrorKind kind;
        std::uint32_t code;
        std::string text;
        std::vector<std::int32_t> xs;
    };
    // A width of 0 is noticed only after the first cap is out: the left one at 400 - 34 = 366 when
    // centred, the right one at 400 from the right. The other refusals come before any piece is
    // drawn.
    const Case cases[] = {
        {"width 0 centred", 1, 0, list_0, ErrorKind::Fatal, zero_width_code, "", {366}},
        {"width 0 from the right", 3, 0, list_0, ErrorKind::Fatal, zero_width_code, "", {400}},
        {"layout 4", 4, 64, list_0, ErrorKind::Fatal, 0x80702021, "Invalid Active Vbutt Align Tag", {}},
        {"kind 0, glyph 0", 1, 64, {0, 0, 0, 0}, ErrorKind::BadInput, 0, "a button without sprites", {}},
        {"kind 0, a glyph", 1, 64, {0, 5, 0, 0}, ErrorKind::BadInput, 0, "a button's sprites at no list", {}},
        {"kind 2", 1, 64, {2, 0, 0, 0}, ErrorKind::BadInput, 0, "a button's sprites at no list", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::MenuDrawingRig rig;
        const Status drawn = draw_button(*rig.menus, plain_set, c.width, 400, 0, c.layout, c.sprites, rig.context);
        ASSERT_FALSE(drawn);
        EXPECT_EQ(drawn.error().kind, c.kind);
        EXPECT_EQ(drawn.error().code, c.code);
        EXPECT_EQ(drawn.error().text, c.text);
        EXPECT_EQ(xs_of(rig.sink.sprites()), c.xs);
    }
}

TEST(SpriteButtons, OnlyRememberingSetsMoveTheCursor) {
    test::MenuDrawingRig rig;
    ASSERT_TRUE(draw_button(*rig.menus, plain_set, 100, 400, 60, 1, list_0, rig.context));
    // The cursor keeps the place of the last piece drawn, not the x passed in: centred, that is
    // the right cap at 450. From the right the left cap comes last, hence 302 below.
    EXPECT_EQ(rig.menus->draw_store.read()->cursor_x, 450);
    EXPECT_EQ(rig.menus->draw_store.read()->cursor_y, 60);
    ASSERT_TRUE(draw_button(*rig.menus, current_set, 64, 400, 70, 3, list_0, rig.context));
    EXPECT_EQ(rig.menus->draw_store.read()->cursor_x, 302);
    EXPECT_EQ(rig.menus->draw_store.read()->cursor_y, 70);
    // This button's last piece would be at 100 - 64 - 34 = 2, so a cursor still at 302, 70 shows
    // that value_set leaves it alone.
    ASSERT_TRUE(draw_button(*rig.menus, value_set, 64, 100, 80, 3, list_0, rig.context));
    EXPECT_EQ(rig.menus->draw_store.read()->cursor_x, 302);
    EXPECT_EQ(rig.menus->draw_store.read()->cursor_y, 70);
}

TEST(SpriteButtons, APieceTheSinkRefusesEndsTheButton) {
    test::MenuDrawingRig rig;
    // Two pieces are taken and the third is refused. The sink's own error comes back through
    // draw_button and the remaining pieces are not tried.
    rig.sink.refuse_at = 2;
    const Status drawn = draw_button(*rig.menus, plain_set, 100, 400, 0, 1, list_0, rig.context);
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().text, "the sink is full");
    EXPECT_EQ(rig.sink.sprites().size(), 2u);
}

}  // namespace
}  // namespace zelk::screens::buttons
