#include <gtest/gtest.h>

#include "zelk/core/gfx/glyph_sheet.hpp"

namespace zelk::gfx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A sheet drawn as text: '.' background 0, '#' the magenta frame 1, digits ink of that index.
struct DrawnSheet {
    std::vector<std::uint8_t> pixels;
    IndexSheet sheet;
    explicit DrawnSheet(const std::vector<std::string>& rows) {
        const auto width = static_cast<std::uint32_t>(rows[0].size());
        for (const std::string& row : rows)
            for (char c : row) pixels.push_back(c == '.' ? 0 : c == '#' ? 1 : static_cast<std::uint8_t>(c - '0' + 1));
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

TEST(GlyphSheet, CornersThatDifferMeanBackgroundZero) {
    DrawnSheet drawn({"3..", "..."});
    EXPECT_EQ(sheet_colours(drawn.sheet, PaletteColours{}).background, 0u);
    DrawnSheet plain({"33", "33"});
    const SheetColours colours = sheet_colours(plain.sheet, PaletteColours{});
    EXPECT_EQ(colours.background, 4u);
    EXPECT_EQ(colours.boundary, 4u);
}

TEST(GlyphSheet, AppendingKeepsOldNumbersAndMovesEveryOffset) {
    const Bytes old_table = {8, 0, 0, 0, 9, 0, 0, 0, 0xA};                // two glyphs: 1 byte and 0 bytes
    const Bytes block = {4, 0, 0, 0, 0xB, 0xC};                            // one glyph of 2 bytes
    const Bytes merged = append_table(old_table, block).value();
    EXPECT_EQ(merged, (Bytes{12, 0, 0, 0, 13, 0, 0, 0, 13, 0, 0, 0, 0xA, 0xB, 0xC}));
    EXPECT_EQ(append_table({}, block).value(), block);
    EXPECT_EQ(append_table(Bytes{6, 0, 0, 0, 0, 0}, block).error().text,
              "a glyph table whose first offset is not its index's size");
}

}  // namespace
}  // namespace zelk::gfx
