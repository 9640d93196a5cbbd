/*
 * Draws and measures text on small pictures whose pixels can be compared as strings, and on screen
 * words where palette colours show. TextScene supplies the owner, the typeface slots and the
 * target, and RecordingSink stands in for a drawing target to count how often the profile is lent
 * and returned. A slot's palette field has two uses: drawing takes colours through it, while a
 * measuring slot counts its lines there. Texts end at a 0 byte, so most are built with an explicit
 * length that includes it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "recording_sink.hpp"
#include "text_fixture.hpp"
#include "zelk/test/golden.hpp"

namespace zelk::gfx {
namespace {

using test::TextScene;

const std::filesystem::path golden_dir = ZELK_TEXT_GOLDEN_DIR;

TEST(DrawText, ALineOfTextMatchesItsGoldenPicture) {
    TextScene scene;
    scene.picture(31, 7);
    // The length 9 covers six visible characters, two more bytes and the closing 0, which a string
    // built from the bare literal would lose.
    const auto drawn = draw_text(2, text_bytes(std::string("ABC HI\x10\x05\0", 9)), 1, 1, *scene.owner);
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_EQ(*drawn, (DrawnText{1, 1, false}));
    const auto path = golden_dir / "text_line.txt";
    const auto actual = scene.picture_art();
    EXPECT_EQ(actual, test::golden(path, actual));
}

TEST(DrawText, GlyphsOutsideTheClipAreCut) {
    TextScene scene;
    scene.picture(6, 5);
    // The clip holds columns 0 to 3 and rows 1 to 4, both ends included. The first H starts at -1
    // and loses its left stroke; the second starts at -1 + 3 + 1 = 3 and keeps only its left one.
    scene.owner->surface.clip = {0, 3, 1, 4};
    ASSERT_TRUE(draw_text(2, text_bytes(std::string("HH\0", 3)), -1, 0, *scene.owner).ok());
    EXPECT_EQ(scene.picture_art(),
              (std::vector<std::string>{"......", ".4.4..", "44.4..", ".4.4..", ".4.4.."}));
}

TEST(DrawText, TheEmptyTextDrawsNothingAndEndsAtItsStart) {
    TextScene scene;
    scene.picture(8, 8);
    scene.slot(2).top_offset = 3;
    const auto drawn = draw_text(2, text_bytes(std::string("\0", 1)), 4, 2, *scene.owner);
    ASSERT_TRUE(drawn.ok());
    // The end row includes the slot's top offset: 2 + 3 = 5.
    EXPECT_EQ(*drawn, (DrawnText{4, 5, false}));
    EXPECT_EQ(scene.picture_art(), std::vector<std::string>(8, "........"));
}

TEST(DrawText, OnlyAMeasureModeSlotIsWrittenBack) {
    TextScene scene;
    scene.picture(40, 40);
    const std::string text("AB\nA\0", 5);
    for (const std::uint32_t slot : {1u, 2u, 3u}) {  // centred, left, right
        const Typeface before = scene.slot(slot);
        ASSERT_TRUE(draw_text(slot, text_bytes(text), 20, 0, *scene.owner).ok());
        EXPECT_EQ(scene.slot(slot), before) << slot;
    }
    // Slot 0 measures: drawing with it counts lines into its palette across calls.
    ASSERT_TRUE(print_text(0, text_bytes(text), 0, 0, *scene.owner).ok());
    ASSERT_TRUE(print_text(0, text_bytes(text), 0, 0, *scene.owner).ok());
    // Two lines per call and two calls give 4, since the count is not reset between them. The
    // widest line is AB: 3 + 1 + 3 = 7.
    EXPECT_EQ(scene.slot(0).palette, 4u);
    EXPECT_EQ(scene.slot(0).box_width, 7u);
}

TEST(DrawText, AViaSinkThatKeepsNoTypefacesLeavesTheSlot) {
    TextScene scene;
    test::RecordingSink keeps(scene.owner->glyph_store, true), keeps_not(scene.owner->glyph_store, false);
    const std::string text("A\0", 2);
    // This sink does not keep typefaces, so the measured line is lost and slot 0 still shows 0,
    // although the profile is lent and returned as usual.
    ASSERT_TRUE(print_text_via(false, 0, text_bytes(text), 0, 0, keeps_not).ok());
    EXPECT_EQ(scene.slot(0).palette, 0u);
    EXPECT_EQ(keeps_not.lent, 1);
    EXPECT_EQ(keeps_not.returned, 1);
    ASSERT_TRUE(print_text_via(false, 0, text_bytes(text), 0, 0, keeps).ok());
    EXPECT_EQ(scene.slot(0).palette, 1u);
    // The spare flag picks record 63 whatever the number.
    scene.slot(spare_typeface).alignment = align_measure;
    ASSERT_TRUE(print_text_via(true, 500, text_bytes(text), 0, 0, keeps).ok());
    EXPECT_EQ(scene.slot(spare_typeface).palette, 1u);
}

TEST(DrawText, FailuresLeaveTheSlotAndHandTheProfileBack) {
    TextScene scene;
    test::RecordingSink sink(scene.owner->glyph_store);
    sink.profile[5] = {7, 7};
    // There is no closing 0, so reading runs off the end after the profile was lent. It must be
    // returned on this path too, and the partly counted slot must not be written back.
    const auto cut = print_text_via(false, 0, text_bytes("AB"), 0, 0, sink);
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().text, read_past_text);
    EXPECT_EQ(scene.slot(0).palette, 0u);
    EXPECT_EQ(sink.returned, 1);

    // A glyph table that is not there: nothing drawn and the profile never lent.
    scene.slot(2).glyph_table = 0x4C3F;
    const auto missing = print_text_via(false, 2, text_bytes(std::string("A\0", 2)), 0, 0, sink);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().text, nothing_there);
    // Still 1 from the failure above: the glyph table is looked up before the profile is lent.
    EXPECT_EQ(sink.lent, 1);
}

TEST(DrawTextDeath, ASlotAbove62EndsTheProgram) {
    TextScene scene;
    // Slot 63 is the spare record, which print_text_via reaches by its flag. Passing the number to
    // draw_text ends the process, so the check runs in a child.
    EXPECT_EXIT((void)draw_text(63, text_bytes(std::string("A\0", 2)), 0, 0, *scene.owner),
                ::testing::ExitedWithCode(1), "");
}

TEST(MeasureText, LinesWidestAndHeightFromTheLineStep) {
    TextScene scene;
    // A copy, so changing the offset leaves slot 0 as it was.
    Typeface face = scene.slot(0);  // measuring, line step 10
    face.top_offset = 1;
    const auto measured = measure_text(face, text_bytes(std::string("AB\nABC\0", 7)), 3, *scene.owner);
    ASSERT_TRUE(measured.ok());
    // Two lines, the widest being ABC with 3 * 3 + 2 = 11. The 3 is the argument passed in, and
    // the height is two line steps plus the top offset, 21.
    EXPECT_EQ(*measured, (TextMeasure{2, 11, 3, 2 * 10 + 1, false}));

    // Without a 0 measuring fails, where text_width appends one.
    EXPECT_EQ(measure_text(face, text_bytes("AB"), 0, *scene.owner).error().text, read_past_text);
    EXPECT_EQ(text_width(text_bytes("AB"), *scene.owner), 7u);
    EXPECT_EQ(text_width(text_bytes("\x1F\xFF"), *scene.owner), 0u);  // failures are width 0
    EXPECT_EQ(scene.slot(41).alignment, align_left);                  // slot 41 itself unchanged
    // UTF-8 made Windows-1252: an unknown character is "?", which this font draws as a mark.
    EXPECT_EQ(str_width("A\xC4\x80", *scene.owner), 3 + 1 + 2);
}

TEST(MeasureText, SlotTextWidthStoresTheMeasuredCopy) {
    TextScene scene;
    // No closing 0 is needed here, and unlike text_width this call changes the slot: it receives
    // the line count and the widest line.
    EXPECT_EQ(slot_text_width(36, *scene.owner, text_bytes("ABC")), 11u);
    EXPECT_EQ(scene.slot(36).palette, 1u);
    EXPECT_EQ(scene.slot(36).box_width, 11u);
    const Typeface kept = scene.slot(36);
    // A failed measurement also gives width 0, so the return value alone does not tell it from an
    // empty text. The slot keeps its earlier result.
    EXPECT_EQ(slot_text_width(36, *scene.owner, text_bytes("\x1F")), 0u);
    EXPECT_EQ(scene.slot(36), kept);
}

}  // namespace
}  // namespace zelk::gfx

namespace zelk::gfx {
namespace {

TEST(DrawText, OnTheScreensPixelsGlyphsTakeTheirSlotsPaletteColours) {
    TextScene scene;
    scene.screen(12, 6);
    // A is drawn with entry 1 and B with entry 2, so the two glyphs show that each pixel value
    // picks its own palette colour.
    scene.slot(2).palette = scene.add_palette({0, 0x00FF0000, 0x0000FF00});
    const auto drawn = draw_text(2, text_bytes(std::string("AB\0", 3)), 1, 0, *scene.owner);
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_EQ(scene.screen_word(2, 0), 0x00FF0000u);  // A's top
    EXPECT_EQ(scene.screen_word(1, 0), 0u);
    // A starts at column 1 and is 3 wide, with a gap of 1, so B begins at column 5.
    EXPECT_EQ(scene.screen_word(5, 0), 0x0000FF00u);  // B's top-left
    EXPECT_EQ(scene.screen_word(7, 1), 0x0000FF00u);

    // Text always colours through the palette, so a slot without one has no colours to give.
    scene.slot(2).palette = 0;
    const auto uncoloured = draw_text(2, text_bytes(std::string("C\0", 2)), 0, 0, *scene.owner);
    ASSERT_FALSE(uncoloured.ok());
    EXPECT_EQ(uncoloured.error().text, "a colour past a palette's allocation");
}

}  // namespace
}  // namespace zelk::gfx
