/*
 * Checks the reader of a text layout that gives each controller button a rectangle on a picture
 * sheet. A line is split into words, the first is looked up as a button name, and four unsigned
 * numbers must follow. A line that fails is skipped without an error, and the entries of the
 * others keep the order of the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "zelk/core/gfx/button_sheet.hpp"

namespace zelk::gfx {
namespace {

struct LineCase {
    const char* line;
    // Empty when the line must be skipped.
    std::optional<ButtonSheetEntry> entry;
};

TEST(ButtonSheetLayout, EachLineIsReadOrSkipped) {
    // Names are matched by case. A number may have one plus sign but no minus, not even for zero,
    // and must fit 32 bits: 4294967295 passes and the next value fails. The twenty-digit number is
    // beyond 64 bits too, so a sum that wrapped could not pass unnoticed. Words after the fourth
    // number are ignored.
    const LineCase cases[] = {
        {"south 0 0 128 128", ButtonSheetEntry{0, 0, 0, 128, 128}},
        {"South 0 0 128 128", std::nullopt},
        {"l1 +128 0 128 128 extra", ButtonSheetEntry{8, 128, 0, 128, 128}},
        {"r1 -5 0 128 128", std::nullopt},
        {"r1 0 0 128", std::nullopt},
        {"r1 + 0 128 128", std::nullopt},
        {"r1 - 0 128 128", std::nullopt},
        {"r1 ++1 0 128 128", std::nullopt},
        {"r1 1x 0 128 128", std::nullopt},
        {"r1 -0 0 128 128", std::nullopt},
        {"rs_vertical 4294967295 0 1 2", ButtonSheetEntry{29, 4294967295u, 0, 1, 2}},
        {"rs_vertical 4294967296 0 1 2", std::nullopt},
        {"rs_vertical 99999999999999999999 0 1 2", std::nullopt},
        {"  \t touchpad\t1  2 3\v4  ", ButtonSheetEntry{17, 1, 2, 3, 4}},
        // No-break space (U+00A0) and ideographic space (U+3000) part words too.
        {"guide\xC2\xA0"
         "5\xE3\x80\x80"
         "6 7 8",
         ButtonSheetEntry{16, 5, 6, 7, 8}},
        {"", std::nullopt},
        {"just some words here", std::nullopt},
        {"south", std::nullopt},
    };
    for (const LineCase& c : cases) {
        const auto entries = read_button_sheet_layout(c.line);
        if (c.entry) {
            // ASSERT and not EXPECT, because entries[0] must not be read from an empty vector.
            ASSERT_EQ(entries.size(), 1u) << c.line;
            EXPECT_EQ(entries[0], *c.entry) << c.line;
        } else {
            EXPECT_TRUE(entries.empty()) << c.line;
        }
    }
}

TEST(ButtonSheetLayout, EveryNameHasItsNumber) {
    // This loop would still pass if the names were reordered; the fixed numbers after it pin the
    // order.
    for (std::size_t n = 0; n < button_names.size(); ++n) {
        const std::string line = std::string(button_names[n]) + " 1 2 3 4";
        const auto entries = read_button_sheet_layout(line);
        ASSERT_EQ(entries.size(), 1u) << line;
        EXPECT_EQ(entries[0].button, n);
    }
    EXPECT_EQ(button_of_name("dpad_up"), 4);
    EXPECT_EQ(button_of_name("touchpad"), 17);
    EXPECT_EQ(button_of_name("rs_vertical"), 29);
    // The start of a name is not enough to match it.
    EXPECT_FALSE(button_of_name("dpad"));
}

TEST(ButtonSheetLayout, LinesKeepTheirOrderAndBadOnesAreSkipped) {
    // The carriage return counts as white space, so it does not spoil the last number. The second
    // north has only three numbers and leaves the first one as it was.
    const std::string text =
        "\n"
        "north 384 0 128 128\r\n"
        "# a comment line\n"
        "south 0 0 128 128\n"
        "\n"
        "north 9 9 9\n"
        "east 128 0 128 128";  // the last line has no line feed
    const std::vector<ButtonSheetEntry> expected = {
        {3, 384, 0, 128, 128}, {0, 0, 0, 128, 128}, {1, 128, 0, 128, 128}};
    EXPECT_EQ(read_button_sheet_layout(text), expected);
    EXPECT_TRUE(read_button_sheet_layout("").empty());
    EXPECT_TRUE(read_button_sheet_layout("\n\n\n").empty());
}

TEST(ButtonSheetLayout, TheLineReaderEndsAndStaysEnded) {
    ButtonSheetLines lines{"west 1 2 3 4\nbad\n"};
    EXPECT_EQ(next_button_sheet_line(lines), (ButtonSheetEntry{2, 1, 2, 3, 4}));
    // An empty answer means the end of the text, not a bad line: this call passes over "bad" and
    // then finds nothing more.
    EXPECT_EQ(next_button_sheet_line(lines), std::nullopt);
    EXPECT_EQ(next_button_sheet_line(lines), std::nullopt);
}

TEST(ButtonSheetLayout, WordsOfALine) {
    // The literal is split because d is a hex digit and would otherwise be taken into the \x83
    // escape. White space at either end of the line must not produce empty words.
    LineWords words{
        " a  bc\t\xE2\x80\x83"
        "d "};  // U+2003 em space
    EXPECT_EQ(next_word(words), "a");
    EXPECT_EQ(next_word(words), "bc");
    EXPECT_EQ(next_word(words), "d");
    EXPECT_EQ(next_word(words), std::nullopt);
    EXPECT_EQ(next_word(words), std::nullopt);
}

}  // namespace
}  // namespace zelk::gfx
