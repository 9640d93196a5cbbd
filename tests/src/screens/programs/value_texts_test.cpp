// The value texts the screens share: times, minutes, small numbers, captions, tenths and
// hundredths, temperatures and values in the units setting.
#include <gtest/gtest.h>

#include "screens/value_texts.hpp"
#include "zelk/test/lexicon_room.hpp"

namespace zelk::screens {
namespace {

// Times count hundredths of a second: 6'543 is 65.43 s, so 01:05.43. The flag only forces the
// hours; from 360'000, a full hour, they appear without it, while 359'999 still ends at 59:59.99.
TEST(ValueTexts, TimesAndMinutes) {
    struct Case {
        std::uint32_t t;
        bool hours;
        const char* text;
    };
    for (const Case c : {Case{6'543, false, "01:05.43"}, Case{6'543, true, "00:01:05.43"},
                         Case{360'000, false, "01:00:00.00"}, Case{359'999, false, "59:59.99"},
                         Case{0, false, "00:00.00"}, Case{3'599'999, false, "09:59:59.99"}})
        EXPECT_EQ(time_text(c.t, c.hours), c.text) << c.t;
    EXPECT_EQ(race_time_text(6'543, 1), "00:01:05.43") << "the language always shows hours";
    EXPECT_EQ(race_time_text(6'543, 2), "01:05.43");
    for (const auto& [s, text] : {std::pair{59u, "0:59"}, {600u, "10:00"}, {61u, "1:01"}})
        EXPECT_EQ(minutes_text(s), text);
}

TEST(ValueTexts, SmallNumbersAndCaptions) {
    // Two digits are a minimum width, so 123 keeps its third digit.
    for (const auto& [n, text] : {std::pair{0u, "00"}, {9u, "09"}, {10u, "10"}, {123u, "123"}})
        EXPECT_EQ(two_digit_text(n), text);
    EXPECT_EQ(of_six_text(4), "4/6");
    EXPECT_EQ(percent_text(75), "75%");
    // The number counts from 0 and is shown one higher, and 0xFFFFFFFF must give 4294967296 rather
    // than wrap to 0. The explicit lengths keep the closing zero byte in the comparison: 11
    // characters and the zero make 12.
    EXPECT_EQ(numbered_caption("Page", 0, "of 3"), std::string("Page 1 of 3\0", 12));
    EXPECT_EQ(numbered_caption("", 0xFFFFFFFF, ""), std::string(" 4294967296 \0", 13));
}

TEST(ValueTexts, ATextInItsPlaceTakes255Bytes) {
    const Result<std::string> full = text_in_place(std::string(255, 'a'));
    ASSERT_TRUE(full.ok());
    // The size includes the closing zero byte, so 255 characters fill 256 bytes and one more is
    // refused rather than cut.
    EXPECT_EQ(full->size(), 256u);
    EXPECT_EQ(full->back(), '\0');
    const Result<std::string> over = text_in_place(std::string(256, 'a'));
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().text, "a text longer than its place");
}

TEST(ValueTexts, TenthsHundredthsAndMilesInKilometres) {
    // 100 hundredths of a mile are about 160.93 hundredths of a kilometre, shown as 1.61, so the
    // conversion rounds and does not cut.
    EXPECT_EQ(hundredths_text(100, true), "1.61");
    EXPECT_EQ(hundredths_text(7, false), "0.07");
    EXPECT_EQ(hundredths_text(5, false), "0.05");
    // The last value whose kilometres fit 32 bits: times 1.6093 it gives about 4294967295.4, and
    // one more passes 2^32. Without the conversion the same number is only formatted, so it
    // succeeds.
    EXPECT_TRUE(hundredths_text(2'668'841'916, true).has_value());
    EXPECT_FALSE(hundredths_text(2'668'841'917, true).has_value());
    EXPECT_EQ(hundredths_text(2'668'841'917, false), "26688419.17");
    EXPECT_EQ(tenths_text(5), "0.5");
    EXPECT_EQ(tenths_text(123), "12.3");
}

TEST(ValueTexts, TemperaturesWithTheirLabels) {
    struct Case {
        std::int32_t t;
        bool celsius;
        const char* text;
        std::uint32_t label;
    };
    // Input is in Celsius; with the flag off it becomes Fahrenheit, as 20 * 9 / 5 + 32 = 68. The
    // negative cases cover a result that changes sign (-10 to 14) and one that keeps it (-20 to
    // -4).
    for (const Case c :
         {Case{20, false, "68", 1398}, Case{-40, false, "-40", 1398}, Case{-7, true, "-7", 1397},
          Case{-10, false, "14", 1398}, Case{-20, false, "-4", 1398}}) {
        const TemperatureText got = temperature_text(c.t, c.celsius);
        EXPECT_EQ(got.text, c.text) << c.t;
        EXPECT_EQ(got.label, c.label) << c.t;
    }
}

TEST(ValueTexts, AValueInTheUnitsSettingWithItsLabel) {
    strings::StringsOwner strings;
    ASSERT_TRUE(string_table::write_lexicon_room(
        strings, test::numbered_lexicon(1400, {{1395, " mph"}, {1396, " km/h"}})));
    string_table::publish_lexicon(strings);
    const string_table::TextContext texts{strings};
    struct Case {
        std::uint32_t value, kind;
        bool label;
        const char* text;
    };
    // Values are tenths; kind 0 leaves them as they are and kind 1 converts to kilometres, so 100
    // (10.0) becomes 16.1.
    for (const Case c : {Case{100, 1, false, "16.1"}, Case{100, 1, true, "16.1 km/h"},
                         Case{123, 0, true, "12.3 mph"}, Case{2'668'841'916, 1, false, "429496729.5"}}) {
        const Result<std::string> got = unit_value_text(texts, c.value, c.kind, c.label);
        ASSERT_TRUE(got.ok()) << c.value;
        EXPECT_EQ(*got, c.text) << c.value;
    }
    const Result<std::string> traps = unit_value_text(texts, 2'668'841'917, 1, true);
    ASSERT_FALSE(traps.ok());
    EXPECT_EQ(traps.error().text, "result does not fit 32 bits: the original's div traps");
    // The kind is checked even when no label is asked for.
    const Result<std::string> no_label = unit_value_text(texts, 1, 2, false);
    ASSERT_FALSE(no_label.ok());
    EXPECT_EQ(no_label.error().text, "a unit setting with no label");
}

}  // namespace
}  // namespace zelk::screens
