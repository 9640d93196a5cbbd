#include <gtest/gtest.h>

#include <cstring>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "draw_calls/frame_record/glyph_store.hpp"
#include "zelk/core/gfx/blit.hpp"

namespace zelk::gfx {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string refusal(const Status& status) {
    return status.ok() ? "" : status.error().text;
}
template <class T>
std::string refusal(const Result<T>& result) {
    return result.ok() ? "" : result.error().text;
}

TEST(GlyphStore, PaletteWindowsAndSlot17Bounds) {
    GlyphStore store;
    // Slot 17 is made, zeroed, on first look-up; it holds exactly 1,024 bytes.
    EXPECT_EQ(read_glyph_source(store, 0x4400, 0, 4).value(), Bytes(4, 0));
    EXPECT_TRUE(write_glyph_source(store, 0x4400, 0, Bytes(1024, 7)).ok());
    EXPECT_EQ(refusal(write_glyph_source(store, 0x4400, 0, Bytes(1025, 7))), "a write past a palette");
    // The blended palette takes whole words only.
    EXPECT_EQ(refusal(write_glyph_source(store, 0x4002, 0, Bytes(4, 1))),
              "a write into a cell palette off its entries");
    ASSERT_TRUE(write_glyph_source(store, 0x4004, 0, Bytes{1, 2, 3, 4}).ok());
    EXPECT_EQ(store.blended_palette[1], 0x04030201u);
    // An offset that wraps the window's start round is past it, not before word 0.
    const auto kept = store.blended_palette;
    EXPECT_EQ(refusal(write_glyph_source(store, 0x4004, ~std::uint64_t{0} - 7, Bytes(4, 1))),
              "a write past a palette");
    EXPECT_EQ(refusal(write_glyph_source(store, 0x4800, 1020, Bytes(8, 1))), "a write past a palette");
    EXPECT_TRUE(write_glyph_source(store, 0x4BFC, 0, Bytes(4, 1)).ok());
    EXPECT_EQ(store.palette_sheet[255], 0x01010101u);
    EXPECT_EQ(store.blended_palette, kept);
    EXPECT_EQ(refusal(read_glyph_source(store, 0x4800, 1021, 4)), "a read past the palette sheet");
    // The jade font's last byte is 0xB418; one past is outside every window.
    store.jade.record[20] = 0x5A;
    EXPECT_EQ(read_glyph_source(store, 0xB418, 0, 1).value(), Bytes{0x5A});
    EXPECT_EQ(refusal(read_glyph_source(store, 0xB419, 0, 1)), std::string(nothing_there));
    EXPECT_EQ(refusal(write_glyph_source(store, 0xA000, 0, Bytes{1})), "a write into the jade font");
    EXPECT_EQ(refusal(read_glyph_source(store, 0x0400, 0, 1)), std::string(nothing_there));
}

TEST(GlyphStore, TheJadeFontReadsAcrossItsThreeParts) {
    GlyphStore store;
    for (std::size_t i = 0; i < jade_font_bytes; ++i) store.jade.font[i] = static_cast<std::uint8_t>(i * 7);
    store.jade.word = 0x44332211u;
    store.jade.record[0] = 0xA1;
    store.jade.record[1] = 0xA2;
    // The last two font bytes, the word least significant first, the record's first two bytes.
    EXPECT_EQ(read_glyph_source(store, 0xA000, 5118, 8).value(),
              (Bytes{static_cast<std::uint8_t>(5118 * 7), static_cast<std::uint8_t>(5119 * 7), 0x11, 0x22,
                     0x33, 0x44, 0xA1, 0xA2}));
    EXPECT_EQ(read_glyph_source(store, 0xB400, 0, 4).value(), (Bytes{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(refusal(read_glyph_source(store, 0xA000, 5140, 6)), "a read past the jade font");
}

TEST(GlyphStore, TablesGrowPalettesDoNotAndFreedIndicesAreReused) {
    GlyphStore store;
    ListFields list{0, 4096, 64, 4096};
    const std::uint32_t a = hold_glyph_table(store, list).value();
    const std::uint32_t b = hold_glyph_table(store, list).value();
    EXPECT_EQ(a, 0x4C00u);
    EXPECT_EQ(b, 0x4C01u);
    ASSERT_TRUE(write_glyph_source(store, b, 6, Bytes{9}).ok());
    EXPECT_EQ(read_glyph_source(store, b, 0, 7).value(), (Bytes{0, 0, 0, 0, 0, 0, 9}));
    EXPECT_EQ(refusal(read_glyph_source(store, b, 0, 8)), "a read past a palette or glyph table");

    // A reader's source keeps the bytes it was given across a later write.
    const GlyphSource before = glyph_source(store, b).value();
    ASSERT_TRUE(write_glyph_source(store, b, 0, Bytes{5}).ok());
    EXPECT_EQ(source_byte(before, 0), 0);

    const std::uint32_t palette = hold_palette(store, list).value();
    EXPECT_EQ(palette, 0x0400u);
    EXPECT_EQ(list.free, 3072u);
    EXPECT_EQ(refusal(write_glyph_source(store, palette, 1023, Bytes{1, 2})), "a write past a palette");

    ListFields other{0, 4096, 64, 4096};
    const std::uint32_t c = hold_glyph_table(store, other).value();
    release_glyph_tables_at(store, list);
    EXPECT_EQ(refusal(read_glyph_source(store, a, 0, 0)), "");  // length 0 reads nothing
    EXPECT_EQ(refusal(glyph_source(store, a)), std::string(nothing_there));
    EXPECT_EQ(refusal(glyph_source(store, palette)), std::string(nothing_there));
    EXPECT_TRUE(glyph_source(store, c).ok());
    EXPECT_EQ(hold_glyph_table(store, list).value(), 0x4C00u);
}

TEST(GlyphStore, FifteenPalettesAtMostAndNoneWithoutRoom) {
    GlyphStore store;
    ListFields list{0, 64 * 1024, 0, 16 * 1024};
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(hold_palette(store, list).value(), i * 1024u);
    EXPECT_EQ(refusal(hold_palette(store, list)), "more than fifteen palettes held");
    EXPECT_EQ(list.free, 0u);
    EXPECT_EQ(hold_palette(store, list).value(), 0u);
}

TEST(GlyphStore, OwnText25) {
    std::array<std::uint8_t, 25> text{};
    std::memcpy(text.data(), "files\\d\\gfx\\backdrop.pcx", 24);
    EXPECT_EQ(own_text_25(text).value(), "files\\d\\gfx\\backdrop.pcx");
    text.fill('a');
    EXPECT_EQ(refusal(own_text_25(text)), "a text with no end in its buffer");
}

// A table of two short records: a 2x2 glyph at (1, 0) and a 3x1 glyph of two runs.
Bytes two_glyph_table() {
    Bytes table = {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes first = {1, 0, 2, 2, 2, 0, 5, 6, 0, 2, 0, 7, 8, 0};
    const Bytes second = {0, 0, 3, 1, 1, 0, 3, 1, 1, 4, 0};
    const std::uint32_t second_at = 12 + static_cast<std::uint32_t>(first.size());
    table[4] = 12;
    table[8] = static_cast<std::uint8_t>(second_at);
    table.insert(table.end(), first.begin(), first.end());
    table.insert(table.end(), second.begin(), second.end());
    table[0] = 12;
    return table;
}

TEST(GlyphRecord, ErrorsAndPlacement) {
    GlyphStore store;
    ListFields list{0, 4096, 64, 4096};
    const std::uint32_t table = hold_glyph_table(store, list).value();
    const Bytes bytes = two_glyph_table();
    ASSERT_TRUE(write_glyph_source(store, table, 0, bytes).ok());
    // The index holds three offsets: glyphs 0 and 1 share the first record, glyph 2 is the second.
    EXPECT_EQ(glyph_record(store, target_kind_none, table, 0).error().code, 0x80A19D97u);
    EXPECT_EQ(glyph_record(store, 0, 0, 0).error().code, 0x80A7DF31u);
    EXPECT_EQ(glyph_record(store, 0, table, 3).error().code, 0x80A7DF32u);
    const GlyphSource second = glyph_record(store, 0, table, 2).value();
    EXPECT_EQ(second.offset, 26u);
    EXPECT_EQ(source_byte(second, 2), 3);
    EXPECT_EQ(refusal(glyph_record(store, 0, 0x4C05, 0)), std::string(nothing_there));
}

struct Canvas {
    std::uint32_t width, height, depth;
    Bytes bytes = Bytes(width * height * depth, 0);
    BufferWriter writer{bytes};
    BlitTarget target() const { return {static_cast<std::int64_t>(width * depth), depth, depth * 8}; }
    GlyphPixelWriter write() {
        return [this](std::uint64_t at, std::span<const std::uint8_t> run) { writer(at, run); };
    }
};

const Bytes first_glyph = {1, 0, 2, 2, 2, 0, 5, 6, 0, 2, 0, 7, 8, 0};
const Bytes two_runs = {0, 0, 3, 1, 1, 0, 3, 1, 1, 4, 0};

TEST(GlyphBlit, EightBitCopiesIndicesAndClipsRuns) {
    Canvas canvas{4, 3, 1};
    GlyphExtent extent{9, 9, 9, 9};
    ASSERT_TRUE(
        blit_glyph(first_glyph, 0, 1, {}, false, canvas.target(), {0, 3, 0, 2}, extent, canvas.write()).ok());
    EXPECT_EQ(canvas.bytes, (Bytes{0, 0, 0, 0, 0, 5, 6, 0, 0, 7, 8, 0}));
    EXPECT_EQ((std::array{extent.skip_left, extent.drawn_width, extent.skip_top, extent.rows_drawn}),
              (std::array{0, 2, 0, 2}));

    // Half outside the left edge: only the visible columns; rows drawn is 0 for a clipped glyph.
    Canvas left{4, 1, 1};
    ASSERT_TRUE(
        blit_glyph(two_runs, -1, 0, {}, false, left.target(), {0, 3, 0, 0}, extent, left.write()).ok());
    EXPECT_EQ(left.bytes, (Bytes{0, 4, 0, 0}));
    EXPECT_EQ((std::array{extent.skip_left, extent.drawn_width, extent.rows_drawn}), (std::array{1, 2, 0}));

    // Clipped at the top: the first row is stepped over.
    Canvas top{4, 2, 1};
    ASSERT_TRUE(
        blit_glyph(first_glyph, 0, -1, {}, false, top.target(), {0, 3, 0, 1}, extent, top.write()).ok());
    EXPECT_EQ(top.bytes, (Bytes{0, 7, 8, 0, 0, 0, 0, 0}));
}

TEST(GlyphBlit, RunsAreCutAtEveryEdgeOfTheClip) {
    const Bytes three = {0, 0, 3, 1, 3, 0, 1, 2, 3, 0};  // one run of three pixels
    const Bytes wide_run = {0, 0, 2, 1, 3, 0, 1, 2, 3, 0};  // a run of three in a glyph two wide
    const Bytes far_skip = {0, 0, 2, 1, 1, 0, 4, 1, 6, 9, 0};  // a run that starts past the width
    struct Case {
        const char* name;
        Bytes glyph;
        std::int32_t x, y;
        GlyphClip clip;
        Bytes canvas;  // 4 x 2, 8-bit
        std::array<std::int32_t, 4> extent;
    };
    const Case cases[] = {
        {"a run across the left edge", three, -1, 0, {0, 3, 0, 1}, {2, 3, 0, 0, 0, 0, 0, 0}, {1, 2, 0, 0}},
        {"a run across the right edge", three, 1, 0, {0, 2, 0, 1}, {0, 1, 2, 0, 0, 0, 0, 0}, {0, 2, 0, 0}},
        {"a run past the right edge", two_runs, 0, 0, {0, 1, 0, 1}, {3, 0, 0, 0, 0, 0, 0, 0}, {0, 2, 0, 0}},
        {"rows past the bottom", first_glyph, 0, 0, {0, 3, 0, 0}, {0, 5, 6, 0, 0, 0, 0, 0}, {0, 2, 0, 1}},
        {"inside a narrower clip", first_glyph, 0, 0, {1, 2, 1, 1}, {0, 0, 0, 0, 0, 7, 8, 0}, {0, 2, 1, 1}},
        // Records whose runs pass the glyph's own width (2): only its columns are drawn.
        {"a run past the glyph's width", wide_run, 0, 0, {0, 3, 0, 1}, {1, 2, 0, 0, 0, 0, 0, 0}, {0, 2, 0, 1}},
        {"a run past the width into the next row", wide_run, 2, 0, {0, 3, 0, 1}, {0, 0, 1, 2, 0, 0, 0, 0},
         {0, 2, 0, 1}},
        {"a skip past the glyph's width", far_skip, 0, 0, {0, 3, 0, 1}, {4, 0, 0, 0, 0, 0, 0, 0}, {0, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas{4, 2, 1};
        GlyphExtent extent{9, 9, 9, 9};
        ASSERT_TRUE(
            blit_glyph(c.glyph, c.x, c.y, {}, false, canvas.target(), c.clip, extent, canvas.write()).ok());
        EXPECT_EQ(canvas.bytes, c.canvas);
        EXPECT_EQ((std::array{extent.skip_left, extent.drawn_width, extent.skip_top, extent.rows_drawn}),
                  c.extent);
        EXPECT_FALSE(canvas.writer.overflow);
    }
}

TEST(GlyphBlit, NothingToDrawKeepsTheExtentsOtherFields) {
    Canvas canvas{4, 1, 1};
    const Bytes empty = {0, 0, 0, 1, 0};
    GlyphExtent extent{9, 8, 7, 6};
    ASSERT_TRUE(
        blit_glyph(empty, 0, 0, {}, false, canvas.target(), {0, 3, 0, 0}, extent, canvas.write()).ok());
    EXPECT_EQ((std::array{extent.skip_left, extent.drawn_width, extent.skip_top, extent.rows_drawn}),
              (std::array{0, 8, 7, 6}));
}

TEST(GlyphBlit, PaletteColoursOnThirtyTwoBitsAndAMissingColourRefusesAtTheEnd) {
    std::array<std::uint32_t, 16> words{};
    for (std::uint32_t i = 0; i < 16; ++i) words[i] = 0xFF000000u | i;
    const PaletteLookup table{words.data(), sizeof words};
    const GlyphColourLookup lookup = [&](std::uint8_t i) { return table(i); };
    const Bytes glyph = {0, 0, 2, 1, 2, 0, 15, 16, 0};
    Canvas canvas{2, 1, 4};
    GlyphExtent extent{};
    const Status drawn =
        blit_glyph(glyph, 0, 0, lookup, true, canvas.target(), {0, 1, 0, 0}, extent, canvas.write());
    EXPECT_EQ(refusal(drawn), "a colour past a palette's allocation");
    EXPECT_EQ(canvas.bytes, (Bytes{15, 0, 0, 0xFF, 0, 0, 0, 0}));

    const GlyphColourLookup none = [](std::uint8_t) { return std::optional<std::uint32_t>{}; };
    EXPECT_EQ(
        refusal(blit_glyph(glyph, 0, 0, none, false, canvas.target(), {0, 1, 0, 0}, extent, canvas.write())),
        "a palette-indexed glyph drawn with no palette");
    // On an 8-bit target the lookup is never asked.
    Canvas eight{2, 1, 1};
    EXPECT_TRUE(
        blit_glyph(glyph, 0, 0, none, false, eight.target(), {0, 1, 0, 0}, extent, eight.write()).ok());
    EXPECT_EQ(eight.bytes, (Bytes{15, 16}));
}

TEST(GlyphBlit, PaletteColoursOnSixteenBitsTakeTheLowTwoBytes) {
    const std::array<std::uint32_t, 3> words{0, 0xAABB1234u, 0xCCDD5678u};
    const PaletteLookup table{words.data(), sizeof words};
    const GlyphColourLookup lookup = [&](std::uint8_t i) { return table(i); };
    // Two runs: index 1 at column 0, index 2 at column 2.
    const Bytes glyph = {0, 0, 3, 1, 1, 0, 1, 1, 1, 2, 0};
    Canvas canvas{4, 1, 2};
    GlyphExtent extent{};
    ASSERT_TRUE(
        blit_glyph(glyph, 1, 0, lookup, true, canvas.target(), {0, 3, 0, 0}, extent, canvas.write()).ok());
    EXPECT_EQ(canvas.bytes, (Bytes{0, 0, 0x34, 0x12, 0, 0, 0x78, 0x56}));
    EXPECT_EQ((std::array{extent.skip_left, extent.drawn_width, extent.skip_top, extent.rows_drawn}),
              (std::array{0, 3, 0, 1}));
}

TEST(GlyphBlit, LongHeadersCopyTheirOwnPixelWidth) {
    // marker -2, xo 0, yo 0, xs 1, ys 1; a run of one 2-byte pixel.
    const Bytes glyph = {0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0x34, 0x12, 0, 0};
    Canvas canvas{2, 1, 2};
    GlyphExtent extent{};
    ASSERT_TRUE(
        blit_glyph(glyph, 1, 0, {}, false, canvas.target(), {0, 1, 0, 0}, extent, canvas.write()).ok());
    EXPECT_EQ(canvas.bytes, (Bytes{0, 0, 0x34, 0x12}));
    // A short header whose first word reads 0xFFFFFFFC is taken as long, and is too short.
    const Bytes looks_long = {0xFC, 0xFF, 0xFF, 0xFF, 0};
    EXPECT_EQ(refusal(blit_glyph(looks_long, 0, 0, {}, false, canvas.target(), {0, 1, 0, 0}, extent,
                                 canvas.write())),
              "a read past a glyph's record");
    const Bytes cut = {0, 0, 1, 1, 3, 0, 1};
    EXPECT_EQ(
        refusal(blit_glyph(cut, 0, 0, {}, false, canvas.target(), {0, 1, 0, 0}, extent, canvas.write())),
        "a read past a glyph's record");
}

// A record's runs are written in pixels of its own size (a long record's) or of the size the
// target's bits give (a short one's): on a target of another bytes a pixel they would be placed by
// one size and written by the other, past the clip. Such a record is refused before any write.
TEST(GlyphBlit, ALongRecordOfAnotherPixelSizeThanItsTargetIsRefused) {
    const Bytes two = {0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0x34, 0x12, 0, 0};
    const Bytes four = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                        0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0};
    // The block the game reads a glyph file into: one long record of 14 bytes (xo 5, yo 2, xs 25,
    // ys 384, a first run of 127 pixels), then the zeroed rest of the block.
    Bytes block = {0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 2, 0, 25, 0, 0x80, 0x01, 127, 0};
    block.resize(5120, 0);
    const struct Case {
        const Bytes* record;
        std::uint32_t depth;
        std::int32_t x, y;
        bool drawn;
    } cases[] = {{&two, 2, 0, 0, true},    {&two, 1, 0, 0, false},   {&two, 4, 0, 0, false},
                 {&four, 4, 0, 0, true},   {&four, 2, 0, 0, false},  {&four, 3, 0, 0, false},
                 {&block, 2, 2, 14, false}, {&block, 1, 2, 14, false}, {&block, 4, 2, 14, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.record->size() << " bytes on depth " << c.depth);
        Canvas canvas{40, 24, c.depth};
        GlyphExtent extent{9, 9, 9, 9};
        const Status drawn = blit_glyph(*c.record, c.x, c.y, {}, false, canvas.target(), {0, 39, 0, 23}, extent,
                                        canvas.write());
        EXPECT_FALSE(canvas.writer.overflow);
        if (c.drawn) {
            EXPECT_TRUE(drawn.ok());
            continue;
        }
        EXPECT_EQ(refusal(drawn), "a glyph record of another pixel size than its target");
        EXPECT_EQ(canvas.bytes, Bytes(canvas.bytes.size(), 0));
        EXPECT_EQ((std::array{extent.skip_left, extent.drawn_width, extent.skip_top, extent.rows_drawn}),
                  (std::array{9, 9, 9, 9}));
    }
    // A short record writes pixels of the size the target's bits give: a target whose bytes a
    // pixel are another size (24 bits in 3 bytes, 16 bits in 1) takes none.
    for (const BlitTarget& target : {BlitTarget{12, 3, 24}, BlitTarget{4, 1, 16}}) {
        Canvas canvas{4, 1, target.bytes_per_pixel};
        GlyphExtent extent{};
        EXPECT_EQ(refusal(blit_glyph(two_runs, -1, 0, {}, false, target, {0, 3, 0, 0}, extent, canvas.write())),
                  "a glyph record of another pixel size than its target");
        EXPECT_EQ(canvas.bytes, Bytes(canvas.bytes.size(), 0));
    }
}

}  // namespace
}  // namespace zelk::gfx
