/*
 * Draws and measures short texts through a sink that records glyph requests, so the cases compare
 * x positions instead of pixels. Two-byte texts, a fixed-pitch buffer and a width measurement each
 * run on the synthetic font of a fresh scene. Both drawing calls refuse with the same error,
 * read_past_text, and glyphs requested before the refusal stay in the sink. A measuring draw
 * leaves its results in the face it is given, while text_width_of must leave the face unchanged.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "gfx/typefaces/typefaces_fixed_pitch.hpp"
#include "gfx/typefaces/typefaces_two_byte.hpp"
#include "recording_sink.hpp"
#include "text_fixture.hpp"

namespace zelk::gfx {
namespace {

TEST(TwoByteText, OnlyItsTwoBytesAreReadAndPenCodesAreRefused) {
    // The test font: ' '..'Z' single-byte glyphs ('A' is 3 wide, spacing 1), two-byte glyph 61
    // from the code pair 16, 4 ((0 x 256 + 4) / 2 + 59).
    enum Outcome { Done, Stopped, Refused };
    // The expected positions follow from a pen at 10 and an 'A' 3 wide: right-aligned gives 10 +
    // 20 - 3 = 27, centred gives 10 + (20 - 3) / 2 = 18 in whole pixels, and a second 'A' lands at
    // 10 + 3 + 1 = 14.
    struct Case {
        const char* what;
        TwoByteText text;
        std::uint8_t alignment;
        std::uint8_t flags;
        Outcome outcome;
        std::vector<std::int32_t> drawn_x;  // of the glyphs drawn, in order
    } cases[] = {
        {"a glyph and its end", {'A', 0}, align_left, 0, Done, {10}},
        {"a code above the last is passed over", {'~', 0}, align_left, 0, Done, {}},
        {"a small code moves the pen left", {3, 0}, align_left, 0, Done, {}},
        {"right-aligned in a box of 20", {'A', 0}, align_right, 0, Done, {27}},
        {"centred in a box of 20", {'A', 0}, align_centre, 0, Done, {18}},
        {"measuring draws nothing", {'A', 0}, align_measure, 0, Done, {}},
        {"a tight face's first glyph has nothing to close up on", {'I', 0}, align_left, typeface_kerning, Done, {10}},
        {"wider than the box with the stop flag", {'A', 0}, align_left_measured, typeface_stop_when_wider, Stopped, {}},
        {"14 first", {14, 0}, align_left, 0, Refused, {}},
        {"15 first", {15, 'A'}, align_left, 0, Refused, {}},
        {"15 after a glyph keeps the glyph", {'A', 15}, align_left, 0, Refused, {10}},
        {"15 after a glyph, measured first", {'A', 15}, align_left_measured, 0, Refused, {}},
        {"no end within the two bytes", {'A', 'A'}, align_left, 0, Refused, {10, 14}},
        {"a two-byte glyph takes both bytes", {16, 4}, align_left, 0, Refused, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TextScene scene;
        test::RecordingSink sink(scene.owner->glyph_store);
        Typeface face = scene.slot(2);
        face.alignment = c.alignment;
        face.flags = c.flags;
        // A box of 2 is narrower than the 3-pixel 'A', which makes the stop flag act; the other
        // rows need 20 for their alignment sums.
        face.box_width = c.flags == typeface_stop_when_wider ? 2 : 20;
        const auto drawn = draw_two_byte_text(face, c.text, 10, 5, sink);
        if (c.outcome == Refused) {
            ASSERT_FALSE(drawn.ok());
            EXPECT_EQ(drawn.error().text, read_past_text);
        } else {
            ASSERT_TRUE(drawn.ok()) << drawn.error().text;
            EXPECT_EQ(*drawn, c.outcome == Stopped);
        }
        std::vector<std::int32_t> xs;
        for (const GlyphRequest& glyph : sink.glyphs) xs.push_back(glyph.x);
        // Compared for refused rows too: plain left alignment has already drawn the 'A' when it
        // meets 15, but the measured alignment meets 15 before drawing starts.
        EXPECT_EQ(xs, c.drawn_x);
        if (c.alignment == align_measure) {
            EXPECT_EQ(face.palette, 1u);  // one line counted
            EXPECT_EQ(face.box_width, 20u);
        }
    }
}

TEST(TwoByteText, TheFixedPitchPrinterRefusesAPenCodeAmongItsCharacters) {
    test::TextScene scene;
    PlainBuffer<256> buffer;
    // The literal is split after the escape because a hex escape takes in every hex digit that
    // follows, and C, A and B are hex digits. The count of 8 is the code and seven letters.
    ASSERT_TRUE(buffer.write_at(0, std::string("AB\x0E" "CABCA", 8), "test").ok());
    test::RecordingSink sink(scene.owner->glyph_store);
    const Status drawn = draw_fixed_pitch_text(2, buffer, 200, 7, sink);
    ASSERT_FALSE(drawn.ok());
    EXPECT_EQ(drawn.error().text, read_past_text);
    EXPECT_EQ(sink.glyphs.size(), 2u);  // the characters before it stay drawn
}

TEST(TextWidthOf, TheWidestLineInAFaceLeavesTheFaceAsItWas) {
    test::TextScene scene;
    test::RecordingSink sink(scene.owner->glyph_store);
    Typeface face = scene.slot(2);
    face.box_width = 50;  // an earlier measure's widest line does not count
    const Typeface before = face;
    // Spacing falls between glyphs and not after the last, so the line ABA is 3 + 1 + 3 + 1 + 3 =
    // 11 and a single 'A' is 3.
    struct Case {
        std::string text;
        std::uint32_t width;
    } cases[] = {{"AB\nA", 7}, {"A", 3}, {"", 0}, {"A\nABA", 11}};
    for (const Case& c : cases) {
        const auto width = text_width_of(face, text_bytes(c.text), sink);
        ASSERT_TRUE(width.ok()) << c.text;
        EXPECT_EQ(*width, c.width) << c.text;
    }
    EXPECT_EQ(face, before);
    EXPECT_TRUE(sink.glyphs.empty());
    face.glyph_table = 0x4C3F;  // no font there
    EXPECT_FALSE(text_width_of(face, text_bytes("A"), sink).ok());
}

}  // namespace
}  // namespace zelk::gfx
