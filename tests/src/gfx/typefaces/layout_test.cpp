#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "gfx/typefaces/typefaces_layout.hpp"
#include "recording_sink.hpp"
#include "text_fixture.hpp"

namespace zelk::gfx {
namespace {

using test::RecordingSink;
using test::TextScene;

std::uint32_t glyph_of_char(char c) {
    return static_cast<std::uint32_t>(c - test::font_first);
}

struct Layout : ::testing::Test {
    TextScene scene;
    RecordingSink sink{scene.owner->glyph_store};
    Typeface face;  // left, no kerning, spacing 1
    Layout() {
        face = scene.slot(2);
        face.line_step = 10;
    }
    Result<TextEnd> run(std::string_view text, std::int32_t x = 100, std::int32_t y = 50) {
        const GlyphSource source = glyph_source(scene.owner->glyph_store, face.glyph_table).value();
        KerningProfile profile{};
        return lay_out_text(face, text_bytes(text), source, x, y, sink, profile);
    }
    std::vector<std::int32_t> xs() const {
        std::vector<std::int32_t> out;
        for (const auto& g : sink.glyphs) out.push_back(g.x);
        return out;
    }
};

// Pen moves of the control codes and skipped bytes: where the second 'A' lands after the first.
TEST_F(Layout, ControlCodesMoveThePen) {
    struct Case {
        std::string text;
        std::int32_t second_x, second_y;
    };
    const std::vector<Case> cases = {
        {std::string("AA\0", 3), 104, 50},
        {std::string("A\x03"
                     "A\0",
                     4),
         101, 50},  // 1-9 and 11-13 move left by their value
        {std::string("A\x0D"
                     "A\0",
                     4),
         91, 50},  // 13
        {std::string("A\x0E\xFE"
                     "A\0",
                     5),
         102, 50},  // 14 with -2
        {std::string("A\x0E\x05"
                     "A\0",
                     5),
         109, 50},
        {std::string("A\x0F\xFD"
                     "A\0",
                     5),
         104, 47},  // 15 moves down by a signed byte
        {std::string("A\x5F"
                     "A\0",
                     4),
         104, 50},  // above last_char: skipped, no advance
    };
    for (const Case& c : cases) {
        sink.glyphs.clear();
        ASSERT_TRUE(run(c.text).ok()) << c.text;
        ASSERT_EQ(sink.glyphs.size(), 2u);
        EXPECT_EQ(sink.glyphs[1].x, c.second_x) << c.text;
        EXPECT_EQ(sink.glyphs[1].y, c.second_y) << c.text;
    }
}

TEST_F(Layout, RequestsCarryTheFaceAndTheSinksClip) {
    face.palette = 0x4800;
    const auto end = run(std::string("A\x10\x05\0", 4));
    ASSERT_TRUE(end.ok());
    ASSERT_EQ(sink.glyphs.size(), 2u);
    EXPECT_EQ(sink.glyphs[0], (GlyphRequest{1, 0x4800, glyph_of_char('A'), 100, 50, scene.table, 99}));
    // Two-byte code 16 then 5: (last - first + 1) + 5 / 2.
    EXPECT_EQ(sink.glyphs[1].glyph, 59u + 2u);
    EXPECT_EQ(end->position, 4u);
    EXPECT_EQ(end->x, 100);
    EXPECT_FALSE(end->stopped);
}

TEST_F(Layout, EveryCutTextFailsWithTheReadText) {
    const std::vector<std::string> texts = {
        std::string("AB"),     // no 0
        std::string("A\x10"),  // a lead byte at the very end
        std::string("A\x0E"),  // 14 without its byte
        std::string("A\x0F"),  // 15 without its byte
        std::string(""),       // nothing at all
    };
    for (const auto& text : texts) {
        const auto end = run(text);
        ASSERT_FALSE(end.ok());
        EXPECT_EQ(end.error().text, read_past_text);
    }
    // A glyph past the glyph table.
    EXPECT_EQ(run(std::string("\x1F\xFF\0", 3)).error().text, read_past_text);
}

TEST_F(Layout, AlignmentsPlaceEachLineInTheBox) {
    // "AB" is 3 + 1 + 3 = 7 wide, "A" 3.
    struct Case {
        std::uint8_t alignment;
        std::uint32_t box;
        std::vector<std::int32_t> xs;
    };
    const std::vector<Case> cases = {
        {align_left, 20, {100, 104, 100}},
        {align_left_measured, 20, {100, 104, 100}},
        {align_right, 20, {113, 117, 117}},
        {align_right, 0, {93, 97, 97}},  // ends at x
        {align_centre, 20, {106, 110, 108}},
        {align_centre, 0, {96, 100, 98}},  // -7 >> 1 = -4, -3 >> 1 = -2
        {9, 0, {96, 100, 98}},             // any other value centres
    };
    for (const Case& c : cases) {
        sink.glyphs.clear();
        face.alignment = c.alignment;
        face.box_width = c.box;
        const auto end = run(std::string("AB\nA\0", 5));
        ASSERT_TRUE(end.ok());
        EXPECT_EQ(xs(), c.xs) << int(c.alignment);
        EXPECT_EQ(end->y, 60);
        EXPECT_EQ(end->x, 100);
    }
}

TEST_F(Layout, MeasureModeCountsLinesAndTheWidest) {
    face.alignment = align_measure;
    face.top_offset = 2;
    const auto end = run(std::string("AB\nABC\x0F\x20\nA\0", 12), 5, 0);
    ASSERT_TRUE(end.ok());
    EXPECT_TRUE(sink.glyphs.empty());
    EXPECT_EQ(face.palette, 3u);
    EXPECT_EQ(face.box_width, 11u);  // ABC; code 15 does not widen it
    EXPECT_EQ(end->y, 2 + 2 * 10);   // measure mode never applies code 15
    EXPECT_EQ(end->position, 11u);

    // The empty text is one line of width 0.
    face.palette = face.box_width = 0;
    ASSERT_TRUE(run(std::string("\0", 1)).ok());
    EXPECT_EQ(face.palette, 1u);
    EXPECT_EQ(face.box_width, 0u);

    // A line pulled left of its start is wide when widths compare unsigned.
    face.palette = face.box_width = 0;
    ASSERT_TRUE(run(std::string("\x0B\0", 2)).ok());
    EXPECT_EQ(face.box_width, static_cast<std::uint32_t>(-11));
}

TEST_F(Layout, TheOverflowStopKeepsAWideLineUndrawn) {
    face.flags = typeface_stop_when_wider;
    face.alignment = align_left_measured;
    face.box_width = 8;  // "AB" with the spacing after B fits exactly
    auto end = run(std::string("AB\nABC\0", 7));
    ASSERT_TRUE(end.ok());
    EXPECT_TRUE(end->stopped);
    EXPECT_EQ(end->position, 3u);  // the first byte of the line that did not fit
    EXPECT_EQ(end->y, 60);
    EXPECT_EQ(sink.glyphs.size(), 2u);

    // Alignment 0 never measures, so the same text draws in full.
    sink.glyphs.clear();
    face.alignment = align_left;
    end = run(std::string("AB\nABC\0", 7));
    ASSERT_TRUE(end.ok());
    EXPECT_FALSE(end->stopped);
    EXPECT_EQ(sink.glyphs.size(), 5u);
}

TEST_F(Layout, KerningPullsAGlyphBackByTheRightBlankOfTheLast) {
    // A glyph whose ink covers only the left two of its four columns.
    scene.add_font(test::font_table({{glyph_of_char('A'), {{"11"}, 0, 0, 4}}}));
    face = scene.slot(2);
    face.flags = typeface_kerning;
    ASSERT_TRUE(run(std::string("AA\nAA\0", 6)).ok());
    // The second glyph moves back by the first's 2 blank columns; each line starts afresh.
    EXPECT_EQ(xs(), (std::vector<std::int32_t>{100, 103, 100, 103}));
}

TEST_F(Layout, ASinkFailureEndsTheLayoutWithItsOwnText) {
    sink.refuse_at = 1;
    const auto end = run(std::string("ABC\0", 4));
    ASSERT_FALSE(end.ok());
    EXPECT_EQ(end.error().text, "the row is full");
    EXPECT_EQ(sink.glyphs.size(), 1u);  // what was drawn stays drawn
}

}  // namespace
}  // namespace zelk::gfx
