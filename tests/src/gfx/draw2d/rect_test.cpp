// Clipping shapes into runs, the colours by depth, and the drawing of rectangles, outlines and
// lines with their scratch, notes and fatal refusals.
#include "gfx/draw2d/rect.hpp"

#include "draw_fixture.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::gfx::test_support {
namespace {

const SurfaceFormat format32{32, 4, 64};  // 16 pixels a row
// The edges run left, right, top, bottom and lie inside the clip: a 4 by 4 rect at 14, 8 keeps
// columns 14 and 15 and rows 8 and 9.
const ClipRect clip{0, 15, 0, 9};

// Clipping goes across first, then down: left cut, width, top cut, rows. It stops as soon as an
// axis leaves nothing, so the values after that point stay unset. Each run is a byte offset and a
// length in pixels, so column 14 of row 8 starts at 8 x 64 + 14 x 4.
TEST(RectRuns, ClipEachAxisAndSetOnlyWhatWasWorkedOut) {
    struct Case {
        Rect rect;
        ClipRect clip;
        // Unset and 0 differ: 0 means the value was worked out and nothing was cut, unset means
        // clipping ended before it.
        std::optional<std::uint32_t> left, width, top, rows;
        std::vector<ByteRun> runs;
    };
    const std::vector<Case> cases = {
        {{-5, 0, 10, 1}, clip, 5, 5, 0, 1, {{0, 5}}},  // cut at the left: runs start at column 0
        {{14, 8, 4, 4}, clip, 0, 2, 0, 2, {{8 * 64 + 56, 2}, {9 * 64 + 56, 2}}},
        {{2, 1, 3, 2}, {3, 3, 2, 2}, 1, 1, 1, 1, {{2 * 64 + 12, 1}}},
        {{20, 0, 4, 4}, clip, 0, {}, {}, {}, {}},  // nothing across: the left cut only
        {{-9, 0, 4, 4}, clip, 9, {}, {}, {}, {}},
        {{0, 10, 4, 4}, clip, 0, 4, 0, {}, {}},  // nothing down: no row count
        {{0, 0, 0, 4}, clip, 0, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const ClipRuns got = rect_row_runs(c.rect, c.clip, format32).value();
        EXPECT_EQ(got.left_cut, c.left) << c.rect.x << "," << c.rect.y;
        EXPECT_EQ(got.visible_width, c.width) << c.rect.x << "," << c.rect.y;
        EXPECT_EQ(got.top_cut, c.top) << c.rect.x << "," << c.rect.y;
        EXPECT_EQ(got.visible_rows, c.rows) << c.rect.x << "," << c.rect.y;
        EXPECT_EQ(got.runs, c.runs) << c.rect.x << "," << c.rect.y;
    }
    // The rect lies wholly inside the clip, so the depth alone causes the refusal.
    EXPECT_EQ(rect_row_runs({0, 0, 1, 1}, clip, {24, 3, 48}).error().text, std::string(unknown_depth));
}

TEST(RectRuns, LinesColumnsBoxesAndOffsets) {
    // A line 3 pixels left of a clip whose left is 128.
    const ClipRuns line = hline_runs(125, 2, 10, {128, 300, 0, 9}, {32, 4, 2048});
    EXPECT_EQ(line.left_cut, 3u);
    EXPECT_EQ(line.visible_width, 7u);
    // The run starts at the clip's left column, not at 125: 3 of the 10 pixels are cut and 7
    // remain from column 128.
    EXPECT_EQ(line.runs, (std::vector<ByteRun>{{2 * 2048 + 128 * 4, 7}}));
    EXPECT_EQ(line.pixel_offsets.size(), 7u);
    // The row just below the clip: nothing set at all.
    const ClipRuns below = hline_runs(0, 10, 4, clip, format32);
    // A line tests its row before it cuts across, so even the left cut is unset here, where a rect
    // at y 10 still gets its left cut and width.
    EXPECT_FALSE(below.left_cut || below.visible_width || below.top_cut || below.visible_rows);

    const ClipRuns column = vline_runs(3, -2, 5, clip, {16, 2, 32});
    EXPECT_EQ(column.top_cut, 2u);
    EXPECT_EQ(column.visible_rows, 3u);
    // Rows 0 to 2 remain of -2 to 2. Column 3 at 2 bytes a pixel is offset 6, and each row adds
    // the pitch of 32.
    EXPECT_EQ(column.pixel_offsets, (std::vector<std::uint32_t>{6, 38, 70}));
    // Column 16 is one past the right edge, and a column tests that before it cuts down.
    EXPECT_FALSE(vline_runs(16, 0, 5, clip, format32).top_cut);

    // A box 2 high has side lines of length 0.
    const auto sides = box_runs({1, 1, 3, 2}, 0, 0, clip, format32);
    // The order is top, bottom, then the two sides. The sides cover only the rows between top and
    // bottom, so no corner is written twice: height 2 leaves 2 - 2 = 0 rows.
    EXPECT_EQ(sides[0].runs, (std::vector<ByteRun>{{64 + 4, 3}}));
    EXPECT_EQ(sides[1].runs, (std::vector<ByteRun>{{128 + 4, 3}}));
    EXPECT_TRUE(sides[2].pixel_offsets.empty());
    EXPECT_TRUE(sides[3].pixel_offsets.empty());

    const std::vector<ByteRun> runs{{10, 3}, {40, 0}, {50, 1}};
    // A run's length counts pixels while its start counts bytes, so 3 pixels at 16 bits step by 2
    // from 10. The run of length 0 adds no offset.
    EXPECT_EQ(pixel_offsets(runs, 16), (std::vector<std::uint32_t>{10, 12, 14, 50}));
    EXPECT_EQ(pixel_offsets(runs, 8), (std::vector<std::uint32_t>{10, 11, 12, 50}));
}

class RectDraw : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        screen(8, 4, 32, 0);
    }
    // This must be declared before the table below: members are initialised in declaration order,
    // and the table's span points into this vector.
    const std::vector<std::uint32_t> words{0, 0xFF112233, 0x00ABCDEF};
    PaletteRef table{std::span<const std::uint32_t>(words), 0};
};

TEST_F(RectDraw, ColourBytesFollowTheDepth) {
    // The bytes come out lowest first. At 16 bits the low two bytes of the word are taken as they
    // stand, with no conversion of the channels, and at 8 bits the index itself is the colour,
    // even past the end of the table.
    EXPECT_EQ(palette_colour_bytes(owner.glyph_store, 32, 1, table), (Bytes{0x33, 0x22, 0x11, 0xFF}));
    EXPECT_EQ(palette_colour_bytes(owner.glyph_store, 16, 2, table), (Bytes{0xEF, 0xCD}));
    EXPECT_EQ(palette_colour_bytes(owner.glyph_store, 8, 200, table), (Bytes{200}));  // never read
    const std::uint32_t held = hold_palette_words({0, 0x01020304});
    // With no words given, the entry is read from the glyph store through the held handle.
    EXPECT_EQ(palette_entry({std::nullopt, held}, owner.glyph_store, 1), 0x01020304u);
}

TEST_F(RectDraw, FillWritesClippedPixelsAndSetsTheScratch) {
    // The nines are markers that tell a field the fill left alone from one it set to 0.
    owner.surface.scratch = {9, 9, 9, 9};
    ASSERT_TRUE(fill_rect({6, -1, 4, 3}, 1, table, owner).ok());
    for (std::size_t y = 0; y < 4; ++y) {
        for (std::size_t x = 0; x < 8; ++x) {
            EXPECT_EQ(screen_word(x, y), (x >= 6 && y < 2) ? 0xFF112233u : 0u) << x << "," << y;
        }
    }
    // The fields are left cut, width, top cut, rows: columns 6 and 7 remain of 6 to 9, and row -1
    // is cut, leaving rows 0 and 1.
    EXPECT_EQ(owner.surface.scratch, (Scratch{0, 2, 1, 2}));

    // Wholly outside: only the fields its clipping set change.
    owner.surface.scratch = {9, 9, 9, 9};
    ASSERT_TRUE(fill_rect({0, 7, 4, 3}, 1, table, owner).ok());
    EXPECT_EQ(owner.surface.scratch, (Scratch{0, 4, 0, 9}));

    owner.surface.lock.bits = 24;
    // An unknown depth comes back as an error the caller can handle, unlike the refusals that end
    // the program in the last test.
    EXPECT_EQ(fill_rect({0, 0, 1, 1}, 1, table, owner).error().text, std::string(unknown_depth));
}

TEST_F(RectDraw, SixteenBitSurfaceTakesTheLowBytesAndEightBitTheIndex) {
    screen(4, 2, 16, 0);
    ASSERT_TRUE(fill_rect({1, 0, 2, 1}, 2, table, owner).ok());
    EXPECT_EQ(screen_word(0, 0), 0u);
    EXPECT_EQ(screen_word(1, 0), 0xCDEFu);
    EXPECT_EQ(screen_word(2, 0), 0xCDEFu);
    screen(4, 2, 8, 0);
    draw_hline(1, 1, 2, 77, table, owner);
    // Row 1 starts at byte 4, so columns 1 and 2 are bytes 5 and 6. Index 77 lies far past the
    // three words, which does no harm at this depth.
    EXPECT_EQ(screen_bytes(), (Bytes{0, 0, 0, 0, 0, 77, 77, 0}));
}

TEST_F(RectDraw, OutlineAndLineAreNotedWithTheirShapes) {
    switches(true);
    draw_box({0, 0, 4, 3}, 1, table, owner);
    draw_hline(2, 9, 3, 2, table, owner);  // below the screen's clip: noted with no colour
    // The fill covers only the inside of the box, so the outline's colour must survive around it.
    ASSERT_TRUE(fill_rect({1, 1, 2, 1}, 2, table, owner).ok());
    for (std::size_t x = 0; x < 4; ++x) {
        EXPECT_EQ(screen_word(x, 0), 0xFF112233u);
        EXPECT_EQ(screen_word(x, 2), 0xFF112233u);
    }
    EXPECT_EQ(screen_word(0, 1), 0xFF112233u);
    EXPECT_EQ(screen_word(3, 1), 0xFF112233u);
    EXPECT_EQ(screen_word(1, 1), 0x00ABCDEFu);

    draw2d::FrameList list = draw2d::take_frame_list();
    ASSERT_EQ(list.commands.size(), 3u);
    const auto& box = std::get<draw2d::ShapeCommand>(list.commands[0]);
    EXPECT_EQ(box.shape, draw2d::Shape(draw2d::OutlineShape{0, 0, 0, 0, 4, 3}));
    EXPECT_EQ(box.colour, (Bytes{0x33, 0x22, 0x11, 0xFF}));
    const auto& line = std::get<draw2d::ShapeCommand>(list.commands[1]);
    EXPECT_EQ(line.shape, draw2d::Shape(draw2d::LineShape{2, 9, 3}));
    EXPECT_TRUE(line.colour.empty());
    const auto& fill = std::get<draw2d::ShapeCommand>(list.commands[2]);
    EXPECT_EQ(fill.shape, draw2d::Shape(draw2d::FillShape{1, 1, 2, 1}));
    EXPECT_EQ(fill.format, (draw2d::DrawFormat{32, 4, 32}));
    // In pixels: 4 for the top, 4 for the bottom, 1 for each side and 2 for the fill, at 4 bytes
    // each. The line below the clip adds nothing.
    EXPECT_EQ(canvas_bytes_written(list.canvas), (4 + 4 + 2 + 2) * 4u);  // the outline and the fill
}

TEST_F(RectDraw, PictureBufferIsWrittenAndNotNoted) {
    switches(true);
    picture_buffer_surface(4, 2);
    ASSERT_TRUE(fill_rect({1, 1, 2, 1}, 1, table, owner).ok());
    const Bytes& buffer = *owner.buffers[0].bytes;
    // The buffer is 4 pixels wide, so this is column 1 of row 1, the first filled pixel, and its
    // lowest byte is blue. Column 3 below is the first pixel past the fill.
    EXPECT_EQ(buffer[(4 + 1) * 4], 0x33);
    EXPECT_EQ(buffer[(4 + 3) * 4], 0x00);
    EXPECT_TRUE(draw2d::take_frame_list().commands.empty());
}

TEST_F(RectDraw, RefusalsGoDownTheFatalPath) {
    test::ProgramLog log;
    // The clip now admits row 5 while the screen has rows 0 to 3, so clipping lets the line
    // through and the write itself must be refused.
    owner.surface.clip.bottom = 5;  // past the pixels
    // The statement runs in a child process, so the test lives on; changes made to the owner out
    // here carry over to the later cases.
    EXPECT_EXIT(draw_hline(0, 5, 2, 1, table, owner), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(log.last(), "standalone: ending: gfx::rect refused: past the end of a field");

    // With the clip back on the last row the line is visible and the palette lookup is reached;
    // index 3 is one past the three words.
    owner.surface.clip.bottom = 3;
    EXPECT_EXIT(draw_hline(0, 0, 2, 3, table, owner), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(log.last(), "standalone: ending: a palette entry refused: a palette entry past the palette");

    owner.surface.lock.pixels_handle = 0;
    EXPECT_EXIT((void)fill_rect({0, 0, 2, 2}, 1, table, owner), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(log.last(), "standalone: ending: gfx::rect refused: no surface");
}

}  // namespace
}  // namespace zelk::gfx::test_support
