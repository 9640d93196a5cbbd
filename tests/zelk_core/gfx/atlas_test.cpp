// Decoding glyph records into atlas cells, the shelves of the atlas and the palette slots.
#include "zelk/core/gfx/atlas.hpp"

#include <gtest/gtest.h>

#include "zelk/core/gfx/palette_slots.hpp"

namespace zelk::gfx {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put(Bytes& b, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A long-header glyph of w x h whose every row holds one pixel of `word` in column 0.
Bytes long_column(std::uint32_t marker, std::uint32_t w, std::uint32_t h, std::uint32_t word) {
    Bytes b;
    put(b, marker, 4);
    for (std::uint32_t v : {0u, 0u, w, h}) put(b, v, 2);
    for (std::uint32_t r = 0; r < h; ++r) {
        put(b, 1, 4), put(b, 0, 4), put(b, word, 4), put(b, 0, 4);
    }
    return b;
}

TEST(GlyphCells, PaletteAndDirectCellsWithTheirGaps) {
    // 3 x 1 at (2, 1): one gap, then indices 7 and 4.
    const auto palette = decode_glyph_cells(Bytes{2, 1, 3, 1, 2, 1, 7, 4, 0});
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->x_offset, 2);
    EXPECT_EQ(palette->cells, (Bytes{0, 0, 0, 0, 0, 0, 7, 255, 0, 0, 4, 255}));
    EXPECT_EQ(palette->highest_index, 7);
    EXPECT_FALSE(palette->direct);

    Bytes direct;
    put(direct, 0xFFFFFFFF, 4);
    for (std::uint32_t v : {0u, 0u, 2u, 1u}) put(direct, v, 2);
    put(direct, 2, 4), put(direct, 0, 4), put(direct, 0x11223344, 4), put(direct, gap_word, 4),
        put(direct, 0, 4);
    const auto cells = decode_glyph_cells(direct);
    ASSERT_TRUE(cells);
    EXPECT_TRUE(cells->direct);
    EXPECT_EQ(cells->cells, (Bytes{0x44, 0x33, 0x22, 255, 0, 0, 0, 0}));
}

TEST(GlyphCells, UnreadableSixteenBitAndOversizedRecordsFail) {
    EXPECT_FALSE(decode_glyph_cells(Bytes{0, 0, 2}));
    EXPECT_FALSE(decode_glyph_cells(Bytes{0, 0, 1, 1, 1, 0}));  // the run's pixel is missing
    EXPECT_FALSE(decode_glyph_cells(long_column(0xFFFFFFFE, 1, 1, 5)));
    EXPECT_TRUE(decode_glyph_cells(long_column(0xFFFFFFFF, 1024, 1024, 5)));
    EXPECT_FALSE(decode_glyph_cells(long_column(0xFFFFFFFF, 1025, 1, 5)));
    EXPECT_FALSE(decode_glyph_cells(long_column(0xFFFFFFFF, 1, 1025, 5)));
    const auto empty = decode_glyph_cells(long_column(0xFFFFFFFF, 4, 2, gap_word));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->any_opaque);
}

TEST(ShelfAtlas, ShelvesTakeGlyphsUpToTwiceAsLowAndFillToTheEdge) {
    ShelfAtlas atlas;
    EXPECT_EQ(atlas.place(100, 10), (AtlasPlace{0, 0}));
    EXPECT_EQ(atlas.place(50, 5), (AtlasPlace{100, 0}));
    EXPECT_EQ(atlas.place(10, 4), (AtlasPlace{0, 10}));   // too low for the first shelf
    EXPECT_EQ(atlas.place(10, 11), (AtlasPlace{0, 14}));  // too high for either
    EXPECT_EQ(atlas.place(1898, 10), (AtlasPlace{150, 0}));
    EXPECT_EQ(atlas.place(1, 10), (AtlasPlace{10, 14}));  // the first is full: the 11 shelf takes it
    EXPECT_EQ(atlas.strip_height(), 25u);
    EXPECT_EQ(atlas.place(2048, 2023), (AtlasPlace{0, 25}));
    EXPECT_FALSE(atlas.place(1, 1));
    EXPECT_EQ(atlas.shelves().size(), 4u);
}

TEST(PaletteSlots, SameBytesKeepTheirSlotNewOnesTakeTheNextFree) {
    PaletteSlots slots;
    const Bytes a(1024, 1), b(1024, 2);
    const SlotAnswer first = slots.slot_for(0x400, a);
    ASSERT_EQ(first.outcome, SlotOutcome::Found);
    EXPECT_EQ(first.record->slot, 0u);
    slots.new_frame();
    EXPECT_EQ(slots.slot_for(0x400, a).record, first.record);  // a later frame, the same bytes
    const SlotAnswer changed = slots.slot_for(0x400, b);
    EXPECT_EQ(changed.record->slot, 1u);
    EXPECT_TRUE(slots.used_this_frame()[0] && slots.used_this_frame()[1]);

    Bytes gap(8, 0);
    gap[4] = 0xFF, gap[5] = 0x00, gap[6] = 0xFF, gap[7] = 0xA5;
    EXPECT_EQ(slots.slot_for(0x800, gap).outcome, SlotOutcome::Unusable);

    for (std::uint32_t i = 2; i < palette_slot_count; ++i) {
        const SlotAnswer s = slots.slot_for(0x1000 + i, Bytes(4, static_cast<std::uint8_t>(i)));
        ASSERT_EQ(s.outcome, SlotOutcome::Found);
        EXPECT_EQ(s.record->column, (i % 8) * 256);
        EXPECT_EQ(s.record->row, i / 8);
    }
    EXPECT_EQ(slots.slot_for(0x900, Bytes(8, 0xEE)).outcome, SlotOutcome::Full);
    slots.new_frame();
    const SlotAnswer reused = slots.slot_for(0x900, Bytes(8, 0xEE));
    EXPECT_EQ(reused.record->slot, 0u);  // the cursor wrapped to the first slot not used this frame
    EXPECT_EQ(slots.slot_for(0x400, a).record->slot, 1u);  // its bytes' slot was given away
}

}  // namespace
}  // namespace zelk::gfx
