// Glyph drawing onto the screen's pixels and the picture buffer, the fatal path of a refused
// pixel write, and the glyph commands and canvas copy noted for the frame's 2D check.
#include "gfx/draw2d/draw_glyph.hpp"

#include "draw_fixture.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::gfx::test_support {
namespace {

using draw2d::draw_glyph;

constexpr std::uint32_t red = 0x00FF0000, green = 0x0000FF00, blue = 0x000000FF;

// A 3 x 2 palette glyph at offsets (1, 0): a gap in its first row.
const std::vector<std::vector<int>> small_cells = {{1, -1, 2}, {3, 3, 3}};

class GlyphDraw : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        screen(8, 4, 32, 0x11111111);
        table = hold_table({short_glyph(1, 0, small_cells), long_glyph(0, 0, {{0x00ABCDEF, -1}})});
        palette = hold_palette_words({0, red, green, blue});
    }
    std::uint32_t table = 0;
    std::uint32_t palette = 0;
};

TEST_F(GlyphDraw, PaletteGlyphLandsOnTheScreenWithItsScratch) {
    ASSERT_TRUE(draw_glyph(0, table, 2, 1, 1, palette, owner).ok());
    EXPECT_EQ(screen_word(3, 1), red);
    EXPECT_EQ(screen_word(4, 1), 0x11111111u);  // the gap
    EXPECT_EQ(screen_word(5, 1), green);
    for (std::size_t x = 3; x < 6; ++x) EXPECT_EQ(screen_word(x, 2), blue);
    EXPECT_EQ(owner.surface.scratch, (Scratch{0, 3, 0, 2}));
    // Noting off: nothing is noted and no canvas copy exists.
    const draw2d::FrameList list = draw2d::take_frame_list();
    EXPECT_TRUE(list.commands.empty());
    EXPECT_TRUE(list.canvas.empty());
}

TEST_F(GlyphDraw, ClipCutsColumnsAndRowsAndClippedColumnsLeaveNoRowCount) {
    owner.surface.clip = {4, 7, 0, 1};
    ASSERT_TRUE(draw_glyph(0, table, 2, 1, 1, palette, owner).ok());
    EXPECT_EQ(screen_word(3, 1), 0x11111111u);
    EXPECT_EQ(screen_word(5, 1), green);
    EXPECT_EQ(screen_word(4, 2), 0x11111111u);  // below the clip
    EXPECT_EQ(owner.surface.scratch, (Scratch{1, 2, 0, 0}));
}

TEST_F(GlyphDraw, ACutGlyphStopsAtItsEdgeAndTheClipComesBack) {
    // Glyph 1 is a long-header row of 32-bit pixels, drawn with its own colours.
    const std::uint32_t bar = hold_table({long_glyph(0, 0, {{1, 2, 3, 4, 5, 6}})});
    struct Case {
        std::int32_t edge;
        std::size_t drawn;  // columns from x = 1
    } cases[] = {{3, 3}, {1, 1}, {6, 6}, {99, 6}, {0, 0}};
    for (const Case& c : cases) {
        screen(8, 1, 32, 0x11111111);
        owner.surface.clip = {0, 7, 0, 0};
        ASSERT_TRUE(draw2d::draw_glyph_cut_at(0, bar, 1, 0, c.edge, owner).ok()) << c.edge;
        for (std::size_t x = 1; x < 7; ++x) {
            const std::uint32_t want = x - 1 < c.drawn ? static_cast<std::uint32_t>(x) : 0x11111111u;
            EXPECT_EQ(screen_word(x, 0), want) << "edge " << c.edge << ", x " << x;
        }
        EXPECT_EQ(owner.surface.clip, (ClipRect{0, 7, 0, 0}));
    }
    // A narrower clip than the edge still holds; a failure puts the clip back too.
    screen(8, 1, 32, 0x11111111);
    owner.surface.clip = {0, 2, 0, 0};
    ASSERT_TRUE(draw2d::draw_glyph_cut_at(0, bar, 1, 0, 6, owner).ok());
    EXPECT_EQ(screen_word(3, 0), 0x11111111u);
    EXPECT_FALSE(draw2d::draw_glyph_cut_at(5, bar, 1, 0, 6, owner).ok());
    EXPECT_EQ(owner.surface.clip, (ClipRect{0, 2, 0, 0}));
}

TEST_F(GlyphDraw, FailuresKeepTheScratchAndNothingToDrawOnIsTheGameCode) {
    owner.surface.scratch = {9, 9, 9, 9};
    const Status past = draw_glyph(2, table, 0, 0, 1, palette, owner);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().code, 0x80A7DF32u);
    // Index 3 is past a one-word palette: the glyph is drawn and then refused.
    const std::uint32_t short_palette = hold_palette_words({0});
    const Status no_colour = draw_glyph(0, table, 0, 0, 1, short_palette + 1020, owner);
    ASSERT_FALSE(no_colour.ok());
    EXPECT_EQ(no_colour.error().text, "a colour past a palette's allocation");
    EXPECT_EQ(owner.surface.scratch, (Scratch{9, 9, 9, 9}));

    owner.surface.lock.pixels_handle = 0;
    const Status nothing = draw_glyph(0, table, 0, 0, 1, palette, owner);
    ASSERT_FALSE(nothing.ok());
    EXPECT_EQ(nothing.error().code, draw2d::nothing_to_draw_on);
}

TEST_F(GlyphDraw, PictureBufferTargetIsWrittenAndNeverNoted) {
    switches(true);
    picture_buffer_surface(8, 4);
    ASSERT_TRUE(draw_glyph(1, table, 1, 1, 0, 0, owner).ok());
    const Bytes& buffer = *owner.buffers[0].bytes;
    EXPECT_EQ(buffer[(1 * 8 + 1) * 4], 0xEF);
    EXPECT_EQ(buffer[(1 * 8 + 1) * 4 + 2], 0xAB);
    EXPECT_EQ(screen_word(1, 1), 0x11111111u);
    EXPECT_TRUE(draw2d::take_frame_list().commands.empty());
}

TEST_F(GlyphDraw, RefusedPixelWriteEndsTheProgramWithTheSurfacesText) {
    // A clip larger than the pixels lets the blit write past them.
    owner.surface.clip.bottom = 9;
    test::ProgramLog log;
    EXPECT_EXIT((void)draw_glyph(0, table, 0, 6, 1, palette, owner), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(log.last(), "standalone: ending: the surface refused: past the end of a field");
}

TEST_F(GlyphDraw, NotedCommandsCarryTheirWorkAndShareUnchangedPaletteCopies) {
    switches(true);
    owner.surface.scratch = {5, 6, 7, 8};
    ASSERT_TRUE(draw_glyph(0, table, 2, 1, 1, palette, owner).ok());
    ASSERT_TRUE(draw_glyph(0, table, 0, 0, 1, palette, owner).ok());
    set_palette_word(palette, 1, 0x00123456);
    ASSERT_TRUE(draw_glyph(0, table, 4, 2, 1, palette, owner).ok());
    ASSERT_TRUE(draw_glyph(1, table, 7, 3, 0, 0, owner).ok());

    draw2d::FrameList list = draw2d::take_frame_list();
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(draw2d::record_tag(list.commands[0]), 1u);
    EXPECT_EQ(draw2d::record_tag(list.commands[3]), 0u);
    const auto& first = std::get<draw2d::GlyphCommand>(list.commands[0]);
    EXPECT_EQ(first.work_before, (Scratch{5, 6, 7, 8}));
    EXPECT_EQ(first.work_after, (Scratch{0, 3, 0, 2}));
    EXPECT_EQ(first.palette_address, palette);
    EXPECT_EQ(first.table_address, table);
    EXPECT_EQ(first.right_edge, 7);
    EXPECT_EQ(first.format, (draw2d::DrawFormat{32, 4, 32}));
    EXPECT_EQ(std::get<draw2d::GlyphCommand>(list.commands[1]).palette_copy, 0u);
    EXPECT_EQ(std::get<draw2d::GlyphCommand>(list.commands[2]).palette_copy, 1u);
    ASSERT_EQ(list.palette_copies.size(), 2u);
    EXPECT_EQ(list.palette_copies[0].size(), 1024u);
    EXPECT_EQ(list.palette_copies[1][4], 0x56);
    EXPECT_FALSE(list.missed);

    // The canvas copy holds exactly the written pixels over 0xAA bytes.
    EXPECT_GT(canvas_bytes_written(list.canvas), 0u);
    EXPECT_EQ(list.canvas[(1 * 8 + 4) * 4], draw2d::canvas_background);  // the glyph's gap

    // Taking leaves the list empty, the next frame starts a fresh copy.
    EXPECT_TRUE(draw2d::take_frame_list().canvas.empty());
}

}  // namespace
}  // namespace zelk::gfx::test_support
