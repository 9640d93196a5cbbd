// The caption box under a menu on the recording sink: the caption groups, the refused
// highlights, the box's pieces for captions of several widths, the caption's place and its
// pulsing colour.
#include <gtest/gtest.h>

#include "../menu_items/menu_drawing_rig.hpp"
#include "draw_calls/frame_record/typefaces.hpp"
#include "screens/caption_box/caption_box.hpp"

namespace zelk::screens {
namespace caption_box_test {

constexpr std::uint32_t caption_id = 700;

struct CaptionRig : test::MenuDrawingRig {
    explicit CaptionRig(std::string caption = "The highlighted item")
        : test::MenuDrawingRig({{caption_id, caption}}) {
        EXPECT_TRUE(test::make_sink_typefaces(*store, {37, 46}));
        // One pixel a character: a caption of n characters is n pixels wide.
        store->typefaces[gfx::spare_typeface] = store->typefaces[15];
        store->typefaces[gfx::spare_typeface].spacing = 0;
        menus->carousel_store.write()->caption_group = 1;  // entries from 6
        menus->captions_store.write()->caption_ids[6 + 2] = caption_id;
        menus->loop_store.write()->current_value = 3;
    }
    Status draw(std::uint32_t now = 0) {
        // The screen's 32-bit layout, each channel a byte where its mask is.
        constexpr gfx::PixelLayout screen{static_cast<std::int32_t>(0x80000000u), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}};
        return draw_highlighted_caption(context, *menus, now, screen, 1);
    }
    std::string caption() { return reinterpret_cast<const char*>(menus->text_buffers.caption.read()->data()); }
    std::vector<std::int32_t> piece_xs() {
        std::vector<std::int32_t> xs;
        for (const test::GlyphRecord& g : sink.sprites()) xs.push_back(g.x);
        return xs;
    }
};

TEST(CaptionBox, GroupsAndRefusedHighlights) {
    CaptionRig rig;
    rig.menus->carousel_store.write()->caption_group = 7;
    ASSERT_TRUE(rig.draw());
    EXPECT_TRUE(rig.sink.glyphs.empty());
    EXPECT_EQ(rig.caption(), "");

    for (const std::uint32_t highlighted : {0u, 33u}) {
        CaptionRig refused;
        refused.menus->loop_store.write()->current_value = highlighted;
        const Status drawn = refused.draw();
        ASSERT_FALSE(drawn.ok());
        EXPECT_EQ(drawn.error().text, highlight_outside_captions);
        EXPECT_EQ(refused.caption(), "") << "refused before the caption changes";
    }
    CaptionRig past;
    past.menus->carousel_store.write()->caption_group = 21;
    past.menus->loop_store.write()->current_value = 10;  // entry 97, past the 97 captions
    EXPECT_EQ(past.draw().error().text, highlight_outside_captions);

    CaptionRig shown;
    ASSERT_TRUE(shown.draw());
    EXPECT_EQ(shown.caption(), "The highlighted item");
    const std::vector<test::TextRecord> texts = shown.sink.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "The highlighted item");
    EXPECT_EQ(texts[0].x, 405);
    EXPECT_EQ(texts[0].y, 507);
    EXPECT_EQ(texts[0].typeface, test::own_face);
}

TEST(CaptionBox, PiecesByTheCaptionsWidth) {
    struct Case {
        std::size_t width;
        std::vector<std::int32_t> xs;
    };
    for (const Case& c : {Case{20, {357, 391, 423}}, Case{40, {347, 381, 401, 433}}, Case{52, {341, 375, 407, 439}}}) {
        CaptionRig rig(std::string(c.width, 'a'));
        ASSERT_TRUE(rig.draw()) << c.width;
        EXPECT_EQ(rig.piece_xs(), c.xs) << c.width;
        for (const test::GlyphRecord& g : rig.sink.sprites()) EXPECT_EQ(g.y, 510);
        const std::vector<std::uint32_t> glyphs = [&] {
            std::vector<std::uint32_t> out;
            for (const test::GlyphRecord& g : rig.sink.sprites()) out.push_back(g.glyph);
            return out;
        }();
        EXPECT_EQ(glyphs.front(), 15u);
        EXPECT_EQ(glyphs.back(), 16u);
        EXPECT_EQ(rig.menus->draw_work_store.read()->caption_x, c.xs.back());
    }
    CaptionRig narrow(std::string(19, 'a'));
    const Status drawn = narrow.draw();
    ASSERT_FALSE(drawn.ok());
    EXPECT_EQ(drawn.error().text, caption_too_narrow);
    EXPECT_EQ(narrow.piece_xs(), (std::vector<std::int32_t>{358})) << "the left end stays drawn";
}

// The caption's colour between typefaces 46 (one colour of 47 a channel) and 37 (38) by the time
// since the highlight last moved: from 37's toward 46's over the first 256 ms, back over the next
// 256, every 512 ms; the clock's wrap keeps the age.
TEST(CaptionBox, TheColourPulsesFromTheLastMove) {
    struct Case {
        std::uint32_t moved, now, channel;
    };
    for (const Case& c : {Case{1000, 1000, 38}, Case{1000, 1128, 42}, Case{1000, 1256, 47}, Case{1000, 1384, 42},
                          Case{1000, 1512, 38}, Case{1000, 1640, 42}, Case{0xFFFFFF9Cu, 100, 45}}) {
        CaptionRig rig;
        rig.menus->champ_store.write()->key_time = c.moved;
        ASSERT_TRUE(rig.draw(c.now)) << c.now;
        EXPECT_EQ(rig.store->blended_palette[0] & 0xFFFFFF, c.channel * 0x010101u) << c.moved << " to " << c.now;
        EXPECT_EQ(rig.sink.texts().back().typeface, test::own_face) << "the caption in the blended colour";
    }
}

}  // namespace caption_box_test
}  // namespace zelk::screens
