/*
 * Pins the starting values of the typeface slots and the byte layout of one record. The slot test
 * checks line steps and alignments at chosen slots, then the fields that follow one rule across
 * the whole table. The layout test writes a face with typeface_to_bytes, looks at single bytes and
 * reads the record back with a local reader, so a field moved in the writer alone shows up.
 */
#include <gtest/gtest.h>

#include "draw_calls/frame_record/typefaces.hpp"

namespace zelk::gfx {
namespace {

// The record read back from its bytes, field by field at the offsets the game keeps (a
// little-endian word at each).
std::uint32_t typeface_word(const std::uint8_t* at) {
    // Each byte is widened to 32 unsigned bits before the shift; as a plain int, a top byte of
    // 0x80 or more would not fit once shifted by 24.
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{at[i]} << (8 * i);
    return v;
}

// Four single-byte fields fill offsets 0 to 3 and seven words follow from 4 to 31. The casts
// restore the sign: FE FF FF FF comes back as -2.
Typeface typeface_from_bytes(const std::array<std::uint8_t, typeface_bytes>& b) {
    Typeface face;
    face.first_char = b[0];
    face.last_char = b[1];
    face.alignment = b[2];
    face.flags = b[3];
    face.spacing = static_cast<std::int32_t>(typeface_word(&b[4]));
    face.line_step = static_cast<std::int32_t>(typeface_word(&b[8]));
    face.top_offset = static_cast<std::int32_t>(typeface_word(&b[12]));
    face.wide_spacing = static_cast<std::int32_t>(typeface_word(&b[16]));
    face.palette = typeface_word(&b[20]);
    face.glyph_table = typeface_word(&b[24]);
    face.box_width = typeface_word(&b[28]);
    return face;
}

TEST(TypefaceTable, InitialSlotsFollowTheirGroups) {
    const TypefaceTable table = initial_typefaces();
    struct Case {
        std::size_t slot;
        std::int32_t line_step;
        std::uint8_t alignment;
    };
    const Case cases[] = {
        {0, 10, 4},  {1, 10, 3},  {2, 10, 0},  {3, 10, 2},  {4, 21, 4},  {5, 21, 3},  {6, 21, 0},
        {7, 21, 2},  {17, 21, 3}, {18, 21, 0}, {19, 21, 2}, {20, 23, 4}, {21, 23, 3}, {35, 23, 2},
        {36, 27, 4}, {37, 27, 3}, {41, 27, 0}, {54, 27, 2}, {55, 27, 0}, {56, 27, 2}, {57, 13, 3},
        {58, 13, 0}, {59, 13, 2}, {60, 21, 3}, {61, 21, 0}, {62, 21, 2}, {63, 27, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table[c.slot].line_step, c.line_step) << c.slot;
        EXPECT_EQ(table[c.slot].alignment, c.alignment) << c.slot;
    }
    for (std::size_t slot = 0; slot < table.size(); ++slot) {
        const Typeface& face = table[slot];
        // Slot 56 is the one slot that starts with a palette.
        EXPECT_EQ(face.palette, slot == 56 ? 0x4800u : 0u) << slot;
        EXPECT_EQ(face.first_char, 32);
        EXPECT_EQ(face.last_char, 255);
        EXPECT_EQ(face.flags, typeface_kerning);
        EXPECT_EQ(face.spacing, 1);
        EXPECT_EQ(face.wide_spacing, 6);
        // The OR is zero only when all three fields are zero.
        EXPECT_EQ(face.glyph_table | face.box_width | static_cast<std::uint32_t>(face.top_offset), 0u);
    }
}

TEST(TypefaceTable, TheByteFormKeepsTheRecordsOffsets) {
    Typeface face;
    face.alignment = 3;
    // As a word this is 0xFFFFFFFE, so byte 4 is 0xFE and byte 7 is 0xFF.
    face.spacing = -2;
    face.line_step = 0x01020304;
    face.palette = 0x4800;
    face.box_width = 0xA0B0C0D0;
    const auto bytes = typeface_to_bytes(face);
    EXPECT_EQ(bytes[0], 32);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[3], 4);
    EXPECT_EQ(bytes[4], 0xFE);
    EXPECT_EQ(bytes[7], 0xFF);
    EXPECT_EQ(bytes[8], 0x04);
    EXPECT_EQ(bytes[16], 6);
    EXPECT_EQ(bytes[21], 0x48);
    EXPECT_EQ(bytes[31], 0xA0);
    // The round trip also covers fields that no byte check above reads, such as last_char and
    // top_offset.
    EXPECT_EQ(typeface_from_bytes(bytes), face);
}

}  // namespace
}  // namespace zelk::gfx
