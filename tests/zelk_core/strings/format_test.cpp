#include "zelk/core/strings/format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "zelk/core/strings/code_page.hpp"
#include "zelk/core/strings/names.hpp"

namespace zelk::strings {
namespace {

using format::float_text;
using format::number_text;

TEST(NumberText, ModesAndWidths) {
    struct Case {
        std::uint32_t value, mode, width;
        const char* text;
    } cases[] = {
        {0, 0, 9, "0"},
        {1234, 0, 2, "1234"},
        {0, 1, 4, "0000"},
        {0, 2, 4, "   0"},
        {12345, 1, 2, "45"},
        {12345, 1, 0, ""},
        {42, 2, 5, "   42"},
        {4294967295u, 1, 15, "000004294967295"},
        {4294967295u, 1, 20, "000004294967295"},
        {7, 9, 3, "7"},  // an unknown mode acts as mode 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number_text(c.value, c.mode, c.width), c.text) << c.value << " mode " << c.mode;
    }
    EXPECT_EQ(format::signed_number_text(-7, 1, 3), "-007");
    EXPECT_EQ(format::signed_number_text(INT32_MIN, 0, 0), "-2147483648");
    EXPECT_EQ(format::percent_text(85), "85%");
}

std::uint32_t bits_of(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

TEST(FloatText, SignWholePartAndTruncatedDecimals) {
    struct Case {
        std::uint32_t bits;
        std::uint32_t decimals;
        const char* text;
        std::size_t length;
    } cases[] = {
        {bits_of(1.5f), 2, "+1.500000000", 5},
        {bits_of(-0.0f), 3, "=0.000000000", 6},
        {bits_of(0.0f), 0, "=0.000000000", 3},
        {bits_of(0.1f), 9, "+0.099999996", 12},
        {bits_of(4294967296.0f), 2, "+>=2^32", 7},
        {bits_of(4294967040.0f), 1, "+4294967040.000000000", 13},
        {bits_of(-INFINITY), 2, "-infinity", 9},
        {0x7FC00000u, 2, "+nan", 4},
        {bits_of(-2.25f), 1, "-2.250000000", 4},
        {1u, 2, "+0.000000000", 5},  // the smallest denormal shifts out entirely
    };
    for (const Case& c : cases) {
        auto got = float_text(c.bits, c.decimals);
        EXPECT_EQ(got.text, c.text) << std::hex << c.bits;
        EXPECT_EQ(got.length, c.length) << std::hex << c.bits;
    }
}

TEST(FillPlaceholders, ReplacesLeftToRightWithoutOverlap) {
    EXPECT_EQ(fill_placeholders("{} / {}", "3"), "3 / 3");
    EXPECT_EQ(fill_placeholders("{}}", "x"), "x}");
    EXPECT_EQ(fill_placeholders("{{}", "x"), "{x");
    EXPECT_EQ(fill_placeholders("none", "x"), "none");
}

TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = from_windows_1252(byte);
        EXPECT_EQ(to_windows_1252(utf8), byte) << b;
    }
    EXPECT_EQ(from_windows_1252("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(from_windows_1252("\x81"), "\xC2\x81");
    EXPECT_EQ(from_windows_1252("\xE9t\xE9"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(to_windows_1252("\xE2\x82\xAC"), "\x80");
    EXPECT_EQ(to_windows_1252("a\xC4\x80z"), "a?z");      // U+0100 is outside the code page
    EXPECT_EQ(to_windows_1252("a\xFF\xC3z"), "a??z");     // malformed bytes
    EXPECT_EQ(to_windows_1252("\xF0\x9F\x98\x80"), "?");  // one character, one byte
}

TEST(UnicodeLower, FullMappingOfNames) {
    EXPECT_EQ(unicode_lower("Files"), "files");
    EXPECT_EQ(unicode_lower("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9");  // ÉTÉ
    EXPECT_EQ(unicode_lower("\xC5\xA0"), "\xC5\xA1");                    // Š
    EXPECT_EQ(unicode_lower("\xC4\xB0"), "i\xCC\x87");                   // İ has a two-character form
    EXPECT_EQ(unicode_lower("\xCE\x9F\xCE\xA3"), "\xCE\xBF\xCF\x82");    // a final sigma
    EXPECT_EQ(unicode_lower("\xCE\xA3\xCE\x9F"), "\xCF\x83\xCE\xBF");
    EXPECT_EQ(unicode_lower("bad\xFF"), std::nullopt);
}

TEST(LowerTable, StartsAsTheCodePageAndCanBeChanged) {
    reset_lower_table();
    EXPECT_EQ(lower_byte('A'), 'a');
    EXPECT_EQ(lower_byte(0xC9), 0xE9);
    EXPECT_EQ(lower_byte(0xD7), 0xD7);
    EXPECT_EQ(lower_byte(0xDF), 0xDF);
    EXPECT_EQ(lower_byte(0x8A), 0x8A);
    set_lower_byte(0x8A, 0x9A);
    EXPECT_EQ(lower_byte(0x8A), 0x9A);
    reset_lower_table();
    EXPECT_EQ(lower_byte(0x8A), 0x8A);
}

TEST(CleanName, DropsControlsCutsAndLowers) {
    reset_lower_table();
    const std::string thirty(30, 'n');
    EXPECT_EQ(clean_name(thirty, 16, true), std::string(15, 'n') + '\0');
    EXPECT_EQ(clean_name("\x01\x02\x1F", 16, false), std::string(1, '\0'));
    EXPECT_EQ(clean_name("ABC", 16, false), std::string("abc") + '\0');
    EXPECT_EQ(clean_name("ABC", 16, true), std::string("ABC") + '\0');
    EXPECT_EQ(clean_name(std::string("a\x85"
                                     "b\0cd",
                                     6),
                         16, true),
              std::string("ab") + '\0');
    // the cut counts bytes looked at, dropped ones included
    EXPECT_EQ(clean_name("\x01\x01xyz", 4, true), std::string("x") + '\0');
}

TEST(NamedValue, LastMatchWinsAndCaseCounts) {
    const NamedPairs pairs = {{"mode", "single"}, {"players", "2"}, {"mode", "time-trial"}, {"quiet", ""}};
    EXPECT_EQ(named_value(pairs, "mode"), "time-trial");
    EXPECT_EQ(named_value(pairs, "Mode"), std::nullopt);
    auto quiet = named_value(pairs, "quiet");
    ASSERT_TRUE(quiet.has_value());
    EXPECT_EQ(*quiet, "");
    EXPECT_EQ(named_value({}, "mode"), std::nullopt);
}

}  // namespace
}  // namespace zelk::strings
