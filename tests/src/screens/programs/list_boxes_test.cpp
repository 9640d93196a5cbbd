// The boxes of a two-column list and the cells of a spaced number.
#include <gtest/gtest.h>

#include "screens/field_texts.hpp"
#include "screens/list_boxes.hpp"
#include "screens/mode_texts.hpp"

namespace zelk::screens {
namespace {

// Each cell pairs a digit's index with its x. From the last digit, 50 right of the start, the
// cells step left by 9, 9, 13 and 13: 50, 41, 32, 19, 6.
TEST(ListBoxes, SpacedNumberCellsGoFromTheLastDigitBack) {
    using Cells = std::vector<SpacedCell>;
    EXPECT_EQ(*spaced_number_cells(3, 0), (Cells{{2, 50}, {1, 41}, {0, 32}}));
    EXPECT_EQ(*spaced_number_cells(5, 0), (Cells{{4, 50}, {3, 41}, {2, 32}, {1, 19}, {0, 6}}));
    // The start is added to each x: with 100 the last digit stands at 150 and the first of four at
    // 119.
    EXPECT_EQ(*spaced_number_cells(4, 100), (Cells{{3, 150}, {2, 141}, {1, 132}, {0, 119}}));
    EXPECT_EQ(spaced_number_cells(128, 0)->size(), 128u);
    // Lengths from 3 to 128 are accepted. Both sides of that range are refused with an error, not
    // cut to fit.
    for (const auto& [n, text] : {std::pair{2u, "a spaced number shorter than 3: the original runs on"},
                                  {0u, "a spaced number shorter than 3: the original runs on"},
                                  {129u, "a spaced number past its cells"}}) {
        const auto refused = spaced_number_cells(n, 0);
        ASSERT_FALSE(refused.ok()) << n;
        EXPECT_EQ(refused.error().text, text);
    }
}

// Rows are listed column by column, 16 to a column and 29 apart: row 15 lies at 95 + 29 * 15 =
// 530, and row 16 starts the right column at 95 again.
TEST(ListBoxes, TheListRowsAreThinSeparatorsInTwoColumns) {
    const std::vector<ScreenBox> rows = list_row_boxes();
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_EQ(rows[0], (ScreenBox{67, 95, 332, 3, 0x11166A, 238}));
    EXPECT_EQ(rows[15], (ScreenBox{67, 95 + 29 * 15, 332, 3, 0x11166A, 238}));
    EXPECT_EQ(rows[16], (ScreenBox{402, 95, 332, 3, 0x11166A, 238}));
    EXPECT_EQ(rows[31], (ScreenBox{402, 530, 332, 3, 0x11166A, 238}));
}

TEST(ListBoxes, AFramedRowAndItsHighlight) {
    // The fill comes first so that the four black edges stay visible on it. It covers x 10 to 342
    // and y 20 to 46, and the edges lie on its outermost pixels.
    const std::vector<ScreenBox> plain = {
        {10, 20, 333, 27, 0x004FCF, 186}, {10, 20, 332, 1, 0, 255}, {10, 20, 1, 26, 0, 255},
        {342, 20, 1, 27, 0, 255},         {10, 46, 332, 1, 0, 255},
    };
    EXPECT_EQ(row_frame_boxes(10, 20, false), plain);
    std::vector<ScreenBox> lit = plain;
    // Starts at 1 to skip the fill: the highlight repeats the four edges in yellow on top of the
    // black ones.
    for (std::size_t k = 1; k < 5; ++k) {
        ScreenBox yellow = plain[k];
        yellow.colour = 0xFFFF00;
        lit.push_back(yellow);
    }
    // A second yellow ring lies one pixel further out, from 9 to 343 across and 19 to 47 down.
    // That makes 13 boxes for a lit row against 5 for a plain one.
    for (const ScreenBox& b :
         {ScreenBox{9, 19, 334, 1, 0xFFFF00, 255}, ScreenBox{9, 19, 1, 28, 0xFFFF00, 255},
          ScreenBox{343, 19, 1, 29, 0xFFFF00, 255}, ScreenBox{9, 47, 334, 1, 0xFFFF00, 255}})
        lit.push_back(b);
    EXPECT_EQ(row_frame_boxes(10, 20, true), lit);
}

TEST(ModeTexts, SizesNamesAndRatios) {
    EXPECT_EQ(mode_size_text(640, 480, "GL"), "640 x 480 (gl)");
    EXPECT_EQ(mode_size_text(800, 600, "Soft-Ware 2"), "800 x 600 (soft-ware 2)");
    struct Case {
        std::uint32_t w, h;
        const char* text;
    };
    const ShownMode other{true, 800, 600};
    // Two ratios are not in lowest terms: 1680 x 1050 reduces to 8:5 but reads 16:10, and 3440 x
    // 1440 reduces to 43:18 but reads 21:9. A zero width gives 0:0 and no division by zero.
    for (const Case c : {Case{1920, 1080, "1920 x 1080 (16:9)"}, Case{1280, 1024, "1280 x 1024 (5:4)"},
                         Case{1000, 300, "1000 x 300 (10:3)"}, Case{0, 600, "0 x 600 (0:0)"},
                         Case{1024, 768, "1024 x 768 (4:3)"}, Case{1680, 1050, "1680 x 1050 (16:10)"},
                         Case{3440, 1440, "3440 x 1440 (21:9)"}, Case{1000, 1000, "1000 x 1000 (1:1)"}})
        EXPECT_EQ(mode_ratio_text(c.w, c.h, other, "Desktop"), c.text);
    // A size equal to the valid record's takes the name in front and loses its ratio.
    EXPECT_EQ(mode_ratio_text(800, 600, other, "Desktop"), "Desktop 800 x 600");
    EXPECT_EQ(mode_ratio_text(800, 600, ShownMode{false, 800, 600}, "Desktop"), "800 x 600 (4:3)")
        << "a record not marked valid names no mode";
}

TEST(FieldTexts, ANameIsTheWindowUpToItsFirstZero) {
    std::vector<std::uint8_t> record(140, 'x');
    EXPECT_FALSE(field_text_124(record).has_value()) << "no zero in the window";
    record[12] = 0;
    EXPECT_EQ(field_text_124(record), "");
    record[12] = 'A';
    // The window runs from byte 12 to byte 135, so a zero in its last byte leaves bytes 12 to 134,
    // 123 characters.
    record[135] = 0;
    EXPECT_EQ(field_text_124(record)->size(), 123u);

    std::vector<std::uint8_t> split(120, 'y');
    for (std::size_t k = 0; k < 32; ++k) split[k] = static_cast<std::uint8_t>('a' + k % 26);
    // The window is bytes 0 to 31 followed by bytes from 52 on. With the zero at 54, bytes 52 and
    // 53 add the two y's.
    split[54] = 0;
    EXPECT_EQ(field_text_100(split), std::string("abcdefghijklmnopqrstuvwxyzabcdef") + "yy")
        << "bytes 32..51 are not part of the window";

    // The two windows start at bytes 28 and 36 and overlap, so the zero at 29 is what keeps the M
    // out of the first text.
    std::vector<std::uint8_t> entry(84, 0);
    entry[28] = 'N';
    entry[36] = 'M';
    EXPECT_EQ(field_text_36(entry), "N");
    EXPECT_EQ(field_text_48(entry), "M");
    // Byte 36 is a zero here, yet there is no text: the window must fit the record in full before
    // its bytes count.
    EXPECT_FALSE(field_text_48(std::vector<std::uint8_t>(60, 0)).has_value())
        << "a record short of its window";
}

}  // namespace
}  // namespace zelk::screens
