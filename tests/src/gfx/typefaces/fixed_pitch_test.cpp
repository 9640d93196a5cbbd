/*
 * Draws eight-character texts in which each character is laid out as a text of its own at a fixed
 * column, so glyph widths do not shift the later ones. The tests read the recorded glyph
 * positions, the scratch bytes in the buffer and the typeface slots afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "gfx/typefaces/typefaces_fixed_pitch.hpp"
#include "recording_sink.hpp"
#include "text_fixture.hpp"

namespace zelk::gfx {
namespace {

TEST(FixedPitch, ATimesCharactersStandInTheirColumns) {
    test::TextScene scene;
    PlainBuffer<256> buffer;
    ASSERT_TRUE(buffer.write_at(0, "AB:CA.BC", "test").ok());
    test::RecordingSink sink(scene.owner->glyph_store);
    ASSERT_TRUE(draw_fixed_pitch_text(2, buffer, 200, 7, sink).ok());
    ASSERT_EQ(sink.glyphs.size(), 8u);
    // The first column is x - 100 and the steps are 13, 10, 10, 13, 10, 10, 13, wider after the
    // first, fourth and seventh characters.
    const std::int32_t columns[] = {100, 113, 123, 133, 146, 156, 166, 179};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(sink.glyphs[i].x, columns[i]);
        EXPECT_EQ(sink.glyphs[i].y, 7);
    }
    EXPECT_EQ(buffer.read()->data()[64], 'C');  // the last character's scratch
    EXPECT_EQ(buffer.read()->data()[65], 0);
}

TEST(FixedPitch, AlignmentAppliesWithinEachColumnAndMeasuringIsKept) {
    test::TextScene scene;
    PlainBuffer<256> buffer;
    ASSERT_TRUE(buffer.write_at(0, "ABCABCAB", "test").ok());
    test::RecordingSink sink(scene.owner->glyph_store);
    // Slot 3 is right-aligned with box width 0: each 3-wide character ends at its column.
    ASSERT_TRUE(draw_fixed_pitch_text(3, buffer, 0, 0, sink).ok());
    // The first column is 0 - 100, less the 3 of the glyph: -103. The last is -100 + 79 - 3 = -24.
    EXPECT_EQ(sink.glyphs[0].x, -103);
    EXPECT_EQ(sink.glyphs[7].x, -24);
    EXPECT_EQ(scene.slot(3).palette, 0u);

    // A measuring slot counts eight lines into its copy, which goes back only to a keeping sink.
    test::RecordingSink keeps_not(scene.owner->glyph_store, false);
    ASSERT_TRUE(draw_fixed_pitch_text(0, buffer, 0, 0, keeps_not).ok());
    EXPECT_EQ(scene.slot(0).palette, 0u);
    ASSERT_TRUE(draw_fixed_pitch_text(0, buffer, 0, 0, sink).ok());
    // The count is 8 and not 16, which shows that the lines of the earlier call were dropped with
    // its copy.
    EXPECT_EQ(scene.slot(0).palette, 8u);
}

TEST(FixedPitch, ADrawingErrorEndsTheText) {
    test::TextScene scene;
    PlainBuffer<256> buffer;
    ASSERT_TRUE(buffer.write_at(0, "AAAAAAAA", "test").ok());
    test::RecordingSink sink(scene.owner->glyph_store);
    // Three glyphs pass and the fourth is refused; the characters after it are not tried.
    sink.refuse_at = 3;
    const auto drawn = draw_fixed_pitch_text(2, buffer, 0, 0, sink);
    ASSERT_FALSE(drawn.ok());
    EXPECT_EQ(drawn.error().text, "the row is full");
    EXPECT_EQ(sink.glyphs.size(), 3u);
}

}  // namespace
}  // namespace zelk::gfx
