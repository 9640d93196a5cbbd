// A synthetic menu drawn onto the recording sink: which items are drawn, their pictures by type
// and highlight, their text places, the fixed-pitch texts, the label lists and the highlight.
#include <gtest/gtest.h>

#include <string>

#include "menu_drawing_rig.hpp"

namespace zelk::screens {
namespace {

using test::TextRecord;

TEST(MenuItems, ItemsEndAtTheFirstPlaceOfMinusOne) {
    test::MenuDrawingRig rig;
    rig.add_item(0, 10, 20, 100, 50, 10);
    // An x of -1 closes the list and does not merely hide this item: the third item has a valid
    // place and is still not drawn.
    rig.add_item(0, -1, 20, 100, 80, 11);
    rig.add_item(0, 10, 20, 100, 110, 12);
    ASSERT_TRUE(rig.draw(0));
    EXPECT_EQ(rig.sink.texts(), (std::vector<TextRecord>{{"T10", 100, 50, 42}}));
}

TEST(MenuItems, GlyphsByTypeAndHighlight) {
    test::MenuDrawingRig rig;
    // An item of type 1 shows its picture only while highlighted, one of type 5 at all times. With
    // draw(0) nothing is highlighted, so glyph 8 is the only sprite.
    rig.add_item(1, 10, 20, 100, 50, 10);
    rig.record(0).decoration = {0, 7, 0, 0};
    rig.add_item(5, 10, 60, 100, 90, 11);
    rig.record(1).decoration = {0, 8, 0, 0};
    ASSERT_TRUE(rig.draw(0));
    ASSERT_EQ(rig.sink.sprites().size(), 1u);
    EXPECT_EQ(rig.sink.sprites()[0], (test::GlyphRecord{10, 60, 8, test::rig_glyph_table, test::sprite_face}));

    // Glyphs from earlier draws stay in the sink, so they are cleared before the next count.
    rig.sink.glyphs.clear();
    ASSERT_TRUE(rig.draw(1));
    ASSERT_EQ(rig.sink.sprites().size(), 2u);
    EXPECT_EQ(rig.sink.sprites()[0].glyph, 7u);
    // The lit item in the sink's own typeface, the other in its own.
    EXPECT_EQ(rig.sink.texts(), (std::vector<TextRecord>{{"T10", 100, 50, 63}, {"T11", 100, 90, 42}}));

    // A lit item whose sprite kind is 3 has no picture; a sprite list where a glyph is wanted is refused.
    rig.record(0).decoration = {3, 7, 0, 0};
    rig.sink.glyphs.clear();
    ASSERT_TRUE(rig.draw(1));
    EXPECT_EQ(rig.sink.sprites().size(), 1u);
    // Kind 1 names a sprite list, which buttons can use but a type 5 item cannot. The item need
    // not be highlighted to be refused, as its picture is wanted in any case.
    rig.record(1).decoration = {1, 0, 2, 0};
    const Status refused = rig.draw(0);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, sprite_list_as_sprite);
}

TEST(MenuItems, FixedPitchTextsOneCellAByte) {
    test::MenuDrawingRig rig({{20, "AB"}});
    rig.add_item(0, 10, 20, 200, 50, 20).spelled_text = 1;
    ASSERT_TRUE(rig.draw(0));
    ASSERT_EQ(rig.sink.glyphs.size(), 2u);
    // The cells are 18 pixels apart whatever the glyph's own width, and this two-byte text starts
    // 26 left of its text_x of 200. The gap is why the sink reads back two texts of one letter
    // each.
    EXPECT_EQ(rig.sink.glyphs[0].x, 174);
    EXPECT_EQ(rig.sink.glyphs[1].x, 192);
    EXPECT_EQ(rig.sink.glyphs[1].y, 50);
    EXPECT_EQ(rig.sink.texts(), (std::vector<TextRecord>{{"A", 174, 50, 42}, {"B", 192, 50, 42}}));
}

TEST(MenuItems, AFixedPitchTextFitsTheLineBufferOrIsRefused) {
    // The line buffer must also hold the closing zero: 255 letters and the zero still fit, while
    // 256 letters are refused before the first glyph is drawn.
    for (const std::size_t length : {std::size_t{255}, std::size_t{256}}) {
        SCOPED_TRACE(length);
        test::MenuDrawingRig rig;
        // Made text 0x1000 is the menus' text area.
        ASSERT_TRUE(rig.menus->text_buffers.area.write_at(0, std::string(length, 'A') + '\0', "the area"));
        rig.add_item(0, 10, 20, 200, 50, 0x1000).spelled_text = 1;
        const Status drawn = rig.draw(0);
        if (length == 255) {
            ASSERT_TRUE(drawn);
            EXPECT_EQ(rig.sink.glyphs.size(), 255u);
        } else {
            ASSERT_FALSE(drawn);
            EXPECT_EQ(drawn.error().text, string_past_line);
            EXPECT_TRUE(rig.sink.glyphs.empty());
        }
    }
}

TEST(MenuItems, ButtonItemsAndTheirTextPlaces) {
    test::MenuDrawingRig rig;
    // A sprite button: the text words are its width and layout.
    rig.add_item(2, 400, 100, 32, 2, 10);
    rig.record(0).decoration = {1, 0, 0, 0};
    rig.add_item(3, 400, 200, 0, 0, 11);
    rig.record(1).decoration = {1, 0, 0, 0};
    rig.add_item(4, 400, 300, 0, 0, 12);
    rig.record(2).decoration = {1, 0, 0, 0};
    ASSERT_TRUE(rig.draw(0));
    const std::vector<TextRecord> texts = rig.sink.texts();
    ASSERT_EQ(texts.size(), 3u);
    // The text stands 3 above the box's y for all three types. Its x is the box's own for types 2
    // and 4, and 4 to the left of it for type 3.
    EXPECT_EQ(texts[0], (TextRecord{"T10", 400, 97, 42}));
    EXPECT_EQ(texts[1], (TextRecord{"T11", 396, 197, 42}));
    EXPECT_EQ(texts[2], (TextRecord{"T12", 400, 297, 42}));
    // The sprite button from its x; the value buttons as wide as their text (three glyphs of one
    // pixel with a pixel between: 5) + 12 = 17, ending at x (type 3) or centred on it (type 4).
    std::vector<std::pair<std::int32_t, std::int32_t>> places;
    for (const test::GlyphRecord& g : rig.sink.sprites()) places.emplace_back(g.x, g.y);
    // A width of 17 is less than one middle piece of 32, so that piece overlaps a cap. From the
    // right it starts at the span's left end, 400 - 17 = 383, with the left cap at 383 - 34 = 349.
    // Centred, the span starts at 400 - 17 / 2 = 392, the half rounded down, and ends at 409: the
    // left cap is at 358 and the middle at 409 - 32 = 377.
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected{
        {400, 100}, {434, 100}, {466, 100},                // 2: from the left, W 32
        {400, 200}, {383, 200}, {349, 200},                // 3: from the right, W 17
        {358, 300}, {377, 300}, {409, 300}};               // 4: centred, W 17
    EXPECT_EQ(places, expected);
}

TEST(MenuItems, AValueButtonMeasuresWithAMeasuringTypeface) {
    test::MenuDrawingRig rig;
    // Undoes the rig's setting for the typeface that value buttons measure with. With a drawing
    // alignment it is refused, so the button gets no width and the item fails.
    rig.store->typefaces[36].alignment = gfx::align_left;
    rig.add_item(4, 400, 300, 0, 0, 12);
    rig.record(0).decoration = {1, 0, 0, 0};
    const Status drawn = rig.draw(0);
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().text, measuring_font_draws);
}

// Writes the four words of the label that starts at byte at. It returns void because ASSERT_TRUE
// needs that, and a failed write leaves only this helper, not the test that called it.
void write_label(test::MenuDrawingRig& rig, std::uint32_t at, std::int32_t x, std::int32_t y, std::uint32_t face,
                 std::uint32_t text) {
    ASSERT_TRUE(menu::menus_store::write_label_word(rig.menus->menus_store, at, static_cast<std::uint32_t>(x)));
    ASSERT_TRUE(menu::menus_store::write_label_word(rig.menus->menus_store, at + 4, static_cast<std::uint32_t>(y)));
    ASSERT_TRUE(menu::menus_store::write_label_word(rig.menus->menus_store, at + 8, face));
    ASSERT_TRUE(menu::menus_store::write_label_word(rig.menus->menus_store, at + 12, text));
}

TEST(MenuItems, LabelLists) {
    {
        SCOPED_TRACE("one label, then the items");
        test::MenuDrawingRig rig;
        // Byte 2000 is 20 * 100, the start of the rig's list. The end mark at 2016 is still in
        // place from the rig's constructor, so the list holds this one label, and it is drawn
        // before the items.
        write_label(rig, 2000, 30, 40, 16, 7);
        rig.add_item(0, 10, 20, 100, 50, 10);
        ASSERT_TRUE(rig.draw(0));
        EXPECT_EQ(rig.sink.texts(), (std::vector<TextRecord>{{"T7", 30, 40, 16}, {"T10", 100, 50, 42}}));
    }
    {
        SCOPED_TRACE("two labels");
        test::MenuDrawingRig rig;
        // List 99 starts at byte 20 * 99 = 1980. The word at 1996 is zero and so no end mark, and
        // the list runs on to the mark written here, 32 bytes from its start: two labels of four
        // words. The second one makes read_label_list refuse the list.
        ASSERT_TRUE(menu::menus_store::write_label_word(rig.menus->menus_store, 2012, 0xFFFFFFFFu));
        const Result<std::vector<MenuLabel>> two = read_label_list(rig.menus->menus_store, 99);
        ASSERT_FALSE(two);
        EXPECT_EQ(two.error().text, label_font_off_label);
    }
    {
        SCOPED_TRACE("no end mark");
        test::MenuDrawingRig rig;
        // Wipes the rig's end mark, so reading goes on past the last label word. The list is
        // refused before any item is drawn, hence the empty sink.
        ASSERT_TRUE(menu::menus_store::write_label_word(rig.menus->menus_store, 2016, 0));
        rig.add_item(0, 10, 20, 100, 50, 10);
        const Status drawn = rig.draw(0);
        ASSERT_FALSE(drawn);
        EXPECT_EQ(drawn.error().text, menu::menus_store::label_read_past);
        EXPECT_TRUE(rig.sink.glyphs.empty());
    }
}

TEST(MenuItems, TheHighlightPulsesUnlessSteady) {
    for (const bool steady : {false, true}) {
        SCOPED_TRACE(steady);
        test::MenuDrawingRig rig;
        rig.menus->entry_store.write()->no_blink = steady ? 1 : 0;
        // The pulse is timed from key_time: the first draw, at clock 1000, is at its start and the
        // second is 128 later.
        rig.menus->champ_store.write()->key_time = 1000;
        rig.add_item(0, 10, 20, 100, 50, 10);
        ASSERT_TRUE(rig.draw(1, 1000));
        const auto at_start = rig.store->blended_palette;
        ASSERT_TRUE(rig.draw(1, 1128));
        // The two sides are both truth values: the palettes must be equal when steady and must
        // differ when pulsing.
        EXPECT_EQ(rig.store->blended_palette == at_start, steady);
        EXPECT_EQ(rig.sink.texts().back().typeface, test::own_face);
    }
}

TEST(MenuItems, AHighlightWithoutAPaletteEndsTheDrawing) {
    test::MenuDrawingRig rig;
    rig.add_item(0, 10, 20, 100, 50, 10);
    // The rig makes no typeface 5. lit_typeface is still 45, which has a palette, so the highlight
    // needs one from the item's plain typeface too.
    rig.record(0).typeface = 5;
    const Status drawn = rig.draw(1);
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().text, "a font without a palette");
}

}  // namespace
}  // namespace zelk::screens

namespace zelk::screens {
namespace {

TEST(MenuItems, TextZeroIsNoText) {
    test::MenuDrawingRig rig;
    rig.add_item(5, 10, 20, 100, 50, 0);
    rig.record(0).decoration = {0, 8, 0, 0};
    rig.record(0).typeface = 5;  // no palette: a text drawn lit would be refused
    // The item is highlighted, yet text 0 skips the blending along with the text. Its picture does
    // not depend on the text and is still drawn.
    ASSERT_TRUE(rig.draw(1));
    EXPECT_TRUE(rig.sink.texts().empty());
    EXPECT_EQ(rig.sink.sprites().size(), 1u);
}

}  // namespace
}  // namespace zelk::screens
