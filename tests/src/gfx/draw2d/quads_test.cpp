// Glyphs and solid rectangles as pending quads: gathering them writes what the blitter and the
// run writer would have written, in the frame's order; the limits of the quads and the atlas's
// reset; the check copy with the quad check.
#include "render/quads/quads.hpp"

#include <fmt/format.h>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_fixture.hpp"
#include "gfx/draw2d/draw_glyph.hpp"
#include "gfx/draw2d/rect.hpp"
#include "render/gl_feed/written_lists.hpp"
#include "shell/frame/frame_stats.hpp"
#include "zelk/test/fresh_program.hpp"

namespace zelk::gfx::test_support {
namespace {

using draw2d::draw_glyph;

// Quads forced on, as a renderer that draws them would set them.
class QuadDraw : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        // The direct-2D flag is the thread's recorder's.
        kept_recorder = draw_calls::fans::thread_recorder();
        draw_calls::fans::set_thread_recorder(&recorder);
        quads_on();
        table = hold_table({short_glyph(1, 0, {{1, -1, 2}, {3, 3, 3}, {-1, 2, -1}}),
                            long_glyph(0, 1, {{0xFF00ABCD, -1, 0xFF123456}, {0xFF010203, 0xFF040506, -1}})});
        palette = hold_palette_words({0, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000});
    }
    void TearDown() override {
        draw2d::reset_quads();
        draw2d::set_backend_draws_quads(false);
        draw_calls::fans::set_direct_drawing(false);
        draw_calls::fans::set_thread_recorder(kept_recorder);
        DrawTest::TearDown();
    }
    void quads_on(bool quad_check = false) {
        switches(quad_check, true, quad_check);
        draw2d::prepare_quads(true);
    }
    void quads_off() { switches(false, false, false); }
    // A screen whose writes gather the pending quads first, as the screen's are.
    void hooked_screen(std::uint32_t width, std::uint32_t height) {
        screen(width, height, 32, 0x00777777);
        pixels->write_hook = draw2d::gather_before_write;
    }
    std::uint64_t pending() const { return draw2d::quad_counters().pending; }

    std::unique_ptr<draw_calls::DrawRecorder> recorder_box = std::make_unique<draw_calls::DrawRecorder>();
    draw_calls::DrawRecorder& recorder = *recorder_box;
    draw_calls::DrawRecorder* kept_recorder = nullptr;
    std::uint32_t table = 0;
    std::uint32_t palette = 0;
    const std::vector<std::uint32_t> words{0, 0xFF112233, 0xFF445566};
    PaletteRef colours{std::span<const std::uint32_t>(words), 0};
};

TEST_F(QuadDraw, GatheredQuadsWriteWhatTheBlitterWould) {
    // A frame of quads with one direct write in its middle, which must land between them.
    const auto frame = [&] {
        owner.surface.scratch = {};
        EXPECT_TRUE(fill_rect({0, 0, 12, 6}, 1, colours, owner).ok());
        EXPECT_TRUE(draw_glyph(0, table, 1, 1, 1, palette, owner).ok());
        const Scratch after_glyph = owner.surface.scratch;
        draw_calls::fans::set_direct_drawing(true);
        EXPECT_TRUE(fill_rect({2, 1, 2, 2}, 2, colours, owner).ok());
        draw_calls::fans::set_direct_drawing(false);
        owner.surface.clip = {6, 9, 0, 4};
        EXPECT_TRUE(draw_glyph(1, table, 5, 2, 0, 0, owner).ok());
        const Scratch after_clipped = owner.surface.scratch;
        clip_to_whole_surface(owner.surface);
        draw_box({7, 0, 5, 6}, 2, colours, owner);
        draw_hline(-3, 5, 6, 1, colours, owner);
        return std::pair{after_glyph, after_clipped};
    };

    hooked_screen(12, 6);
    const Bytes untouched = screen_bytes();
    const auto quad_scratch = frame();
    EXPECT_EQ(pending(), 6u);  // the direct write gathered the first two
    draw2d::gather_quad_pixels();
    EXPECT_EQ(pending(), 0u);
    const Bytes by_quads = screen_bytes();
    EXPECT_NE(by_quads, untouched);

    quads_off();
    hooked_screen(12, 6);
    const auto blit_scratch = frame();
    EXPECT_EQ(screen_bytes(), by_quads);
    EXPECT_EQ(quad_scratch.first, blit_scratch.first);
    EXPECT_EQ(quad_scratch.second, blit_scratch.second);
}

TEST_F(QuadDraw, QuadsWaitForTheGatherAndNotHeldTablesAreBlitted) {
    hooked_screen(8, 4);
    const Bytes before = screen_bytes();
    ASSERT_TRUE(draw_glyph(0, table, 0, 0, 1, palette, owner).ok());
    EXPECT_EQ(screen_bytes(), before);
    EXPECT_EQ(pending(), 1u);
    EXPECT_EQ(owner.surface.scratch, (Scratch{0, 3, 0, 3}));

    // A clip whose right reaches the stride in words blits, which first gathers the quad.
    owner.surface.clip.right = 8;
    ASSERT_TRUE(draw_glyph(0, table, 4, 0, 1, palette, owner).ok());
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(screen_word(1, 0), 0xFF0000FFu);
    EXPECT_EQ(screen_word(5, 0), 0xFF0000FFu);

    // Entirely left of the clip: handled, and no quad is added.
    owner.surface.clip = {4, 7, 0, 3};
    ASSERT_TRUE(draw_glyph(0, table, -6, 0, 1, palette, owner).ok());
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(owner.surface.scratch.left_skip, 9u);
}

TEST_F(QuadDraw, RectanglesMustFitTheScreenAndNeverCarryTheUntouchedWord) {
    hooked_screen(8, 4);
    using draw2d::QuadRect;
    EXPECT_TRUE(draw2d::surface_quads({{4, 0, 4, 4}}, 1, 32));
    EXPECT_FALSE(
        draw2d::surface_quads({{0, 0, 1, 1}, {5, 0, 4, 1}}, 1, 32));  // one past the pitch: none added
    EXPECT_FALSE(draw2d::surface_quads({{0, 3, 1, 2}}, 1, 32));
    EXPECT_FALSE(draw2d::surface_quads({{0, 0, 0, 1}}, 1, 32));
    EXPECT_FALSE(draw2d::surface_quads({{0, 0, 1, 1}}, draw2d::untouched_word, 32));
    EXPECT_FALSE(draw2d::surface_quads({{0, 0, 1, 1}}, 1, 30));
    EXPECT_EQ(pending(), 1u);
    // Quads pending for this geometry refuse another.
    EXPECT_FALSE(draw2d::surface_quads({{0, 0, 1, 1}}, 1, 16));

    // A fill whose colour is the untouched word is written as pixels.
    const std::vector<std::uint32_t> gap{draw2d::untouched_word};
    ASSERT_TRUE(fill_rect({0, 0, 2, 1}, 0, {std::span<const std::uint32_t>(gap), 0}, owner).ok());
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(screen_word(0, 0), draw2d::untouched_word);
    EXPECT_EQ(screen_word(4, 0), 1u);

    draw_calls::fans::set_direct_drawing(true);
    EXPECT_FALSE(draw2d::surface_quads({{0, 0, 1, 1}}, 1, 32));
}

TEST_F(QuadDraw, AFilledRectangleIsOneQuadWhichTheRendererTakes) {
    hooked_screen(8, 4);
    ASSERT_TRUE(fill_rect({1, 1, 3, 2}, 1, colours, owner).ok());
    ASSERT_TRUE(draw_glyph(0, table, 0, 0, 1, palette, owner).ok());
    const draw2d::TakenQuads taken = draw2d::take_quads();
    ASSERT_EQ(taken.quads.size(), 2u);
    EXPECT_TRUE(taken.quads[0].solid);
    EXPECT_EQ(taken.quads[0].colour, 0xFF112233u);
    EXPECT_EQ((std::array{taken.quads[0].x, taken.quads[0].y, taken.quads[0].width, taken.quads[0].rows}),
              (std::array{1, 1, 3, 2}));
    EXPECT_TRUE(taken.quads[1].has_palette);
    ASSERT_EQ(taken.uploads.size(), 1u);
    EXPECT_EQ(taken.uploads[0].width, 3u);
    EXPECT_TRUE(taken.used_slots[taken.quads[1].palette->slot]);
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(screen_word(2, 2), 0x00777777u);  // taken, never written

    // A palette that names nothing takes no slot: the glyph is blitted, which refuses it.
    const std::uint64_t missing = draw2d::quad_counters().missing_palettes;
    EXPECT_FALSE(draw_glyph(0, table, 0, 0, 1, 0x3C00, owner).ok());
    EXPECT_EQ(draw2d::quad_counters().missing_palettes, missing + 1);
    const draw2d::TakenQuads none = draw2d::take_quads();
    EXPECT_TRUE(none.quads.empty());
    EXPECT_EQ(std::count(none.used_slots.begin(), none.used_slots.end(), true), 0);

    // The glyph is decoded once: the next frame sends no upload.
    ASSERT_TRUE(draw_glyph(0, table, 0, 0, 1, palette, owner).ok());
    EXPECT_TRUE(draw2d::take_quads().uploads.empty());
}

// What the hardware renderer is handed for a palette glyph: the glyph's cells for the atlas (on
// its first row) and the palette for its slot's place, each block marked as what it is; the
// palette once, until a fresh quad state (a renderer's start) sends it again.
TEST_F(QuadDraw, APaletteGlyphsPaletteGoesToTheRendererOnceBesideItsCells) {
    hooked_screen(8, 4);
    const auto drawn_frame = [&] {
        EXPECT_TRUE(draw_glyph(0, table, 0, 0, 1, palette, owner).ok());
        return render::gl_feed::take_written();
    };
    const render::WrittenLists first = drawn_frame();
    ASSERT_EQ(first.quads.size(), 1u);
    ASSERT_EQ(first.blocks.size(), 2u);
    EXPECT_EQ(first.blocks[0].kind(), render::BlockKind::AtlasCells);
    EXPECT_EQ(first.blocks[0].words[1], 0u) << "the atlas's first row holds glyph cells like any other";
    const render::PixelBlock& colours_block = first.blocks[1];
    EXPECT_EQ(colours_block.kind(), render::BlockKind::Palette);
    const std::uint32_t place = first.quads[0].place[9];
    EXPECT_EQ(colours_block.words[0], place & 0xFFFF);
    EXPECT_EQ(colours_block.words[1], place >> 16);
    EXPECT_EQ(colours_block.words[4], 1u);
    ASSERT_GE(colours_block.words[2], 4u);
    ASSERT_EQ(colours_block.bytes.size(), std::size_t{colours_block.words[2]} * 4);
    const Bytes held{0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF};
    EXPECT_TRUE(std::equal(held.begin(), held.end(), colours_block.bytes.begin()));

    const render::WrittenLists second = drawn_frame();
    EXPECT_EQ(second.quads.size(), 1u);
    EXPECT_TRUE(second.blocks.empty()) << "the slot already holds the palette";

    draw2d::reset_quads();
    const render::WrittenLists fresh = drawn_frame();
    ASSERT_EQ(fresh.blocks.size(), 2u);
    EXPECT_EQ(fresh.blocks[1].kind(), render::BlockKind::Palette);
}

TEST_F(QuadDraw, AFullAtlasResetsAtOnceOrWhenNoQuadIsPending) {
    hooked_screen(8, 4);
    // 1024 x 1024 glyphs: four fill the atlas.
    std::vector<std::vector<std::int64_t>> big(1024, std::vector<std::int64_t>(1024, -1));
    for (auto& row : big) row[0] = 0xFF010101;
    const std::uint32_t bigs = hold_table({long_glyph(0, 0, big)});
    const std::uint64_t resets = draw2d::quad_counters().resets;
    ListFields more{0, 1 << 20, 0, 1 << 20};
    std::vector<std::uint32_t> tables{bigs};
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t t = hold_glyph_table(owner.glyph_store, more).value();
        ASSERT_TRUE(write_glyph_source(owner.glyph_store, t, 0, glyph_table({long_glyph(0, 0, big)})).ok());
        tables.push_back(t);
    }
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(draw_glyph(0, tables[i], 0, 0, 0, 0, owner).ok());
    EXPECT_EQ(pending(), 4u);
    const draw2d::QuadCounters before = draw2d::quad_counters();
    // Full with quads pending: blitted, the reset waits for the gather its write makes.
    ASSERT_TRUE(draw_glyph(0, tables[4], 1, 0, 0, 0, owner).ok());
    EXPECT_EQ(pending(), 0u);
    EXPECT_EQ(draw2d::quad_counters().resets, resets + 1);
    EXPECT_EQ(draw2d::quad_counters().atlas_full, before.atlas_full + 1);
    EXPECT_EQ(draw2d::quad_counters().glyphs_to_pixels, before.glyphs_to_pixels + 1);
    EXPECT_EQ(screen_word(1, 0), 0xFF010101u);
    // The atlas is empty again: all five go to quads.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(draw_glyph(0, tables[i], 0, 0, 0, 0, owner).ok());
    draw2d::gather_quad_pixels();
    // Full with none pending: reset now and placed, so not counted among the glyphs left.
    ASSERT_TRUE(draw_glyph(0, tables[4], 2, 0, 0, 0, owner).ok());
    EXPECT_EQ(pending(), 1u);
    EXPECT_EQ(draw2d::quad_counters().resets, resets + 2);
    EXPECT_EQ(draw2d::quad_counters().atlas_full, before.atlas_full + 1);
    EXPECT_EQ(draw2d::quad_counters().glyphs_to_pixels, before.glyphs_to_pixels + 1);
}

TEST_F(QuadDraw, APaletteGlyphWithoutAPaletteFailsAsTheBlitterDoes) {
    for (const std::uint32_t flag : {0u, 2u}) {
        quads_on();
        hooked_screen(8, 4);
        const Status by_quads = draw_glyph(0, table, 0, 0, flag, palette, owner);
        EXPECT_EQ(pending(), 0u) << flag;
        const Bytes quad_pixels = screen_bytes();

        quads_off();
        hooked_screen(8, 4);
        const Status by_blit = draw_glyph(0, table, 0, 0, flag, palette, owner);
        ASSERT_FALSE(by_blit.ok());
        ASSERT_FALSE(by_quads.ok()) << flag;
        EXPECT_EQ(by_quads.error().text, by_blit.error().text);
        EXPECT_EQ(quad_pixels, screen_bytes()) << flag;
    }
}

TEST_F(QuadDraw, AGlyphOfGapsOnlyIsHandledWithoutAQuad) {
    const std::uint32_t gaps = hold_table({short_glyph(1, 0, {{-1, -1, -1}, {-1, -1, -1}})});
    hooked_screen(8, 4);
    const Bytes before = screen_bytes();
    ASSERT_TRUE(draw_glyph(0, gaps, 2, 1, 1, palette, owner).ok());
    EXPECT_EQ(pending(), 0u);
    const Scratch by_quads = owner.surface.scratch;
    const draw2d::TakenQuads taken = draw2d::take_quads();
    EXPECT_TRUE(taken.quads.empty());
    EXPECT_TRUE(taken.uploads.empty());

    quads_off();
    owner.surface.scratch = {};
    ASSERT_TRUE(draw_glyph(0, gaps, 2, 1, 1, palette, owner).ok());
    EXPECT_EQ(owner.surface.scratch, by_quads);
    EXPECT_EQ(screen_bytes(), before);
}

TEST_F(QuadDraw, TheStatisticsReportTheQuadLayersCounters) {
    Bytes sixteen_bit{0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 1, 0};
    sixteen_bit.resize(sixteen_bit.size() + 2, 0);  // its one row ends at once
    const std::uint32_t odd = hold_table({sixteen_bit});
    hooked_screen(8, 4);
    const draw2d::QuadCounters was = draw2d::quad_counters();
    ASSERT_TRUE(fill_rect({1, 1, 3, 2}, 1, colours, owner).ok());
    ASSERT_TRUE(fill_rect({0, 0, 1, 1}, 2, colours, owner).ok());
    (void)draw_glyph(0, odd, 0, 0, 0, 0, owner);            // its entry fails
    (void)draw_glyph(0, table, 0, 0, 1, 0x3C00, owner);     // no palette there
    draw2d::gather_quad_pixels();

    shell::forget_stats_window();
    constexpr std::uint64_t second = 1'000'000'000;
    EXPECT_TRUE(shell::frame_stats_lines(second, 8, 4).empty());
    const std::vector<std::string> lines = shell::frame_stats_lines(6 * second, 8, 4);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2],
              fmt::format("platform: so far {} solid quads, 0 of 0 GPU flushes sent canvas rows; 0 glyph quads "
                          "drawn, {} drawn on the canvas after being noted, {} left to the canvas (not in the "
                          "atlas {}, no palette {}, atlas full {}), 0 KB sent to the atlas, the atlas cleared "
                          "{} times",
                          was.solid_added + 2, was.rasterised + 2, was.glyphs_to_pixels + 2,
                          was.failed_entries + 1, was.missing_palettes + 1, was.atlas_full, was.resets));
}

TEST_F(QuadDraw, QuadCheckBlitsIntoTheCopiesOnlyAndKeepsTheCheckCopy) {
    quads_on(true);
    hooked_screen(8, 4);
    const Bytes before = screen_bytes();
    ASSERT_TRUE(draw_glyph(0, table, 0, 0, 1, palette, owner).ok());
    EXPECT_EQ(screen_bytes(), before);  // the pixels wait for the quad
    EXPECT_EQ(pending(), 1u);
    const Bytes check = draw2d::check_copy();
    ASSERT_EQ(check.size(), before.size());
    EXPECT_EQ(check[3], 0xA5);      // left of the glyph: untouched
    EXPECT_EQ(check[4 * 1], 0xFF);  // the glyph's first pixel, 0xFF0000FF
    EXPECT_EQ(check[4 * 1 + 1], 0x00);
    EXPECT_EQ(check[4 * 2 + 3], 0xA5);  // its gap
    draw2d::FrameList list = draw2d::take_frame_list();
    ASSERT_EQ(list.commands.size(), 1u);
    draw2d::gather_quad_pixels();
    EXPECT_EQ(canvas_bytes_written(list.canvas), 6u * 4);
}

// The fifty are the run's.
TEST(QuadMismatches, OnlyTheFirstFiftyAreReported) {
    zelk::test::in_fresh_program([] {
        int reported = 0;
        for (int i = 0; i < 51; ++i) reported += draw2d::count_mismatch() ? 1 : 0;
        EXPECT_EQ(reported, 50);
        EXPECT_FALSE(draw2d::count_mismatch());
        EXPECT_EQ(draw2d::quad_counters().mismatches, 52u);
    });
}

}  // namespace
}  // namespace zelk::gfx::test_support
