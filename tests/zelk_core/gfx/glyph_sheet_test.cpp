#include <gtest/gtest.h>

#include "zelk/core/gfx/glyph_sheet.hpp"

#include <algorithm>

namespace zelk::gfx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A sheet drawn as text: '.' background 0, '#' the magenta frame 1, digits ink of that index.
struct DrawnSheet {
    std::vector<std::uint8_t> pixels;
    GlyphSheet sheet;
    explicit DrawnSheet(const std::vector<std::string>& rows) {
        const auto width = static_cast<std::uint32_t>(rows[0].size());
        for (const std::string& row : rows)
            for (char c : row)
                pixels.push_back(c == '.' ? 0 : c == '#' ? 1 : static_cast<std::uint8_t>(c - '0' + 1));
        sheet = {pixels, width, static_cast<std::uint32_t>(rows.size()), width};
    }
};

PaletteColours magenta_at_1() {
    PaletteColours palette{};
    palette[1] = 0x00FF00FF;
    palette[5] = 0x00FF00FF;
    return palette;
}

TEST(GlyphSheet, CellsAreFoundInScanOrderAndCutToTheirInk) {
    DrawnSheet drawn({
        "..........",
        ".#####.###",
        ".#.2.#.#.#",
        ".#.33#.###",
        ".#####....",
        "..........",
        "....####..",
        "....#.4#..",
        "....####..",
        "..........",
    });
    const SheetColours colours = sheet_colours(drawn.sheet, magenta_at_1());
    EXPECT_EQ(colours.background, 0u);
    EXPECT_EQ(colours.boundary, 1u);
    const auto glyphs = cut_sheet(drawn.sheet, colours).value();
    ASSERT_EQ(glyphs.size(), 3u);
    // The left cell: its frame included, ink from column 2 of the cell.
    EXPECT_EQ((std::array{glyphs[0].left, glyphs[0].top, glyphs[0].width, glyphs[0].height}),
              (std::array{1, 1, 5, 4}));
    EXPECT_EQ(glyphs[0].record, (Bytes{2, 1, 2, 2, 1, 0, 3, 0, 2, 0, 4, 4, 0}));
    // A frame alone: xo is the width, yo height - 1, one empty row.
    EXPECT_EQ(glyphs[1].record, (Bytes{3, 2, 0, 1, 0}));
    // Lower on the sheet: numbered last, ink touching the frame gives xo 2 of the frame's cell.
    EXPECT_EQ(glyphs[2].record, (Bytes{2, 1, 1, 1, 1, 0, 5, 0}));
    // Every cell was erased to background.
    EXPECT_TRUE(std::all_of(drawn.pixels.begin(), drawn.pixels.end(), [](std::uint8_t p) { return p == 0; }));
}

TEST(GlyphSheet, RunsPastAByteBecomeTheEmptyRecord) {
    std::string ink(256, '2');
    std::string border(258, '#');
    DrawnSheet drawn({std::string(260, '.'), "." + border + ".", ".#" + ink + "#.", "." + border + ".",
                      std::string(260, '.')});
    const auto glyphs = cut_sheet(drawn.sheet, sheet_colours(drawn.sheet, magenta_at_1())).value();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].record, (Bytes{0, 0, 0, 1, 0}));
    EXPECT_EQ(glyphs[0].warnings, 2u);
}

// One cell: the inner rows inside a magenta frame, on a background border.
DrawnSheet framed(const std::vector<std::string>& inner) {
    const std::size_t width = inner[0].size() + 2;
    std::vector<std::string> rows{std::string(width + 2, '.'), "." + std::string(width, '#') + "."};
    for (const std::string& row : inner) rows.push_back(".#" + row + "#.");
    rows.push_back(rows[1]);
    rows.push_back(rows[0]);
    return DrawnSheet(rows);
}

TEST(GlyphSheet, ShortRecordLimitsWarnReplaceOrRefuse) {
    const auto dots = [](std::size_t n) { return std::string(n, '.'); };
    struct Case {
        const char* name;
        std::vector<std::string> inner;
        Bytes record;  // empty: refused
        std::uint32_t warnings;
    };
    const Case cases[] = {
        {"a skip of 256", {"2" + dots(256) + "2"}, {0, 0, 0, 1, 0}, 1},
        // Runs within their bytes, but 299 blank pixels end the last row.
        {"a last row ending in 299 blanks", {"2" + dots(199) + "2" + dots(98) + "2", "2" + dots(299)}, {}, 1},
        // xo of 281 keeps its low byte and warns.
        {"xo past a byte", {dots(280) + "2" + dots(19)}, {25, 1, 1, 1, 1, 0, 3, 0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnSheet drawn = framed(c.inner);
        const auto glyphs = cut_sheet(drawn.sheet, sheet_colours(drawn.sheet, magenta_at_1()));
        if (c.record.empty()) {
            ASSERT_FALSE(glyphs.ok());
            EXPECT_EQ(glyphs.error().text, "a glyph whose last row ends in more than 255 blank pixels");
            continue;
        }
        ASSERT_TRUE(glyphs.ok());
        ASSERT_EQ(glyphs->size(), 1u);
        EXPECT_EQ((*glyphs)[0].record, c.record);
        EXPECT_EQ((*glyphs)[0].warnings, c.warnings);
    }
}

TEST(GlyphSheet, CornersThatDifferMeanBackgroundZero) {
    DrawnSheet drawn({"3..", "..."});
    EXPECT_EQ(sheet_colours(drawn.sheet, PaletteColours{}).background, 0u);
    DrawnSheet plain({"33", "33"});
    const SheetColours colours = sheet_colours(plain.sheet, PaletteColours{});
    EXPECT_EQ(colours.background, 4u);
    EXPECT_EQ(colours.boundary, 4u);
}

// A direct-colour sheet of 32-bit words: 0 background, M the magenta frame, R and B ink.
constexpr std::uint32_t M = 0x00FF00FF, R = 0x00FF0000, B = 0x000000FF;

struct ColourSheet {
    std::vector<std::uint8_t> pixels;
    GlyphSheet sheet;
    explicit ColourSheet(const std::vector<std::vector<std::uint32_t>>& rows) {
        const auto width = static_cast<std::uint32_t>(rows[0].size());
        for (const auto& row : rows)
            for (std::uint32_t word : row)
                for (int i = 0; i < 4; ++i) pixels.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
        sheet = {pixels, width, static_cast<std::uint32_t>(rows.size()), width * 4, 4};
    }
};

ColourSheet two_inks() {
    return ColourSheet({{0, 0, 0, 0, 0, 0, 0},
                        {0, M, M, M, M, M, 0},
                        {0, M, R, 0, B, M, 0},
                        {0, M, M, M, M, M, 0},
                        {0, 0, 0, 0, 0, 0, 0}});
}

RecordForm packed(std::uint32_t pixel_bytes, bool cut = true) {
    RecordForm form;
    form.cut = cut;
    form.pixel_bytes = pixel_bytes;
    const std::array<std::uint32_t, 4> masks = pixel_bytes == 2
                                                   ? std::array<std::uint32_t, 4>{0x1F, 0x7E0, 0xF800, 0}
                                                   : std::array<std::uint32_t, 4>{0xFF, 0xFF00, 0xFF0000, 0};
    form.layout = layout_of_masks(masks, KnownLayouts{}).layout;
    return form;
}

TEST(GlyphSheet, DirectColourCellsGetLongRecordsOfPackedPixels) {
    struct Case {
        std::uint32_t pixel_bytes;
        Bytes record;
    };
    const Case cases[] = {
        // Marker -4, u16 xo 1 yo 1 xs 3 ys 1; runs (1, 0, R) and (1, 1, B) in 4-byte fields.
        {4, {0xFC, 0xFF, 0xFF, 0xFF, 1, 0, 1, 0, 3, 0, 1, 0, 1,    0, 0, 0, 0, 0, 0, 0,
             0,    0,    0xFF, 0,    1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0}},
        // Marker -2 and 2-byte fields; red and blue packed as 5-6-5.
        {2, {0xFE, 0xFF, 0xFF, 0xFF, 1,    0, 1, 0, 3, 0,    1,    0, 1,
             0,    0,    0,    0x00, 0xF8, 1, 0, 1, 0, 0x1F, 0x00, 0, 0}},
    };
    for (const Case& c : cases) {
        ColourSheet drawn = two_inks();
        const SheetColours colours = sheet_colours(drawn.sheet, PaletteColours{});
        EXPECT_EQ(colours.boundary, M);
        const auto glyphs = cut_sheet(drawn.sheet, colours, packed(c.pixel_bytes)).value();
        ASSERT_EQ(glyphs.size(), 1u);
        EXPECT_EQ(glyphs[0].record, c.record) << c.pixel_bytes;
        EXPECT_EQ(record_header(glyphs[0].record), (std::array<std::uint32_t, 4>{1, 1, 3, 1}));
        EXPECT_TRUE(
            std::all_of(drawn.pixels.begin(), drawn.pixels.end(), [](std::uint8_t p) { return p == 0; }));
    }
}

TEST(GlyphSheet, RawRecordsCopyTheWholeCell) {
    DrawnSheet drawn({".....", ".###.", ".#2#.", ".###.", "....."});
    RecordForm raw;
    raw.cut = false;
    const auto glyphs = cut_sheet(drawn.sheet, sheet_colours(drawn.sheet, magenta_at_1()), raw).value();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].record, (Bytes{1, 1, 1, 1, 3, 1, 1, 1, 1}));

    ColourSheet colour = two_inks();
    const auto packed_cells =
        cut_sheet(colour.sheet, sheet_colours(colour.sheet, PaletteColours{}), packed(2, false)).value();
    ASSERT_EQ(packed_cells.size(), 1u);
    // 5 x 3 pixels of 2 bytes: the frame is magenta, packed as 5-6-5 (0xF81F).
    Bytes expected;
    for (std::uint16_t pixel : {0xF81F, 0xF81F, 0xF81F, 0xF81F, 0xF81F, 0xF81F, 0xF800, 0x0000, 0x001F,
                                0xF81F, 0xF81F, 0xF81F, 0xF81F, 0xF81F, 0xF81F})
        expected.insert(expected.end(),
                        {static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 8)});
    EXPECT_EQ(packed_cells[0].record, expected);
}

TEST(GlyphSheet, SofteningWeighsSidesTwiceAndCornersOnce) {
    // A 3 x 3 block of ink: the middle pixel has all eight neighbours lit, 3 + 8 + 4 = 15.
    DrawnSheet block({".......", ".#####.", ".#222#.", ".#222#.", ".#222#.", ".#####.", "......."});
    const SheetColours colours = sheet_colours(block.sheet, magenta_at_1());
    ASSERT_TRUE(soften_cell(block.sheet, colours, 1, 1, 5, 5).ok());
    EXPECT_EQ(block.sheet.at(3, 3), 0xF3u);
    EXPECT_EQ(block.sheet.at(2, 2), 0x83u);  // 3 + 2 + 2 + 1
    EXPECT_EQ(block.sheet.at(1, 1), 0x10u);  // the frame, now 0, has one lit corner
    EXPECT_EQ(block.sheet.at(0, 0), 0x00u);  // the surrounding line lies in the area
    EXPECT_EQ(block.sheet.at(1, 3), 0x40u);  // one side, two corners

    // A cell whose surrounding lines leave the sheet, and a sheet of colours.
    DrawnSheet edge({"....", "###.", "#2#.", "###.", "...."});
    EXPECT_EQ(soften_cell(edge.sheet, sheet_colours(edge.sheet, magenta_at_1()), 0, 1, 3, 3).error().text,
              "a glyph at the sheet's edge to be softened");
    ColourSheet colour = two_inks();
    EXPECT_EQ(soften_cell(colour.sheet, SheetColours{0, M}, 1, 1, 5, 3).error().text,
              "an alpha made for a sheet of components");
}

TEST(GlyphSheet, PairMergeTakesWholeWordsOfTheShorterHalf) {
    Bytes colour = {0x01, 0x02, 0x03, 0x04, 0x05};
    const Bytes alpha = {0x0A, 0x1B, 0x0C, 0xFD, 0x0E, 0x0F};
    merge_alpha_pairs(colour, alpha);
    EXPECT_EQ(colour, (Bytes{0xA1, 0xB2, 0xC3, 0xD4, 0x05}));
}

TEST(GlyphSheet, AppendingKeepsOldNumbersAndMovesEveryOffset) {
    const Bytes old_table = {8, 0, 0, 0, 9, 0, 0, 0, 0xA};  // two glyphs: 1 byte and 0 bytes
    const Bytes block = {4, 0, 0, 0, 0xB, 0xC};             // one glyph of 2 bytes
    const Bytes merged = append_table(old_table, block).value();
    EXPECT_EQ(merged, (Bytes{12, 0, 0, 0, 13, 0, 0, 0, 13, 0, 0, 0, 0xA, 0xB, 0xC}));
    EXPECT_EQ(append_table({}, block).value(), block);
    EXPECT_EQ(append_table(Bytes{6, 0, 0, 0, 0, 0}, block).error().text,
              "a glyph table whose first offset is not its index's size");
}

}  // namespace
}  // namespace zelk::gfx
